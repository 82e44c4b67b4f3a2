#pragma once

#include "zun/engine/failure_detail.h"
#include "zun/engine/memory_probe.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zun {

class TMemProg;

// How one remote of a series ended. 0-3 are a programming cycle's result codes.
enum class RemoteResult : std::uint8_t {
    Passed = 0,  // every page written and the whole memory read back equal to the image
    PortNotOpened = 1,
    BusNotFree = 2,  // the remote did not free the bus
    WriteFailed = 3,  // a page was not accepted, or the read-back failed or differed
    WrongMemory = 4,  // not a 24C16: nothing was written
    BackupFailed = 5,  // the backup could not be read or saved: nothing was written
};

struct RemoteOutcome {
    std::uint32_t number = 0;  // 1 for the series' first remote
    RemoteResult result = RemoteResult::Passed;
    // The blocks that answered the probes that found the remote connected.
    std::uint8_t answeredBlocks = 0;
    // Why the cycle, or the backup's read, did not end in 0 (results 1-3, 5).
    FailureDetail failure;
    std::uint32_t pagesWritten = 0;
    std::string backupFile;  // where the backup went; empty when none was made
    std::string backupError;  // why the backup could not be saved
    std::uint32_t durationMs = 0;  // from the remote found connected to its result
    std::chrono::system_clock::time_point finishedAt;
};

struct SeriesCounts {
    std::uint32_t passed = 0;
    std::uint32_t failed = 0;  // results 1-3 and 5
    std::uint32_t wrongMemory = 0;
    std::uint32_t Remotes() const { return passed + failed + wrongMemory; }
};

enum class SeriesStep : std::uint8_t {
    Waiting,  // probing until a remote is connected
    Programming,  // the remote's backup and programming cycle
    RemoveRemote,  // probing until the remote is taken off
};

enum class SeriesEnd : std::uint8_t {
    Stopped,  // Stop was asked for
    CountReached,  // the number of remotes asked for is done
    PortNotOpened,  // a probe found that the link does not open (LastProbe() tells why)
};

// What a series reports as it goes, on the thread that runs it.
class SeriesObserver {
public:
    virtual ~SeriesObserver() = default;
    virtual void OnStep(SeriesStep step) = 0;
    // A remote has its result; the counts include it.
    virtual void OnRemote(const RemoteOutcome& outcome, const SeriesCounts& counts) = 0;
};

// How a series waits between its probes: the system's clock, or simulated time.
class SeriesWaiter {
public:
    virtual ~SeriesWaiter() = default;
    // Returns once 'milliseconds' have passed, or earlier after Wake.
    virtual void Wait(std::uint32_t milliseconds) = 0;
    // Ends the wait under way, or the next one, at once; callable from any thread.
    virtual void Wake() = 0;
};

// A backup of a remote's memory, saved by the host (one file per remote): the file, or why not.
struct SavedBackup {
    std::string file;
    std::string error;  // empty when saved
};
using BackupSaver =
    std::function<SavedBackup(const std::vector<std::uint8_t>& memory, std::uint32_t remoteNumber)>;

struct SeriesSettings {
    // Probes come this often while waiting for a remote to be connected or taken off; one that
    // answers (or, while taking off, does not) is checked by another after half of it.
    std::uint32_t probeIntervalMs = 300;
    std::uint32_t count = 0;  // remotes after which the series ends; 0: until stopped
    BackupSaver backup;  // reads and saves each remote before writing it; none: no backup
};

// Remote after remote on one engine: waits for a remote (two probes in a row that find the same
// blocks answering), writes nothing to one that is not a 24C16, backs it up when asked, runs the
// programming cycle exactly as an update does, reports the result, and waits until the remote is
// taken off (two probes in a row without an answer) before waiting for the next. The engine's
// image, port and clock are set by the caller, and nothing else uses the engine meanwhile.
class SeriesRun {
public:
    SeriesRun(TMemProg& engine, SeriesObserver& observer, SeriesWaiter& waiter, SeriesSettings settings);
    SeriesRun(const SeriesRun&) = delete;
    SeriesRun& operator=(const SeriesRun&) = delete;

    // Runs the series until it is stopped, its count is done or the link does not open.
    SeriesEnd Run();
    // Ends the series once the remote in progress has its result (a cycle is never cut short);
    // callable from any thread, also before Run.
    void Stop();
    bool StopRequested() const { return stop_.load(); }

    const SeriesCounts& Counts() const { return counts_; }
    // The last probe's outcome: why the link did not open, when the series ended so.
    const ProbeOutcome& LastProbe() const { return lastProbe_; }

    // The time a remote's result is dated with; the system's by default.
    void SetWallClock(std::function<std::chrono::system_clock::time_point()> wallClock);

private:
    enum class Awaited : std::uint8_t {
        Connected,
        Removed
    };
    // Probes until the awaited change holds for two probes in a row; false when the series must end
    // (stopped, or the link did not open).
    bool AwaitChange(Awaited awaited, ProbeOutcome& found);
    RemoteOutcome ServeRemote(const ProbeOutcome& found);
    // Backs the remote up; false (with the outcome's result set) when it could not be.
    bool BackUp(RemoteOutcome& outcome);
    void Count(const RemoteOutcome& outcome);
    void WaitFrom(std::uint32_t startMs, std::uint32_t intervalMs);
    bool CountReached() const;

    TMemProg& engine_;
    SeriesObserver& observer_;
    SeriesWaiter& waiter_;
    SeriesSettings settings_;
    std::function<std::chrono::system_clock::time_point()> wallClock_;
    std::atomic<bool> stop_{false};
    SeriesCounts counts_;
    ProbeOutcome lastProbe_;
};

}  // namespace zun
