// Opening and closing the USB link: the driver settings in order, the idle levels latched before
// the pins become outputs, and every way the open can fail, each leaving nothing open or loaded.

#include "system_texts.h"
#include "usb_link_fixture.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace zun::test {
namespace {

using Strings = std::vector<std::string>;

TEST_F(UsbLinkFixture, OpenSetsUpSynchronousBitBangWithTheIdleStateLatchedFirst)
{
    ASSERT_TRUE(link_.Open()) << link_.OpenError();
    EXPECT_EQ(Counters().calls,
              (Strings{
                  "FT_OpenEx(USB ZUN-Programmer [v.1.0],2)",
                  "FT_Purge(4)",
                  "FT_SetUSBParameters(40960,40960)",
                  "FT_SetTimeouts(5000,5000)",
                  "FT_SetBitMode(0x00,4)",
                  "FT_Write(1)",
                  "FT_GetQueueStatus",
                  "FT_Read(1)",
                  "FT_SetBitMode(0xB7,4)",
                  "FT_SetDivisor(96)",
                  "FT_SetLatencyTimer(1)",
              }));
    // Every pin an input while the latch takes 0xFD; the outputs come up with it.
    EXPECT_EQ(Counters().bitModes, (std::vector<fake_ftdi::BitModeChange>{{0x00, 4, 0x00}, {0xB7, 4, 0xFD}}));
    EXPECT_EQ(Counters().outputLatch, 0xFD);
    EXPECT_EQ(link_.Batch().CurrentPinState(), 0xFD);
    EXPECT_TRUE(link_.IsOpen());
    EXPECT_TRUE(link_.DriverBound());
    EXPECT_TRUE(LibraryLoaded(kFakeDriverPath));
    EXPECT_TRUE(link_.OpenError()[0] == '\0');
}

TEST_F(UsbLinkFixture, CloseResetsTheBitModeClosesAndReleasesTheLibrary)
{
    ASSERT_TRUE(link_.Open());
    Counters().calls.clear();
    link_.Close();
    EXPECT_EQ(Counters().calls, (Strings{"FT_SetBitMode(0x15,0)", "FT_Close"}));
    EXPECT_EQ(Counters().openHandles, 0);
    EXPECT_FALSE(link_.IsOpen());
    EXPECT_FALSE(link_.DriverBound());
    EXPECT_FALSE(LibraryLoaded(kFakeDriverPath));

    link_.Close();  // nothing more when closed
    EXPECT_EQ(Counters().calls.size(), 2u);

    ASSERT_TRUE(link_.Open()) << "the next cycle can open at once";
    EXPECT_EQ(Counters().openHandles, 1);
}

struct OpenFailure {
    const char* name;
    const char* library;
    std::function<void(fake_ftdi::Environment&)> arrange;
    Strings reasonMentions;  // parts of the recorded reason
    Strings calls;  // what reached the driver
};
void PrintTo(const OpenFailure& row, std::ostream* os)
{
    *os << row.name;
}

const OpenFailure kOpenFailures[] = {
    {"LibraryMissing",
     "/nonexistent/libftd2xx.so",
     [](fake_ftdi::Environment&) {},
     {"/nonexistent/libftd2xx.so", test::MissingLibraryReason()},
     {}},
    {"LibraryLacksOneFunction",
     kIncompleteFakeDriverPath,
     [](fake_ftdi::Environment&) {},
     {"lacks the function FT_SetUSBParameters"},
     {}},
    {"NoDeviceOfTheDescription",
     kFakeDriverPath,
     [](fake_ftdi::Environment& env) { env.options.refuseOpen = true; },
     {"\"USB ZUN-Programmer [v.1.0]\""},
     {"FT_OpenEx(USB ZUN-Programmer [v.1.0],2)"}},
    // Success without a handle: nothing to talk to, and nothing to close either.
    {"DriverGivesNoHandle",
     kFakeDriverPath,
     [](fake_ftdi::Environment& env) { env.options.openWithoutHandle = true; },
     {"\"USB ZUN-Programmer [v.1.0]\"", "status 0"},
     {"FT_OpenEx(USB ZUN-Programmer [v.1.0],2)"}},
};

class UsbOpenFailure : public UsbLinkFixture, public ::testing::WithParamInterface<OpenFailure> {};

TEST_P(UsbOpenFailure, LeavesNothingOpenOrLoaded)
{
    const OpenFailure& failure = GetParam();
    failure.arrange(FakeDriver());
    UsbLink link(Routes(failure.library, kMissingLibFtdiPath), pollTimer_, readBackTimer_);
    EXPECT_FALSE(link.Open());
    const std::string reason = link.OpenError();
    for (const std::string& part : failure.reasonMentions) {
        EXPECT_NE(reason.find(part), std::string::npos) << reason;
    }
    EXPECT_EQ(Counters().calls, failure.calls);
    EXPECT_FALSE(link.IsOpen());
    EXPECT_FALSE(link.DriverBound());
    EXPECT_EQ(Counters().openHandles, 0);
    EXPECT_FALSE(LibraryLoaded(failure.library));
    EXPECT_FALSE(LibraryLoaded(kFakeDriverPath));
}

INSTANTIATE_TEST_SUITE_P(Causes, UsbOpenFailure, ::testing::ValuesIn(kOpenFailures), RowName());

TEST_F(UsbLinkFixture, DeviceInUseDoesNotOpenASecondTime)
{
    ASSERT_TRUE(link_.Open());
    UsbLink second(Routes(kFakeDriverPath, kMissingLibFtdiPath), pollTimer_, readBackTimer_);
    EXPECT_FALSE(second.Open());
    EXPECT_FALSE(second.DriverBound());
    EXPECT_NE(std::string(second.OpenError()).find("USB ZUN-Programmer"), std::string::npos);
    EXPECT_TRUE(link_.BusStart()) << "the first link still works";
    EXPECT_EQ(Counters().openHandles, 1);
}

TEST_F(UsbLinkFixture, DroppingAnOpenLinkClosesTheDeviceAndReleasesTheLibrary)
{
    auto link =
        std::make_unique<UsbLink>(Routes(kFakeDriverPath, kMissingLibFtdiPath), pollTimer_, readBackTimer_);
    ASSERT_TRUE(link->Open());
    link.reset();
    EXPECT_EQ(Counters().openHandles, 0);
    EXPECT_FALSE(LibraryLoaded(kFakeDriverPath));
}

}  // namespace
}  // namespace zun::test
