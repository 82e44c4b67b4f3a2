#include "cycle_runner.h"

#include "zun/engine/memprog.h"
#include "zun/engine/progress_host.h"

#include <QThread>

namespace zun::app {

// The engine's progress as the runner's signals; emitted on the cycle's thread, queued to the
// receivers on the window's thread. The window's own event loop keeps running, so there is
// nothing to pump.
class CycleRunner::SignallingProgress final : public ProgressHost {
public:
    explicit SignallingProgress(CycleRunner& runner) : runner_(runner) {}
    void SetProgressRange(int maximum) override { emit runner_.ProgressMaximum(maximum); }
    void SetProgressPosition(int position) override { emit runner_.ProgressPosition(position); }
    void ProcessPendingMessages() override {}

private:
    CycleRunner& runner_;
};

CycleRunner::CycleRunner(QObject* parent)
    : QObject(parent), progress_(std::make_unique<SignallingProgress>(*this))
{}

CycleRunner::~CycleRunner()
{
    if (thread_ != nullptr) {
        thread_->wait();
        delete thread_;
    }
}

ProgressHost& CycleRunner::Progress()
{
    return *progress_;
}

bool CycleRunner::Start(TMemProg& engine)
{
    if (thread_ != nullptr) {
        return false;
    }
    emit Busy();
    thread_ = QThread::create([this, &engine] { result_ = engine.ProgramMemory(); });
    connect(thread_, &QThread::finished, this, [this] {
        thread_->deleteLater();
        thread_ = nullptr;
        emit Finished(result_);
    });
    thread_->start();
    return true;
}

}  // namespace zun::app
