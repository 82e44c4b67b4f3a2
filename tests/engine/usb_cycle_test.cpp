// Whole programming cycles over the USB link, on both of its routes: the engine loads the fake
// driver library (the vendor's, or libftdi1 when the vendor's is missing) by file name, exactly as
// it loads the real one, and the fake runs the pins against the 24C16 model.

#include "disconnect_sweep.h"
#include "sim_programmer.h"
#include "usb_link_fixture.h"
#include "usb_routes.h"
#include "usb_test_support.h"
#include "zun/engine/memprog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace zun::test {
namespace {

using sim::Eeprom24C16Model;
using Lengths = std::vector<std::uint32_t>;

// Zero is not the erased value 0xFF, so a padding byte that the cycle failed to write shows up in
// the comparison instead of looking correct by chance.
constexpr std::uint8_t kFormerContents = 0x00;  // what the memory held before the cycle

// Each test gets a fresh simulated box and a programmer set to the port "USB" on the vendor's
// route; a test that needs the other route calls UseRoute before its cycle. The driver's counters
// run on from the constructor's Reset, so a test that runs two cycles sees the batches of both.
class UsbCycle : public ::testing::Test {
protected:
    UsbCycle()
    {
        box_.Attach(prog_, "USB");
        UseRoute(kVendorRoute);
        FakeDriver().Reset(&box_.model, &box_.clock);
        std::fill(box_.model.Memory().begin(), box_.model.Memory().end(), kFormerContents);
    }
    // The fake driver outlives the fixture and was given pointers to the model and clock in box_.
    // The destructor's body runs before the members are destroyed, so the fake lets go of them in
    // time.
    ~UsbCycle() override { FakeDriver().Reset(nullptr); }

    // Sets the programmer and route_ together: WriteLengths() interprets the recorded traffic by
    // route_, so changing the routes on prog_ alone would leave the counts read for the wrong
    // library. Only the address is kept, so the route has to outlive the test, as the named routes
    // and the test parameters do.
    void UseRoute(const UsbRoute& route)
    {
        route_ = &route;
        // The qualification is needed because this member hides the free function of the same
        // name.
        test::UseRoute(prog_, route);
    }

    // Checks both sides: the programmer's own view of its link, and what the link would leave
    // behind outside it, such as a loaded library.
    void ExpectNothingOpenOrLoaded(const std::string& context = "")
    {
        EXPECT_FALSE(prog_.LinkOpen()) << context;
        EXPECT_TRUE(NothingOfTheUsbLinkLeft()) << context;
    }

    std::vector<std::uint8_t> Memory() const
    {
        return {box_.model.Memory().begin(), box_.model.Memory().end()};
    }
    // The link's batches, as the chip took them.
    Lengths WriteLengths() const { return Batches(*route_); }
    // Counts the batches of exactly this many states, which tells the kinds of exchange apart by
    // their length alone.
    std::size_t Exchanges(std::uint32_t length) const
    {
        const Lengths all = WriteLengths();
        return static_cast<std::size_t>(std::count(all.begin(), all.end(), length));
    }
    // Returns the last 'count' batches, oldest first. With fewer recorded, it returns them all:
    // asking for 3 when 1 was sent gives that 1, so the caller's comparison fails cleanly instead
    // of the iterator running before the beginning.
    Lengths Tail(std::size_t count) const
    {
        const Lengths all = WriteLengths();
        return {all.end() - static_cast<std::ptrdiff_t>(std::min(count, all.size())), all.end()};
    }

    const UsbRoute* route_ = nullptr;
    // Members are destroyed in reverse order, so prog_ goes first, while the box it is attached to
    // and the progress object whose address it took still exist.
    SimProgrammer box_;
    RecordingProgress progress_;
    TMemProg prog_{&progress_};
};

// ---- Result 0 -------------------------------------------------------------------------------

class UsbFullCycle : public UsbCycle,
                     public ::testing::WithParamInterface<std::tuple<UsbRoute, std::size_t>> {};

// The number of page writes does not depend on the image's length: 2048 bytes in pages of 16 make
// 128 pages, and even an empty image has them all written.
TEST_P(UsbFullCycle, WritesTheImagePaddedWithErasedBytes)
{
    UseRoute(std::get<0>(GetParam()));
    prog_.Image() = PatternImage(std::get<1>(GetParam()), 3);
    ASSERT_EQ(prog_.ProgramMemory(), ResultOk) << prog_.LinkError();
    EXPECT_EQ(Memory(), ExpectedMemory(prog_.Image()));
    EXPECT_EQ(box_.model.PageWrites(), 128u);
    ExpectNothingOpenOrLoaded();

    // Every page: an address batch of 78 states, a data batch of 596, then polling attempts of 45.
    // The verify pass: the dummy write of 78, the read select of 41, 127 open pages of 592 and the
    // last page with its stop, 596. The rest are single states and conditions of the bus recovery.
    EXPECT_EQ(Exchanges(78), 128u + 1);
    // A byte takes 37 states and a start or a stop 4. So 78 is a start and two bytes, 41 a start
    // and one byte, 45 a start, a byte and a stop, 592 sixteen bytes, and 596 the same with a
    // stop. The data batches and the last page of the verify read share the length 596, hence the
    // extra one.
    EXPECT_EQ(Exchanges(596), 128u + 1);
    EXPECT_EQ(Exchanges(41), 1u);
    EXPECT_EQ(Exchanges(592), 127u);
    // Only a lower bound: each page needs at least one polling attempt, and how many more depends
    // on the simulated time of the exchanges against the chip's write time.
    EXPECT_GE(Exchanges(45), 128u);
    // A closed list, so a page split into smaller batches fails here even if the other counts
    // hold. A stop sent as a batch of its own, 4 states, is not in it either.
    const std::set<std::uint32_t> batchLengths = {1, 78, 596, 45, 41, 592};
    for (const std::uint32_t length : WriteLengths())
        EXPECT_EQ(batchLengths.count(length), 1u);
}

// The lengths cover no image at all, part of one page, a length that ends inside a page (100 = 6 x
// 16 + 4), exactly the chip's size, and 3000, whose last 952 bytes have no place in the memory.
INSTANTIATE_TEST_SUITE_P(ImageLengths, UsbFullCycle,
                         ::testing::Combine(::testing::ValuesIn(kUsbRoutes),
                                            ::testing::Values<std::size_t>(0, 6, 100, 2048, 3000)),
                         [](const ::testing::TestParamInfo<std::tuple<UsbRoute, std::size_t>>& instance) {
                             // Test names have to be unique and made of letters, digits and
                             // underscores, so the route's name and the length are joined with an
                             // underscore.
                             return std::string(std::get<0>(instance.param).name) + "_"
                                 + std::to_string(std::get<1>(instance.param));
                         });

// ---- Result 1 -------------------------------------------------------------------------------

struct OpenFailureCase {
    const char* name;
    const char* library;
    const char* libFtdiLibrary;
    // Applied to the fake's options before the failing cycle; the rows whose cause lies in the
    // library paths leave the options alone.
    std::function<void(fake_ftdi::Options&)> arrange;
    const char* reasonMentions;
    const UsbRoute* then;  // the route of the next cycle, once the cause is gone
};
// GoogleTest finds this overload through the argument's namespace and prints the row's name in
// place of a dump of its bytes.
void PrintTo(const OpenFailureCase& row, std::ostream* os)
{
    *os << row.name;
}

// The rows aimed at libftdi1 give a missing path for the vendor's library, because that library is
// taken whenever it loads and libftdi1 would never be reached.
const OpenFailureCase kOpenFailures[] = {
    {"NeitherLibraryLoads", kMissingDriverPath, kMissingLibFtdiPath, [](fake_ftdi::Options&) {},
     "no USB driver library", &kVendorRoute},
    // The vendor's library loads, so it is the choice, even though it is unusable.
    {"VendorLibraryLacksOneFunction", kIncompleteFakeDriverPath, kFakeLibFtdiPath, [](fake_ftdi::Options&) {},
     "FT_SetUSBParameters", &kVendorRoute},
    {"NoDeviceOfTheDescription", kFakeDriverPath, kFakeLibFtdiPath,
     [](fake_ftdi::Options& options) { options.refuseOpen = true; }, "USB ZUN-Programmer [v.1.0]",
     &kVendorRoute},
    {"LibFtdiNoDeviceOfTheDescription", kMissingDriverPath, kFakeLibFtdiPath,
     [](fake_ftdi::Options& options) { options.refuseOpen = true; },
     "no USB device \"USB ZUN-Programmer [v.1.0]\"", &kLibFtdiRoute},
    {"LibFtdiPermissionDenied", kMissingDriverPath, kFakeLibFtdiPath,
     [](fake_ftdi::Options& options) { options.permissionDenied = true; },
     "permission denied on the USB device 0403:6001", &kLibFtdiRoute},
    {"LibFtdiDeviceHeldByAnotherProgram", kMissingDriverPath, kFakeLibFtdiPath,
     [](fake_ftdi::Options& options) { options.heldByAnotherProgram = true; },
     "\"USB ZUN-Programmer [v.1.0]\" is held by another program", &kLibFtdiRoute},
};

class UsbCycleOpenFailure : public UsbCycle, public ::testing::WithParamInterface<OpenFailureCase> {};

TEST_P(UsbCycleOpenFailure, GivesResult1WithNothingLeftAndTheNextCycleStartsAtOnce)
{
    const OpenFailureCase& row = GetParam();
    // The routes go straight to prog_ here, as a row may pair paths that no named route has.
    // route_ still means the vendor's route, so the check below reads the raw counters rather than
    // WriteLengths().
    prog_.SetUsbDriverRoutes(Routes(row.library, row.libFtdiLibrary));
    row.arrange(FakeDriver().options);
    prog_.Image() = PatternImage(100);

    EXPECT_EQ(prog_.ProgramMemory(), ResultPortError);
    EXPECT_NE(prog_.LinkError().find(row.reasonMentions), std::string::npos) << prog_.LinkError();
    // The failure has to come before any bus traffic: the chip saw no clock pulse and the driver
    // was handed no batch.
    EXPECT_EQ(box_.model.HostClockPulses(), 0u);
    EXPECT_TRUE(FakeDriver().counters.writeLengths.empty());
    ExpectNothingOpenOrLoaded();

    UseRoute(*row.then);
    // Only the options return to their defaults; the model stays connected to the fake, so the
    // second cycle works on the same chip with the same programmer.
    FakeDriver().options = fake_ftdi::Options{};
    EXPECT_EQ(prog_.ProgramMemory(), ResultOk);
    EXPECT_EQ(Memory(), ExpectedMemory(prog_.Image()));
    ExpectNothingOpenOrLoaded();
}

INSTANTIATE_TEST_SUITE_P(Causes, UsbCycleOpenFailure, ::testing::ValuesIn(kOpenFailures), RowName());

// The port name is compared with its case: "usb" goes to the serial opener, whose null result
// gives the port error, and the empty call list proves that the USB driver was not even tried.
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
    // Null where the cycle ends before any page is sent; the test then skips the memory check.
    std::function<void(const std::vector<std::uint8_t>& memory, const std::vector<std::uint8_t>& image)>
        checkMemory;
};
void PrintTo(const FaultCase& row, std::ostream* os)
{
    *os << row.name;
}

// Compares the pages from fromPage up to but not including toPage: 0 and 2 cover addresses 0 to
// 31. Both vectors must reach toPage x 16 bytes. The assertion stops at the first difference, but
// it leaves only this helper, so the caller's later checks still run.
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
         // Address 0x25 is 37, byte 5 of page 2 (addresses 32 to 47). Pages 0 and 1 were complete
         // before it and pages 3 onwards were never begun; page 2 itself is left out of both
         // ranges, so nothing is claimed about its contents.
         ExpectPages(memory, ExpectedMemory(image), 0, 2, "written before the refusal");
         ExpectPages(memory, std::vector<std::uint8_t>(2048, kFormerContents), 3, 128, "untouched");
     }},
    // A middle page differs: the open read is ended with one byte not acknowledged and a stop.
    {"MiddlePageDiffers",
     [](Eeprom24C16Model& m) { m.SetWriteProtectedPage(60); },
     ResultMemoryError,
     {592, 37, 4},
     [](const auto& memory, const auto& image) {
         // The refused write goes unnoticed until the verify read, so the pages after 60 are
         // written as well. Page 60, addresses 960 to 975, keeps its former zeros and is left out
         // of the comparison.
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

class UsbCycleFault : public UsbCycle,
                      public ::testing::WithParamInterface<std::tuple<UsbRoute, FaultCase>> {};

TEST_P(UsbCycleFault, EndsWithItsResultAndClosesTheLink)
{
    UseRoute(std::get<0>(GetParam()));
    const FaultCase& c = std::get<1>(GetParam());
    prog_.Image() = PatternImage(2048, 5);
    c.arrange(box_.model);
    EXPECT_EQ(prog_.ProgramMemory(), c.result);
    // Only the end of the traffic is compared, since the number of batches before it varies with
    // the route, the fault and the polling.
    EXPECT_EQ(Tail(c.lastExchanges.size()), c.lastExchanges);
    if (c.checkMemory)
        c.checkMemory(Memory(), prog_.Image());
    if (c.result == ResultInitError) {
        // These totals count from the model's creation, so they have to be checked before the
        // second cycle below adds its own pulses and conditions.
        EXPECT_EQ(box_.model.HostClockPulses(), 9u);
        EXPECT_EQ(box_.model.Starts(), 0u);
        EXPECT_EQ(box_.model.Stops(), 0u);
    }
    ExpectNothingOpenOrLoaded();

    // The same programmer and chip run again without the fault. This time the whole memory is
    // compared, including the page that the fault case left out.
    box_.model.ClearFaults();
    EXPECT_EQ(prog_.ProgramMemory(), ResultOk) << "the next cycle can start at once";
    EXPECT_EQ(Memory(), ExpectedMemory(prog_.Image()));
}

INSTANTIATE_TEST_SUITE_P(Faults, UsbCycleFault,
                         ::testing::Combine(::testing::ValuesIn(kUsbRoutes),
                                            ::testing::ValuesIn(kFaultCases)),
                         RouteAndRowName());

TEST_F(UsbCycle, PortChangeDuringACycleDoesNotSwitchTheLink)
{
    int serialOpens = 0;
    // Opening a serial port would be seen twice over: the counter rises, and the null result would
    // make the cycle fail.
    prog_.SetSerialPortOpener([&serialOpens](const std::string&, std::string&) {
        ++serialOpens;
        return std::unique_ptr<SerialLines>();
    });
    // The hook renames the port while the cycle is running. The cycle has to finish on the link it
    // opened with, and the new name may matter only to a later one.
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
        // The third call of the hook throws, in the middle of the cycle. The exception must not
        // leave ProgramMemory: it becomes a result code, and the link is closed on the way out.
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

SweepLink UsbSweepLink(const UsbRoute& route)
{
    SweepLink usb;
    // The route is captured by reference, so it has to outlive the returned object; the callers
    // pass the test's parameter, which does.
    usb.attach = [&route](SimProgrammer& box, TMemProg& prog) {
        box.Attach(prog, "USB");
        UseRoute(prog, route);
        // Each attached box becomes the one the fake drives, with fresh counters, so one run's
        // disconnect cannot leak into the next.
        FakeDriver().Reset(&box.model, &box.clock);
    };
    usb.nothingOpen = [](const SimProgrammer&, const TMemProg& prog) {
        if (prog.LinkOpen())
            return ::testing::AssertionFailure() << "the link is left open";
        return NothingOfTheUsbLinkLeft();
    };
    // After the verify read's last exchange only the bit-mode reset and the close remain.
    usb.operationsAfterLastSample = 2;
    return usb;
}

class UsbDisconnectSweep : public ::testing::TestWithParam<UsbRoute> {
protected:
    // The attach callback leaves the fake pointing at the last box it was given, so it is released
    // here.
    ~UsbDisconnectSweep() override { FakeDriver().Reset(nullptr); }
};

// A USB cycle is some 3100 driver calls, three per exchange: every stretch is swept whole.
TEST_P(UsbDisconnectSweep, EveryPointOfTheCycleEndsInAFailureCodeWithNothingLeft)
{
    SweepDisconnects(UsbSweepLink(GetParam()), PatternImage(2048, 9), 1000, 140);
}

TEST_P(UsbDisconnectSweep, AShortImageIsProvenOnlyWhenItsPaddingWasReadBack)
{
    // The image ends 4 bytes into page 6, and the other 1948 bytes of the chip are padding. A
    // disconnect after the image's own bytes have been verified but before the padding has been
    // read must still count as a failure.
    SweepDisconnects(UsbSweepLink(GetParam()), PatternImage(100, 9), 1000, 60);
}

TEST_P(UsbDisconnectSweep, ABackupIsKeptOnlyWhenEveryByteWasRead)
{
    SweepBackupReads(UsbSweepLink(GetParam()), PatternImage(2048, 6), 1000, 60);
}

INSTANTIATE_TEST_SUITE_P(Routes, UsbDisconnectSweep, ::testing::ValuesIn(kUsbRoutes), RouteName());

TEST_F(UsbCycle, DisconnectWhileClosingKeepsTheResultAndReleasesEverything)
{
    prog_.Image() = PatternImage(300);
    ASSERT_EQ(prog_.ProgramMemory(), ResultOk);
    // The count of a complete cycle, taken as a measure for the second run, which has the same
    // route and image and therefore the same sequence of operations.
    const std::uint64_t cycleOperations = box_.model.Operations();

    SimProgrammer box;
    // A new box starts its count of operations from zero, which the disconnect point below relies
    // on; the fake has to be moved over to it first.
    FakeDriver().Reset(&box.model, &box.clock);
    TMemProg prog(nullptr);
    box.Attach(prog, "USB");
    prog.SetUsbDriverRoutes(Routes(kFakeDriverPath, ftdi::DefaultLibFtdiLibraryName()));
    prog.Image() = prog_.Image();
    // If the cycle took 3100 operations, the disconnect would come after 3098: the last sample of
    // the verify read has arrived, so the memory is proven and the result stays ResultOk.
    box.model.SetDisconnectAfter(cycleOperations - 2);  // FT_SetBitMode and FT_Close both fail
    EXPECT_EQ(prog.ProgramMemory(), ResultOk);
    EXPECT_EQ(FakeDriver().counters.calls.back(), "FT_Close");
    // The handle has to be given up although the closing call itself reported a failure.
    EXPECT_EQ(FakeDriver().counters.openHandles, 0);
    EXPECT_FALSE(prog.LinkOpen());
    EXPECT_FALSE(LibraryLoaded(kFakeDriverPath));
}

}  // namespace
}  // namespace zun::test
