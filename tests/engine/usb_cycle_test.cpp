// Whole programming cycles over the USB link: the engine loads the fake driver library by file
// name, exactly as it loads the vendor's, and the fake runs the pins against the 24C16 model.

#include "disconnect_sweep.h"
#include "sim_programmer.h"
#include "system_texts.h"
#include "usb_link_fixture.h"
#include "usb_test_support.h"
#include "zun/engine/memprog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace zun::test {
namespace {

using sim::Eeprom24C16Model;
using Lengths = std::vector<std::uint32_t>;

constexpr std::uint8_t kFormerContents = 0x00;  // what the memory held before the cycle

class UsbCycle : public ::testing::Test {
protected:
    UsbCycle()
    {
        box_.Attach(prog_, "USB");
        prog_.SetDriverLibraryName(kFakeDriverPath);
        FakeDriver().Reset(&box_.model);
        box_.model.Memory().fill(kFormerContents);
    }
    ~UsbCycle() override { FakeDriver().Reset(nullptr); }

    void ExpectNothingOpenOrLoaded(const std::string& context = "")
    {
        EXPECT_FALSE(prog_.LinkOpen()) << context;
        EXPECT_EQ(FakeDriver().counters.openHandles, 0) << context;
        EXPECT_FALSE(LibraryLoaded(kFakeDriverPath)) << context;
        EXPECT_FALSE(LibraryLoaded(kIncompleteFakeDriverPath)) << context;
    }

    std::vector<std::uint8_t> Memory() const
    {
        return {box_.model.Memory().begin(), box_.model.Memory().end()};
    }
    const Lengths& WriteLengths() const { return FakeDriver().counters.writeLengths; }
    std::size_t Exchanges(std::uint32_t length) const
    {
        return static_cast<std::size_t>(std::count(WriteLengths().begin(), WriteLengths().end(), length));
    }
    Lengths Tail(std::size_t count) const
    {
        const Lengths& all = WriteLengths();
        return {all.end() - static_cast<std::ptrdiff_t>(std::min(count, all.size())), all.end()};
    }

    SimProgrammer box_;
    RecordingProgress progress_;
    TMemProg prog_{&progress_};
};

// ---- Result 0 -------------------------------------------------------------------------------

class UsbFullCycle : public UsbCycle, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(UsbFullCycle, WritesTheImagePaddedWithErasedBytes)
{
    prog_.Image() = PatternImage(GetParam(), 3);
    ASSERT_EQ(prog_.ProgramMemory(), ResultOk) << prog_.LinkError();
    EXPECT_EQ(Memory(), ExpectedMemory(prog_.Image()));
    EXPECT_EQ(box_.model.PageWrites(), 128u);
    ExpectNothingOpenOrLoaded();

    // Every page: an address batch of 78 states, a data batch of 596, then polling attempts of 45.
    // The verify pass: the dummy write of 78, the read select of 41, 127 open pages of 592 and the
    // last page with its stop, 596. The rest are single states and conditions of the bus recovery.
    EXPECT_EQ(Exchanges(78), 128u + 1);
    EXPECT_EQ(Exchanges(596), 128u + 1);
    EXPECT_EQ(Exchanges(41), 1u);
    EXPECT_EQ(Exchanges(592), 127u);
    EXPECT_GE(Exchanges(45), 128u);
    const std::set<std::uint32_t> batchLengths = {1, 78, 596, 45, 41, 592};
    for (const std::uint32_t length : WriteLengths())
        EXPECT_EQ(batchLengths.count(length), 1u);
}

INSTANTIATE_TEST_SUITE_P(ImageLengths, UsbFullCycle, ::testing::Values(0, 6, 100, 2048, 3000));

// ---- Result 1 -------------------------------------------------------------------------------

struct OpenFailureCase {
    const char* name;
    const char* library;
    bool deviceAttached;
    std::string reasonMentions;
};
void PrintTo(const OpenFailureCase& row, std::ostream* os)
{
    *os << row.name;
}

const OpenFailureCase kOpenFailures[] = {
    {"LibraryMissing", "/nonexistent/libftd2xx.so", true, test::MissingLibraryReason()},
    {"LibraryLacksOneFunction", kIncompleteFakeDriverPath, true, "FT_SetUSBParameters"},
    {"NoDeviceOfTheDescription", kFakeDriverPath, false, "USB ZUN-Programmer [v.1.0]"},
};

class UsbCycleOpenFailure : public UsbCycle, public ::testing::WithParamInterface<OpenFailureCase> {};

TEST_P(UsbCycleOpenFailure, GivesResult1WithNothingLeftAndTheNextCycleStartsAtOnce)
{
    prog_.SetDriverLibraryName(GetParam().library);
    FakeDriver().options.refuseOpen = !GetParam().deviceAttached;
    prog_.Image() = PatternImage(100);

    EXPECT_EQ(prog_.ProgramMemory(), ResultPortError);
    EXPECT_NE(prog_.LinkError().find(GetParam().reasonMentions), std::string::npos) << prog_.LinkError();
    EXPECT_EQ(box_.model.HostClockPulses(), 0u);
    EXPECT_TRUE(WriteLengths().empty());
    ExpectNothingOpenOrLoaded();

    prog_.SetDriverLibraryName(kFakeDriverPath);
    FakeDriver().options.refuseOpen = false;
    EXPECT_EQ(prog_.ProgramMemory(), ResultOk);
    EXPECT_EQ(Memory(), ExpectedMemory(prog_.Image()));
    ExpectNothingOpenOrLoaded();
}

INSTANTIATE_TEST_SUITE_P(Causes, UsbCycleOpenFailure, ::testing::ValuesIn(kOpenFailures), RowName());

TEST_F(UsbCycle, LowerCaseUsbIsASerialPortName)
{
    prog_.SetPortName("usb");
    prog_.SetSerialPortOpener([](const std::string& name, std::string& error) {
        error = name + ": no such device";
        return std::unique_ptr<SerialLines>();
    });
    EXPECT_EQ(prog_.ProgramMemory(), ResultPortError);
    EXPECT_TRUE(FakeDriver().counters.calls.empty());
    ExpectNothingOpenOrLoaded();
}

// ---- Results 2 and 3 ------------------------------------------------------------------------

struct FaultCase {
    const char* name;
    std::function<void(Eeprom24C16Model&)> arrange;
    std::uint8_t result;
    Lengths lastExchanges;  // how the cycle ended on the wire
    std::function<void(const std::vector<std::uint8_t>& memory, const std::vector<std::uint8_t>& image)>
        checkMemory;
};
void PrintTo(const FaultCase& row, std::ostream* os)
{
    *os << row.name;
}

void ExpectPages(const std::vector<std::uint8_t>& memory, const std::vector<std::uint8_t>& expected,
                 std::size_t fromPage, std::size_t toPage, const char* what)
{
    for (std::size_t a = fromPage * 16; a < toPage * 16; ++a) {
        ASSERT_EQ(memory[a], expected[a]) << what << " at address " << a;
    }
}

const FaultCase kFaultCases[] = {
    // Nine clock pulses on a bus held low, then nothing: no start, no stop.
    {"Unpowered",
     [](Eeprom24C16Model& m) { m.SetFault(Eeprom24C16Model::Fault::Unpowered); },
     ResultInitError,
     {1, 1, 1},
     nullptr},
    {"DataStuckLow",
     [](Eeprom24C16Model& m) { m.SetFault(Eeprom24C16Model::Fault::DataStuckLow); },
     ResultInitError,
     {1, 1, 1},
     nullptr},
    // The first page's address batch goes unanswered and a stop condition ends it.
    {"NobodyAnswers",
     [](Eeprom24C16Model& m) { m.SetFault(Eeprom24C16Model::Fault::Absent); },
     ResultMemoryError,
     {78, 4},
     [](const auto& memory, const auto&) {
         ExpectPages(memory, std::vector<std::uint8_t>(2048, kFormerContents), 0, 128, "untouched");
     }},
    // The page batch carries its own stop condition: nothing follows it.
    {"DataByteRefusedMidPage",
     [](Eeprom24C16Model& m) { m.SetRefusedAddress(0x25); },
     ResultMemoryError,
     {78, 596},
     [](const auto& memory, const auto& image) {
         ExpectPages(memory, ExpectedMemory(image), 0, 2, "written before the refusal");
         ExpectPages(memory, std::vector<std::uint8_t>(2048, kFormerContents), 3, 128, "untouched");
     }},
    // A middle page differs: the open read is ended with one byte not acknowledged and a stop.
    {"MiddlePageDiffers",
     [](Eeprom24C16Model& m) { m.SetWriteProtectedPage(60); },
     ResultMemoryError,
     {592, 37, 4},
     [](const auto& memory, const auto& image) {
         ExpectPages(memory, ExpectedMemory(image), 0, 60, "written");
         ExpectPages(memory, ExpectedMemory(image), 61, 128, "written");
     }},
    // The last page differs: its batch already ended the read.
    {"LastPageDiffers",
     [](Eeprom24C16Model& m) { m.SetWriteProtectedPage(127); },
     ResultMemoryError,
     {592, 596},
     [](const auto& memory, const auto& image) {
         ExpectPages(memory, ExpectedMemory(image), 0, 127, "written");
     }},
};

class UsbCycleFault : public UsbCycle, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(UsbCycleFault, EndsWithItsResultAndClosesTheLink)
{
    const FaultCase& c = GetParam();
    prog_.Image() = PatternImage(2048, 5);
    c.arrange(box_.model);
    EXPECT_EQ(prog_.ProgramMemory(), c.result);
    EXPECT_EQ(Tail(c.lastExchanges.size()), c.lastExchanges);
    if (c.checkMemory)
        c.checkMemory(Memory(), prog_.Image());
    if (c.result == ResultInitError) {
        EXPECT_EQ(box_.model.HostClockPulses(), 9u);
        EXPECT_EQ(box_.model.Starts(), 0u);
        EXPECT_EQ(box_.model.Stops(), 0u);
    }
    ExpectNothingOpenOrLoaded();

    box_.model.ClearFaults();
    EXPECT_EQ(prog_.ProgramMemory(), ResultOk) << "the next cycle can start at once";
    EXPECT_EQ(Memory(), ExpectedMemory(prog_.Image()));
}

INSTANTIATE_TEST_SUITE_P(Faults, UsbCycleFault, ::testing::ValuesIn(kFaultCases), RowName());

TEST_F(UsbCycle, PortChangeDuringACycleDoesNotSwitchTheLink)
{
    int serialOpens = 0;
    prog_.SetSerialPortOpener([&serialOpens](const std::string&, std::string&) {
        ++serialOpens;
        return std::unique_ptr<SerialLines>();
    });
    progress_.onPendingMessages = [this] { prog_.SetPortName("COM1"); };
    prog_.Image() = PatternImage(2048, 6);
    EXPECT_EQ(prog_.ProgramMemory(), ResultOk);
    EXPECT_EQ(Memory(), ExpectedMemory(prog_.Image()));
    EXPECT_EQ(serialOpens, 0);
    ExpectNothingOpenOrLoaded();
}

TEST_F(UsbCycle, ExceptionFromTheHostEndsTheCycleWithNothingLeft)
{
    int pages = 0;
    progress_.onPendingMessages = [&pages] {
        if (++pages == 3)
            throw std::runtime_error("window gone");
    };
    prog_.Image() = PatternImage(2048, 4);
    EXPECT_EQ(prog_.ProgramMemory(), ResultMemoryError);
    EXPECT_EQ(FakeDriver().counters.calls.back(), "FT_Close");
    ExpectNothingOpenOrLoaded();
    progress_.onPendingMessages = nullptr;
    EXPECT_EQ(prog_.ProgramMemory(), ResultOk);
    EXPECT_EQ(Memory(), ExpectedMemory(prog_.Image()));
}

// ---- Disconnect at any point ----------------------------------------------------------------

SweepLink UsbSweepLink()
{
    SweepLink usb;
    usb.attach = [](SimProgrammer& box, TMemProg& prog) {
        box.Attach(prog, "USB");
        prog.SetDriverLibraryName(kFakeDriverPath);
        FakeDriver().Reset(&box.model);
    };
    usb.nothingOpen = [](const SimProgrammer&, const TMemProg& prog) {
        if (prog.LinkOpen() || FakeDriver().counters.openHandles != 0 || LibraryLoaded(kFakeDriverPath)) {
            return ::testing::AssertionFailure() << "the device or the driver library is left";
        }
        return ::testing::AssertionSuccess();
    };
    // After the verify read's last exchange only the bit-mode reset and the close remain.
    usb.operationsAfterLastSample = 2;
    return usb;
}

// A USB cycle is some 3100 driver calls, three per exchange: every stretch is swept whole.
TEST(UsbDisconnectSweep, EveryPointOfTheCycleEndsInAFailureCodeWithNothingLeft)
{
    SweepDisconnects(UsbSweepLink(), PatternImage(2048, 9), 1000, 140);
    FakeDriver().Reset(nullptr);
}

TEST(UsbDisconnectSweep, AShortImageIsProvenOnlyWhenItsPaddingWasReadBack)
{
    SweepDisconnects(UsbSweepLink(), PatternImage(100, 9), 1000, 60);
    FakeDriver().Reset(nullptr);
}

TEST(UsbDisconnectSweep, ABackupIsKeptOnlyWhenEveryByteWasRead)
{
    SweepBackupReads(UsbSweepLink(), PatternImage(2048, 6), 1000, 60);
    FakeDriver().Reset(nullptr);
}

TEST_F(UsbCycle, DisconnectWhileClosingKeepsTheResultAndReleasesEverything)
{
    prog_.Image() = PatternImage(300);
    ASSERT_EQ(prog_.ProgramMemory(), ResultOk);
    const std::uint64_t cycleOperations = box_.model.Operations();

    SimProgrammer box;
    FakeDriver().Reset(&box.model);
    TMemProg prog(nullptr);
    box.Attach(prog, "USB");
    prog.SetDriverLibraryName(kFakeDriverPath);
    prog.Image() = prog_.Image();
    box.model.SetDisconnectAfter(cycleOperations - 2);  // FT_SetBitMode and FT_Close both fail
    EXPECT_EQ(prog.ProgramMemory(), ResultOk);
    EXPECT_EQ(FakeDriver().counters.calls.back(), "FT_Close");
    EXPECT_EQ(FakeDriver().counters.openHandles, 0);
    EXPECT_FALSE(prog.LinkOpen());
    EXPECT_FALSE(LibraryLoaded(kFakeDriverPath));
}

}  // namespace
}  // namespace zun::test
