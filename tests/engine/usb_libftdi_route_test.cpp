// The USB link on libftdi1: the same chip settings as on the vendor's driver (bit mode, divisor and
// state clock, latency timer, time-outs, transfer sizes), the idle levels latched before the pins
// become outputs, writes held to the chip's sample window, the choice between the two libraries,
// and the causes of a failed open.

#include "sim_programmer.h"
#include "system_texts.h"
#include "usb_link_fixture.h"
#include "usb_routes.h"
#include "zun/engine/libftdi_provider.h"
#include "zun/engine/memprog.h"

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace zun::test {
namespace {

using Strings = std::vector<std::string>;

// The library's synchronous reads: a build of it without the asynchronous transfers.
class LibFtdiLink : public LibFtdiLinkFixture {
protected:
    LibFtdiLink() : LibFtdiLinkFixture(kFakeLibFtdiSyncPath) {}
};

TEST_F(LibFtdiLink, OpenSetsUpTheChipAsTheVendorRouteDoes)
{
    ASSERT_TRUE(libFtdiLink_.Open()) << libFtdiLink_.OpenError();
    EXPECT_EQ(Counters().calls, LibFtdiOpeningCalls());
    EXPECT_EQ(Counters().bitModes, (std::vector<fake_ftdi::BitModeChange>{{0x00, 4, 0x00}, {0xB7, 4, 0xFD}}));
    EXPECT_EQ(Counters().outputLatch, 0xFD);
    EXPECT_EQ(Counters().usbReadTimeoutMs, 5000);
    EXPECT_EQ(Counters().usbWriteTimeoutMs, 5000);
    EXPECT_EQ(libFtdiLink_.DriverName(),
              std::string("libftdi1 (") + kFakeLibFtdiSyncPath
                  + "), synchronous reads (ftdi_read_data_submit missing)");
    EXPECT_TRUE(libFtdiLink_.DriverBound());
    EXPECT_FALSE(LibraryLoaded(kFakeDriverPath));
    EXPECT_TRUE(libFtdiLink_.OpenError()[0] == '\0');
}

// Both routes leave the chip with the same baud divisor, 96, and so the same state clock:
// 3 MHz / 96 = 31 250 states per second.
class UsbRouteDivisor : public UsbLinkFixture, public ::testing::WithParamInterface<UsbRoute> {};

TEST_P(UsbRouteDivisor, GivesTheSameStateClock)
{
    UsbLink link(Routes(GetParam().driverLibrary, GetParam().libFtdiLibrary), pollTimer_, readBackTimer_);
    ASSERT_TRUE(link.Open()) << link.OpenError();
    EXPECT_EQ(Counters().divisorEighths, 96u * 8u);
    EXPECT_DOUBLE_EQ(3000000.0 * 8.0 / Counters().divisorEighths, 31250.0);
    link.Close();
}

INSTANTIATE_TEST_SUITE_P(Routes, UsbRouteDivisor, ::testing::ValuesIn(kUsbRoutes), RouteName());

TEST(LibFtdiRate, DivisorsUpTo240LandOnThemselves)
{
    // libftdi1 takes 4 x the rate in bit-bang mode and divides 3 MHz by it to the nearest eighth.
    for (const int divisor : {24, 48, 96, 120, 192, 240}) {
        const int rate = ftdi::LibFtdiProvider::RateForDivisor(static_cast<std::uint16_t>(divisor));
        EXPECT_EQ(std::lround(3000000.0 * 8.0 / (4.0 * rate)), divisor * 8) << divisor;
    }
    EXPECT_EQ(ftdi::LibFtdiProvider::RateForDivisor(96), 7813);
}

TEST_F(LibFtdiLink, CloseResetsTheBitModeClosesAndFreesTheContext)
{
    OpenAndForget();
    libFtdiLink_.Close();
    EXPECT_EQ(Counters().calls, (Strings{"ftdi_set_bitmode(0x15,0)", "ftdi_usb_close", "ftdi_free"}));
    EXPECT_EQ(Counters().bitModes.back(), (fake_ftdi::BitModeChange{0x15, 0, 0xFD}));
    EXPECT_TRUE(NothingOfTheUsbLinkLeft());
    EXPECT_FALSE(libFtdiLink_.IsOpen());
    EXPECT_FALSE(libFtdiLink_.DriverBound());
    ASSERT_TRUE(libFtdiLink_.Open()) << "the next cycle can open at once";
}

// A batch longer than the chip's sample window goes out window by window, the samples of each
// collected before the next, and is judged exactly as on the vendor's route.
TEST_F(LibFtdiLink, ALongBatchGoesOutInWindowsAndIsJudgedWhole)
{
    OpenAndForget();
    std::vector<std::uint8_t> block(16, 0);
    // Nothing drives the data line low: every byte reads 0xFF, and the read is complete.
    ASSERT_TRUE(libFtdiLink_.ReadBlock(block.data(), block.size(), true));
    EXPECT_EQ(block, std::vector<std::uint8_t>(16, 0xFF));
    EXPECT_EQ(WriteLengths(), (std::vector<std::uint32_t>{256, 256, 84}));
    EXPECT_EQ(Counters().calls,
              (Strings{"ftdi_write_data(256)", "ftdi_read_data(256)", "ftdi_write_data(256)",
                       "ftdi_read_data(256)", "ftdi_write_data(84)", "ftdi_read_data(84)"}));
    EXPECT_EQ(libFtdiLink_.Batch().ReceivedSampleCount(), 596u);
}

TEST_F(LibFtdiLink, SamplesThatNeverComeFailTheExchangeWhenTheReadBackWindowEnds)
{
    OpenAndForget();
    Options().withheldSamples = 1;
    EXPECT_FALSE(libFtdiLink_.BusStart());
    EXPECT_LT(libFtdiLink_.Batch().ReceivedSampleCount(), 4u);
    EXPECT_FALSE(libFtdiLink_.Failed()) << "a short count is no failure of the driver";
}

TEST_F(LibFtdiLink, ADeviceNotFoundIsLookedForUnderEveryUsualProductId)
{
    Options().refuseOpen = true;
    EXPECT_FALSE(libFtdiLink_.Open());
    EXPECT_EQ(Counters().calls,
              (Strings{
                  "ftdi_new",
                  "ftdi_usb_open_desc(0403,6001,USB ZUN-Programmer [v.1.0])",
                  "ftdi_usb_open_desc(0403,6010,USB ZUN-Programmer [v.1.0])",
                  "ftdi_usb_open_desc(0403,6011,USB ZUN-Programmer [v.1.0])",
                  "ftdi_usb_open_desc(0403,6014,USB ZUN-Programmer [v.1.0])",
                  "ftdi_usb_open_desc(0403,6015,USB ZUN-Programmer [v.1.0])",
                  "ftdi_free",
              }));
    EXPECT_EQ(std::string(libFtdiLink_.OpenError()),
              "no USB device \"USB ZUN-Programmer [v.1.0]\" (libftdi1: device not found)");
    EXPECT_TRUE(NothingOfTheUsbLinkLeft());
}

TEST_F(LibFtdiLink, PermissionDeniedNamesTheUdevRule)
{
    Options().permissionDenied = true;
    EXPECT_FALSE(libFtdiLink_.Open());
    const std::string reason = libFtdiLink_.OpenError();
    EXPECT_NE(reason.find("permission denied on the USB device 0403:6001"), std::string::npos) << reason;
    EXPECT_NE(reason.find("SUBSYSTEM==\"usb\", ATTR{idVendor}==\"0403\", MODE=\"0660\", GROUP=\"plugdev\""),
              std::string::npos)
        << reason;
    EXPECT_TRUE(NothingOfTheUsbLinkLeft());
}

// ---- The choice, made at each opening ----------------------------------------------------------

struct ChoiceCase {
    const char* name;
    const char* driverLibrary;
    const char* libFtdiLibrary;
    std::uint8_t result;
    Strings reported;  // parts of the driver's name, or of the link error when none loaded
};
void PrintTo(const ChoiceCase& row, std::ostream* os)
{
    *os << row.name;
}

const ChoiceCase kChoices[] = {
    {"VendorPresent", kFakeDriverPath, kFakeLibFtdiPath, ResultOk, {"D2XX (", kFakeDriverPath}},
    {"VendorAbsent", kMissingDriverPath, kFakeLibFtdiPath, ResultOk, {"libftdi1 (", kFakeLibFtdiPath}},
    {"NeitherPresent",
     kMissingDriverPath,
     kMissingLibFtdiPath,
     ResultPortError,
     {"no USB driver library", kMissingDriverPath, kMissingLibFtdiPath, test::MissingLibraryReason()}},
};

class UsbDriverChoice : public ::testing::TestWithParam<ChoiceCase> {
protected:
    UsbDriverChoice()
    {
        box_.Attach(prog_, "USB");
        FakeDriver().Reset(&box_.model, &box_.clock);
    }
    ~UsbDriverChoice() override { FakeDriver().Reset(nullptr); }

    SimProgrammer box_;
    TMemProg prog_{nullptr};
};

TEST_P(UsbDriverChoice, TakesTheVendorsLibraryWhenItLoadsOtherwiseLibFtdi)
{
    const ChoiceCase& row = GetParam();
    prog_.SetUsbDriverRoutes(Routes(row.driverLibrary, row.libFtdiLibrary));
    prog_.Image() = PatternImage(64, 7);
    EXPECT_EQ(prog_.ProgramMemory(), row.result) << prog_.LinkError();
    const std::string& reported = row.result == ResultOk ? prog_.UsbDriverName() : prog_.LinkError();
    for (const std::string& part : row.reported)
        EXPECT_NE(reported.find(part), std::string::npos) << reported;
    if (row.result != ResultOk) {
        EXPECT_TRUE(prog_.UsbDriverName().empty());
    }
    EXPECT_TRUE(NothingOfTheUsbLinkLeft());

    // The choice is made again at the next opening.
    prog_.SetUsbDriverRoutes(Routes(kFakeDriverPath, row.libFtdiLibrary));
    EXPECT_EQ(prog_.ProgramMemory(), ResultOk);
    EXPECT_EQ(prog_.UsbDriverName(), std::string("D2XX (") + kFakeDriverPath + ")");
}

INSTANTIATE_TEST_SUITE_P(Libraries, UsbDriverChoice, ::testing::ValuesIn(kChoices), RowName());

}  // namespace
}  // namespace zun::test
