#include "zun/engine/clock.h"
#include "zun/engine/timing.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace zun {
namespace {

class SettableClock final : public MillisecondClock {
public:
    std::uint32_t NowMilliseconds() const override { return now; }
    std::uint32_t now = 0;
};

struct ExpiryCase {
    const char* name;
    std::uint32_t startAt;
    std::uint32_t interval;
    std::uint32_t askAt;
    bool expired;
};

class TimingExpiry : public ::testing::TestWithParam<ExpiryCase> {};

TEST_P(TimingExpiry, ComparesTheAbsoluteDifferenceStrictly)
{
    const ExpiryCase& c = GetParam();
    SettableClock clock;
    clock.now = c.startAt;
    TTiming timer(&clock);
    timer.Start(c.interval);
    clock.now = c.askAt;
    EXPECT_EQ(timer.Expired(), c.expired);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimingExpiry,
                         ::testing::Values(ExpiryCase{"ImmediatelyAfterStart", 1000, 10, 1000, false},
                                           ExpiryCase{"ExactlyTheInterval", 1000, 10, 1010, false},
                                           ExpiryCase{"OneMillisecondMore", 1000, 10, 1011, true},
                                           ExpiryCase{"WrapOfTheCount", 0xFFFFFFFBu, 10, 3, true},
                                           ExpiryCase{"ClockStepsBackWithinInterval", 1000, 10, 995, false},
                                           ExpiryCase{"ClockStepsBackPastInterval", 1000, 10, 989, true},
                                           ExpiryCase{"LongInterval", 5, 7000, 7005, false},
                                           ExpiryCase{"LongIntervalOver", 5, 7000, 7006, true}),
                         [](const ::testing::TestParamInfo<ExpiryCase>& row) {
                             return std::string(row.param.name);
                         });

TEST(Timing, NewTimerHasIntervalZeroAndExpiresAfterOneMillisecond)
{
    SettableClock clock;
    clock.now = 500;
    TTiming timer(&clock);
    EXPECT_FALSE(timer.Expired());
    clock.now = 501;
    EXPECT_TRUE(timer.Expired());
}

TEST(Timing, StartReplacesIntervalAndStamp)
{
    SettableClock clock;
    TTiming timer(&clock);
    timer.Start(100);
    clock.now = 150;
    timer.Start(10);
    clock.now = 160;
    EXPECT_FALSE(timer.Expired());
    clock.now = 161;
    EXPECT_TRUE(timer.Expired());
}

TEST(Timing, SetClockRestampsOnTheNewClock)
{
    SettableClock first;
    SettableClock second;
    first.now = 10;
    second.now = 90000;
    TTiming timer(&first);
    timer.Start(10);
    timer.SetClock(&second);
    EXPECT_FALSE(timer.Expired());
    second.now = 90011;
    EXPECT_TRUE(timer.Expired());
}

struct RoundingCase {
    std::uint64_t nanoseconds;
    std::uint32_t milliseconds;
};

class MillisecondRounding : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(MillisecondRounding, RoundsToNearestWithHalvesToEvenAndKeepsLow32Bits)
{
    EXPECT_EQ(MillisecondsFromNanoseconds(GetParam().nanoseconds), GetParam().milliseconds);
}

INSTANTIATE_TEST_SUITE_P(Cases, MillisecondRounding,
                         ::testing::Values(RoundingCase{0, 0}, RoundingCase{499999, 0},
                                           RoundingCase{500000, 0}, RoundingCase{500001, 1},
                                           RoundingCase{1500000, 2}, RoundingCase{2500000, 2},
                                           RoundingCase{2500001, 3}, RoundingCase{3499999, 3},
                                           RoundingCase{(0x100000000ull + 7) * 1000000ull, 7}));

TEST(MonotonicClock, NeverRunsBackwards)
{
    const MillisecondClock& clock = MonotonicClock::Instance();
    std::uint32_t previous = clock.NowMilliseconds();
    for (int i = 0; i < 1000; ++i) {
        const std::uint32_t now = clock.NowMilliseconds();
        EXPECT_LE(now - previous, 1000u) << "the count jumped or ran backwards";
        previous = now;
    }
}

}  // namespace
}  // namespace zun
