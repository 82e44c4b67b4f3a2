// Remote after remote on the programmer box's clip, on simulated time: remotes of mixed kinds are
// found, judged and programmed as they come; a bounce is no remote; Stop lets the cycle under way
// finish; a port that does not open ends the series.

#include "clip_programmer.h"
#include "cycle_links.h"
#include "sim_programmer.h"
#include "zun/engine/memprog.h"
#include "zun/engine/series_run.h"
#include "zun/engine/sim/simulated_series_waiter.h"
#include "zun/engine/system_series_waiter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace zun::test {
namespace {

using sim::EepromChip;

const std::vector<std::uint8_t> kImage = PatternImage(2048, 9);

class RecordingObserver final : public SeriesObserver {
public:
    void OnStep(SeriesStep step) override
    {
        steps.push_back(step);
        if (onStep)
            onStep(step);
    }
    void OnRemote(const RemoteOutcome& outcome, const SeriesCounts& counts) override
    {
        outcomes.push_back(outcome);
        lastCounts = counts;
        if (onRemote)
            onRemote(outcome);
    }

    std::vector<SeriesStep> steps;
    std::vector<RemoteOutcome> outcomes;
    SeriesCounts lastCounts;
    std::function<void(SeriesStep)> onStep;
    std::function<void(const RemoteOutcome&)> onRemote;
};

// A series on a box on the link; the waiter lets time pass on the box's clock.
class SeriesOnClip {
public:
    explicit SeriesOnClip(const CycleLink& link, SeriesSettings settings = {})
        : box(link, &progress), waiter(box.clock, [this] { Meanwhile(); }),
          run(box.prog, observer, waiter, std::move(settings))
    {
        box.prog.Image() = kImage;
        run.SetWallClock([] { return std::chrono::system_clock::time_point(std::chrono::hours(500000)); });
    }

    std::function<void()> meanwhile;
    RecordingProgress progress;
    ClipProgrammer box;
    RecordingObserver observer;
    sim::SimulatedSeriesWaiter waiter;
    SeriesRun run;

private:
    void Meanwhile()
    {
        if (meanwhile)
            meanwhile();
    }
};

constexpr std::uint64_t kSecond = 1'000'000;

std::vector<std::uint8_t> Filled(std::size_t size, std::uint8_t seed)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 3 + seed);
    return bytes;
}

class Series : public ::testing::TestWithParam<CycleLink> {};

// Five remotes put on one after another, each taken off a second after its result, each coming a
// second after the clip was left empty: a good one, a 24C02, a write-protected one, one that slips
// off after 40 pages, and another good one.
TEST_P(Series, RemotesOfMixedKindsAreCountedWrittenAndBackedUpAsTheyCome)
{
    std::vector<std::vector<std::uint8_t>> backups;
    SeriesSettings settings;
    settings.count = 5;
    settings.backup = [&backups](const std::vector<std::uint8_t>& memory, std::uint32_t number) {
        backups.push_back(memory);
        return SavedBackup{"backup-" + std::to_string(number) + ".eep", {}};
    };
    SeriesOnClip series(GetParam(), settings);
    sim::RemoteBench& bench = series.box.bench;
    sim::SerialEepromModel& good = bench.Add();
    sim::SerialEepromModel& small = bench.Add(EepromChip::C24C02);
    sim::SerialEepromModel& protectedRemote = bench.Add();
    protectedRemote.SetWriteProtected(true);
    sim::SerialEepromModel& slipping = bench.Add(EepromChip::C24C16, 40);
    sim::SerialEepromModel& secondGood = bench.Add();
    std::vector<std::vector<std::uint8_t>> before;
    for (std::size_t i = 0; i < bench.Remotes().size(); ++i) {
        sim::SerialEepromModel& remote = *bench.Remotes()[i];
        remote.Memory() = Filled(remote.Memory().size(), static_cast<std::uint8_t>(i));
        before.push_back(remote.Memory());
    }
    series.meanwhile = [&bench] { bench.Tick(); };
    series.observer.onRemote = [&bench](const RemoteOutcome&) { bench.CycleEnded(); };
    bench.Tick();

    EXPECT_EQ(series.run.Run(), SeriesEnd::CountReached);

    const std::vector<RemoteOutcome>& outcomes = series.observer.outcomes;
    ASSERT_EQ(outcomes.size(), 5u);
    EXPECT_EQ(outcomes[0].result, RemoteResult::Passed);
    EXPECT_EQ(outcomes[0].pagesWritten, 128u);
    EXPECT_EQ(outcomes[0].backupFile, "backup-1.eep");
    EXPECT_EQ(outcomes[1].result, RemoteResult::WrongMemory);
    EXPECT_EQ(outcomes[1].answeredBlocks, 0x01);
    EXPECT_EQ(outcomes[1].backupFile, "");
    EXPECT_EQ(outcomes[1].pagesWritten, 0u);
    EXPECT_EQ(outcomes[2].result, RemoteResult::WriteFailed);
    EXPECT_EQ(outcomes[2].failure.phase, FailureDetail::Phase::ReadBack);
    EXPECT_EQ(outcomes[2].pagesWritten, 128u);
    EXPECT_EQ(outcomes[3].result, RemoteResult::WriteFailed);
    EXPECT_EQ(outcomes[3].failure.phase, FailureDetail::Phase::PageWrite);
    EXPECT_EQ(outcomes[3].failure.page, 40u);
    EXPECT_EQ(outcomes[3].pagesWritten, 40u);
    EXPECT_EQ(outcomes[4].result, RemoteResult::Passed);
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        EXPECT_EQ(outcomes[i].number, i + 1);
        EXPECT_EQ(outcomes[i].finishedAt, std::chrono::system_clock::time_point(std::chrono::hours(500000)));
    }
    EXPECT_GT(outcomes[0].durationMs, 100u);
    EXPECT_EQ(series.observer.lastCounts.passed, 2u);
    EXPECT_EQ(series.observer.lastCounts.failed, 2u);
    EXPECT_EQ(series.observer.lastCounts.wrongMemory, 1u);

    EXPECT_EQ(good.Memory(), ExpectedMemory(kImage));
    EXPECT_EQ(secondGood.Memory(), ExpectedMemory(kImage));
    EXPECT_EQ(small.Memory(), before[1]);
    EXPECT_EQ(small.LatchedDataBytes(), 0u) << "nothing is written to another memory";
    EXPECT_EQ(protectedRemote.Memory(), before[2]);
    // The slipping remote holds its first 40 pages of the image and its former bytes after them.
    std::vector<std::uint8_t> slipped = before[3];
    std::copy(kImage.begin(), kImage.begin() + 40 * 16, slipped.begin());
    EXPECT_EQ(slipping.Memory(), slipped);
    // One backup per 24C16, of what it held before.
    ASSERT_EQ(backups.size(), 4u);
    EXPECT_EQ(backups[0], before[0]);
    EXPECT_EQ(backups[1], before[2]);
    EXPECT_EQ(backups[2], before[3]);
    EXPECT_EQ(backups[3], before[4]);
    using Step = SeriesStep;
    const std::vector<Step> steps = {
        Step::Waiting,      Step::Programming, Step::RemoveRemote, Step::Waiting, Step::RemoveRemote,
        Step::Waiting,      Step::Programming, Step::RemoveRemote, Step::Waiting, Step::Programming,
        Step::RemoveRemote, Step::Waiting,     Step::Programming};
    EXPECT_EQ(series.observer.steps, steps);
}

// A clip that touches for a moment: the probe at 300 ms hears the remote, the one after it does not.
TEST_P(Series, ARemoteThatAnswersOnceIsNoRemote)
{
    SeriesOnClip series(GetParam());
    sim::SerialEepromModel remote(series.box.clock);
    remote.SetTracing(true);
    series.box.clip.Put(remote, 290'000, 420'000);
    series.meanwhile = [&series] {
        if (series.box.clock.Micros() > 3 * kSecond)
            series.run.Stop();
    };

    EXPECT_EQ(series.run.Run(), SeriesEnd::Stopped);

    EXPECT_TRUE(series.observer.outcomes.empty());
    EXPECT_EQ(series.observer.steps, std::vector<SeriesStep>{SeriesStep::Waiting});
    std::size_t answered = 0;
    for (const sim::BusTraceEvent& event : remote.Trace())
        answered += event.ack == sim::BusTraceEvent::Ack::Eeprom ? 1 : 0;
    EXPECT_EQ(answered, kBlockCount) << "one probe heard it";
    EXPECT_EQ(remote.LatchedDataBytes(), 0u);
}

// Stop while a page is written: the cycle goes on to its end and its result, and the series ends
// without waiting for the remote to be taken off.
TEST_P(Series, StopInTheMiddleOfACycleLetsTheCycleFinish)
{
    SeriesOnClip series(GetParam());
    sim::SerialEepromModel remote(series.box.clock);
    series.box.clip.Put(remote, kSecond);
    series.progress.onPendingMessages = [&series] {
        if (series.progress.positions.back() == 50 * 16 + 1)
            series.run.Stop();
    };

    EXPECT_EQ(series.run.Run(), SeriesEnd::Stopped);

    ASSERT_EQ(series.observer.outcomes.size(), 1u);
    EXPECT_EQ(series.observer.outcomes[0].result, RemoteResult::Passed);
    EXPECT_EQ(remote.Memory(), ExpectedMemory(kImage));
    EXPECT_EQ(series.observer.steps, (std::vector<SeriesStep>{SeriesStep::Waiting, SeriesStep::Programming}));
}

INSTANTIATE_TEST_SUITE_P(Links, Series, ::testing::ValuesIn(kLinks),
                         [](const ::testing::TestParamInfo<CycleLink>& instance) {
                             return std::string(instance.param.name);
                         });

TEST(SeriesEnds, WhenThePortDoesNotOpen)
{
    TMemProg prog(nullptr);
    prog.SetPortName("/dev/zun-no-such-port");
    RecordingObserver observer;
    SystemSeriesWaiter waiter;
    SeriesRun run(prog, observer, waiter, SeriesSettings{});
    EXPECT_EQ(run.Run(), SeriesEnd::PortNotOpened);
    EXPECT_EQ(run.LastProbe().result, ResultPortError);
    EXPECT_FALSE(run.LastProbe().failure.linkError.empty());
    EXPECT_TRUE(observer.outcomes.empty());
}

TEST(SeriesEnds, AfterItsCountWithTheLastRemoteLeftOn)
{
    SeriesSettings settings;
    settings.count = 2;
    SeriesOnClip series(kLinks[0], settings);
    sim::RemoteBench& bench = series.box.bench;
    for (int i = 0; i < 3; ++i)
        bench.Add();
    series.meanwhile = [&bench] { bench.Tick(); };
    series.observer.onRemote = [&bench](const RemoteOutcome&) { bench.CycleEnded(); };
    bench.Tick();
    EXPECT_EQ(series.run.Run(), SeriesEnd::CountReached);
    EXPECT_EQ(series.observer.outcomes.size(), 2u);
    EXPECT_EQ(series.run.Counts().passed, 2u);
    EXPECT_EQ(series.observer.steps.back(), SeriesStep::Programming);
    EXPECT_EQ(bench.Remotes()[2]->PageWrites(), 0u);
}

// A backup that cannot be saved stops the remote before anything is written to it.
TEST(SeriesBackup, ThatCannotBeSavedWritesNothing)
{
    SeriesSettings settings;
    settings.count = 1;
    settings.backup = [](const std::vector<std::uint8_t>&, std::uint32_t) {
        return SavedBackup{"", "the disk is full"};
    };
    SeriesOnClip series(kLinks[0], settings);
    sim::SerialEepromModel remote(series.box.clock);
    series.box.clip.Put(remote, 0);
    EXPECT_EQ(series.run.Run(), SeriesEnd::CountReached);
    ASSERT_EQ(series.observer.outcomes.size(), 1u);
    EXPECT_EQ(series.observer.outcomes[0].result, RemoteResult::BackupFailed);
    EXPECT_EQ(series.observer.outcomes[0].backupError, "the disk is full");
    EXPECT_EQ(series.run.Counts().failed, 1u);
    EXPECT_EQ(remote.LatchedDataBytes(), 0u);
}

// On the system's clock, a Stop from another thread ends a wait of an hour at once.
TEST(SeriesStop, FromAnotherThreadEndsTheWaiting)
{
    SeriesSettings settings;
    settings.probeIntervalMs = 3'600'000;
    SeriesOnClip series(kLinks[0]);
    SystemSeriesWaiter waiter;
    SeriesRun run(series.box.prog, series.observer, waiter, settings);
    std::promise<void> waiting;
    series.observer.onStep = [&waiting](SeriesStep step) {
        if (step == SeriesStep::Waiting)
            waiting.set_value();
    };
    std::thread stopper([&run, &waiting] {
        waiting.get_future().wait();
        run.Stop();
    });
    EXPECT_EQ(run.Run(), SeriesEnd::Stopped);
    stopper.join();
    EXPECT_TRUE(series.observer.outcomes.empty());
}

}  // namespace
}  // namespace zun::test
