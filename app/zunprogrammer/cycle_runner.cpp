#include "cycle_runner.h"

#include "zun/engine/memprog.h"

#include <QProgressBar>
#include <QThread>

namespace zun::app {

// Queued to the bar's own thread; a bar that has gone takes nothing.
void ProgressBarHost::SetProgressRange(int maximum)
{
    QProgressBar* bar = bar_.data();
    QMetaObject::invokeMethod(
        bar, [bar, maximum] { bar->setRange(0, maximum); }, Qt::QueuedConnection);
}

void ProgressBarHost::SetProgressPosition(int position)
{
    QProgressBar* bar = bar_.data();
    QMetaObject::invokeMethod(
        bar, [bar, position] { bar->setValue(position); }, Qt::QueuedConnection);
}

CycleRunner::CycleRunner(TMemProg& engine, QObject* parent) : QObject(parent), engine_(engine) {}

CycleRunner::~CycleRunner()
{
    if (thread_ != nullptr) {
        thread_->wait();
        delete thread_;
    }
}

bool CycleRunner::Start()
{
    if (thread_ != nullptr) {
        return false;
    }
    thread_ = QThread::create([this] { result_ = engine_.ProgramMemory(); });
    connect(thread_, &QThread::finished, this, [this] {
        thread_->deleteLater();
        thread_ = nullptr;
        emit Finished(result_);
    });
    thread_->start();
    return true;
}

}  // namespace zun::app
