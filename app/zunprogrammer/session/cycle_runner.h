#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QThread;

namespace zun {
class ProgressHost;
class TMemProg;
}  // namespace zun

namespace zun::session {

// Runs one programming cycle at a time on a thread of its own, so a USB exchange that waits
// seconds or a slow serial adapter never freezes the window. The engine reports its progress to
// Progress() on the cycle's thread; the runner passes it on as signals, which reach the window's
// thread queued. Finished arrives there after every progress report of the cycle. Nothing on
// the cycle's thread touches a widget.
class CycleRunner final : public QObject {
    Q_OBJECT

public:
    explicit CycleRunner(QObject* parent = nullptr);
    ~CycleRunner() override;  // waits for a running cycle: the engine must outlive it

    // What the engine is given as its progress host.
    ProgressHost& Progress();
    bool Running() const { return thread_ != nullptr; }
    // Starts a cycle of `engine`; false (and nothing started) while one runs.
    bool Start(TMemProg& engine);
    // Starts a read of the whole memory of `engine` into `memory`, which must stay untouched
    // until ReadFinished; false (and nothing started) while a cycle runs.
    bool StartRead(TMemProg& engine, std::vector<std::uint8_t>& memory);

signals:
    void ProgressMaximum(int maximum);
    void ProgressPosition(int position);
    // A cycle has started: until Finished, nothing else may reach the engine.
    void Busy();
    void Finished(int result);
    // A read has ended; its memory is whole when the result is 0.
    void ReadFinished(int result);

private:
    class SignallingProgress;

    bool Run(std::function<int()> work, void (CycleRunner::*finished)(int));

    std::unique_ptr<SignallingProgress> progress_;
    QThread* thread_ = nullptr;
    int result_ = 0;
};

}  // namespace zun::session
