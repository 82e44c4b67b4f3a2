#include "cycle_runner.h"

#include "zun/engine/memprog.h"

#include <QProgressBar>
#include <QThread>

namespace zun::app {

// Queued to the bar's own thread; a bar that has gone takes nothing.
void ProgressBarHost::SetProgressRange(int maximum)
{
    QProgressBar* bar = FBar.data();
    QMetaObject::invokeMethod(bar, [bar, maximum] { bar->setRange(0, maximum); }, Qt::QueuedConnection);
}

void ProgressBarHost::SetProgressPosition(int position)
{
    QProgressBar* bar = FBar.data();
    QMetaObject::invokeMethod(bar, [bar, position] { bar->setValue(position); }, Qt::QueuedConnection);
}

CycleRunner::CycleRunner(TMemProg& engine, QObject* parent) : QObject(parent), FEngine(engine) {}

CycleRunner::~CycleRunner()
{
    if (FThread != nullptr) {
        FThread->wait();
        delete FThread;
    }
}

bool CycleRunner::Start()
{
    if (FThread != nullptr) {
        return false;
    }
    FThread = QThread::create([this] { FResult = FEngine.ProgramMemory(); });
    connect(FThread, &QThread::finished, this, [this] {
        FThread->deleteLater();
        FThread = nullptr;
        emit Finished(FResult);
    });
    FThread->start();
    return true;
}

}  // namespace zun::app
