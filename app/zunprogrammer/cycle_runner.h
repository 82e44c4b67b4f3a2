#pragma once

#include "zun/engine/progress_host.h"

#include <QObject>
#include <QPointer>
#include <QProgressBar>

#include <memory>

class QThread;

namespace zun {
class TMemProg;
}

namespace zun::app {

// Carries the engine's progress from the cycle's thread to a progress bar on the window's
// thread. The window's own event loop keeps running, so there is nothing to pump.
class ProgressBarHost final : public ProgressHost {
public:
    explicit ProgressBarHost(QProgressBar& bar) : bar_(&bar) {}
    void SetProgressRange(int maximum) override;
    void SetProgressPosition(int position) override;
    void ProcessPendingMessages() override {}

private:
    QPointer<QProgressBar> bar_;
};

// Runs one programming cycle at a time on a thread of its own, so a USB exchange that waits
// seconds or a slow serial adapter never freezes the window. Finished arrives on the window's
// thread after every progress report of the cycle.
class CycleRunner final : public QObject {
    Q_OBJECT

public:
    explicit CycleRunner(TMemProg& engine, QObject* parent = nullptr);
    ~CycleRunner() override;  // waits for a running cycle: the engine must outlive it

    bool Running() const { return thread_ != nullptr; }
    // Starts a cycle; false (and nothing started) while one runs.
    bool Start();

signals:
    void Finished(int result);

private:
    TMemProg& engine_;
    QThread* thread_ = nullptr;
    int result_ = 0;
};

}  // namespace zun::app
