#include "zun/engine/series_run.h"

#include "zun/engine/clock.h"
#include "zun/engine/device_table.h"
#include "zun/engine/memprog.h"

#include <utility>

namespace zun {

namespace {

// A change of the clip counts once two probes in a row have seen it: a clip that bounces on
// its contacts answers once and is gone by the next probe.
constexpr std::uint32_t kProbesInARow = 2;

RemoteResult RemoteResultOfCycle(std::uint8_t code)
{
    switch (code) {
    case ResultOk:
        return RemoteResult::Passed;
    case ResultPortError:
        return RemoteResult::PortNotOpened;
    case ResultInitError:
        return RemoteResult::BusNotFree;
    default:
        return RemoteResult::WriteFailed;
    }
}

}  // namespace

SeriesRun::SeriesRun(TMemProg& engine, SeriesObserver& observer, SeriesWaiter& waiter,
                     SeriesSettings settings)
    : engine_(engine), observer_(observer), waiter_(waiter), settings_(std::move(settings)),
      wallClock_([] { return std::chrono::system_clock::now(); })
{}

void SeriesRun::SetWallClock(std::function<std::chrono::system_clock::time_point()> wallClock)
{
    if (wallClock)
        wallClock_ = std::move(wallClock);
}

void SeriesRun::Stop()
{
    stop_.store(true);
    waiter_.Wake();
}

bool SeriesRun::CountReached() const
{
    return settings_.count != 0 && counts_.Remotes() >= settings_.count;
}

SeriesEnd SeriesRun::Run()
{
    for (;;) {
        if (CountReached())
            return SeriesEnd::CountReached;
        observer_.OnStep(SeriesStep::Waiting);
        ProbeOutcome found;
        if (!AwaitChange(Awaited::Connected, found))
            break;
        const RemoteOutcome outcome = ServeRemote(found);
        Count(outcome);
        observer_.OnRemote(outcome, counts_);
        // The last remote of a count may stay on the clip: nothing more will be done with it.
        if (CountReached())
            return SeriesEnd::CountReached;
        if (StopRequested())
            break;
        observer_.OnStep(SeriesStep::RemoveRemote);
        if (!AwaitChange(Awaited::Removed, found))
            break;
    }
    return StopRequested() ? SeriesEnd::Stopped : SeriesEnd::PortNotOpened;
}

bool SeriesRun::AwaitChange(Awaited awaited, ProbeOutcome& found)
{
    const MillisecondClock& clock = engine_.Clock();
    std::uint32_t inARow = 0;
    std::uint8_t lastBlocks = 0;
    while (!StopRequested()) {
        const std::uint32_t startMs = clock.NowMilliseconds();
        lastProbe_ = engine_.ProbeMemory();
        if (lastProbe_.result == ResultPortError)
            return false;
        // A bus that does not come free (a remote without power holding the lines) or a line call
        // that failed is no answer.
        const std::uint8_t blocks = lastProbe_.result == ResultOk ? lastProbe_.answeredBlocks : 0;
        if (awaited == Awaited::Connected) {
            // Both probes must find the same blocks: the size is judged on a settled contact.
            inARow = blocks == 0 ? 0 : (inARow > 0 && blocks == lastBlocks ? inARow + 1 : 1);
        } else {
            inARow = blocks == 0 ? inARow + 1 : 0;
        }
        lastBlocks = blocks;
        if (inARow >= kProbesInARow) {
            found = lastProbe_;
            return true;
        }
        // A first sighting is checked after half an interval, so a remote connected just after a
        // probe starts its cycle within one and a half intervals and two probes.
        WaitFrom(startMs, inARow > 0 ? settings_.probeIntervalMs / 2 : settings_.probeIntervalMs);
    }
    return false;
}

// The interval runs from the start of the probe, so the probes keep their pace whatever they cost.
void SeriesRun::WaitFrom(std::uint32_t startMs, std::uint32_t intervalMs)
{
    if (StopRequested())
        return;
    const std::uint32_t elapsed = engine_.Clock().NowMilliseconds() - startMs;
    if (elapsed < intervalMs)
        waiter_.Wait(intervalMs - elapsed);
}

RemoteOutcome SeriesRun::ServeRemote(const ProbeOutcome& found)
{
    const MillisecondClock& clock = engine_.Clock();
    const std::uint32_t startMs = clock.NowMilliseconds();
    RemoteOutcome outcome;
    outcome.number = counts_.Remotes() + 1;
    outcome.answeredBlocks = found.answeredBlocks;
    if (VerdictOf(found) != ProbeVerdict::Memory24C16) {
        outcome.result = RemoteResult::WrongMemory;
    } else {
        observer_.OnStep(SeriesStep::Programming);
        // Once begun, a remote is finished whatever Stop says: never a half-written remote.
        if (BackUp(outcome)) {
            outcome.result = RemoteResultOfCycle(engine_.ProgramMemory());
            outcome.failure = engine_.Failure();
            const DeviceRow& device = kDeviceTable[engine_.DeviceIndex()];
            outcome.pagesWritten = outcome.result == RemoteResult::Passed ? device.size / device.pageSize
                                                                          : outcome.failure.pagesWritten;
        }
    }
    outcome.durationMs = clock.NowMilliseconds() - startMs;
    outcome.finishedAt = wallClock_();
    return outcome;
}

bool SeriesRun::BackUp(RemoteOutcome& outcome)
{
    if (!settings_.backup)
        return true;
    std::vector<std::uint8_t> memory;
    const std::uint8_t read = engine_.ReadMemory(memory);
    if (read != ResultOk) {
        // A port or a bus that failed is told as such; a read that failed on the way is a backup
        // that failed.
        outcome.result = read == ResultMemoryError ? RemoteResult::BackupFailed : RemoteResultOfCycle(read);
        outcome.failure = engine_.Failure();
        return false;
    }
    SavedBackup saved = settings_.backup(memory, outcome.number);
    if (!saved.error.empty()) {
        outcome.result = RemoteResult::BackupFailed;
        outcome.backupError = std::move(saved.error);
        return false;
    }
    outcome.backupFile = std::move(saved.file);
    return true;
}

void SeriesRun::Count(const RemoteOutcome& outcome)
{
    switch (outcome.result) {
    case RemoteResult::Passed:
        ++counts_.passed;
        break;
    case RemoteResult::WrongMemory:
        ++counts_.wrongMemory;
        break;
    case RemoteResult::PortNotOpened:
    case RemoteResult::BusNotFree:
    case RemoteResult::WriteFailed:
    case RemoteResult::BackupFailed:
        ++counts_.failed;
        break;
    }
}

}  // namespace zun
