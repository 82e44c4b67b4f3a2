#include "cycle_runner.h"

#include "zun/engine/memprog.h"
#include "zun/engine/progress_host.h"

#include <QThread>

namespace zun::session {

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
    return Run([&engine] { return engine.ProgramMemory(); }, &CycleRunner::Finished);
}

bool CycleRunner::StartRead(TMemProg& engine, std::vector<std::uint8_t>& memory)
{
    return Run([&engine, &memory] { return engine.ReadMemory(memory); }, &CycleRunner::ReadFinished);
}

bool CycleRunner::Run(std::function<int()> work, void (CycleRunner::*finished)(int))
{
    if (thread_ != nullptr) {
        return false;
    }
    emit Busy();
    thread_ = QThread::create([this, work = std::move(work)] { result_ = work(); });
    connect(thread_, &QThread::finished, this, [this, finished] {
        thread_->deleteLater();
        thread_ = nullptr;
        emit(this->*finished)(result_);
    });
    thread_->start();
    return true;
}

}  // namespace zun::session
