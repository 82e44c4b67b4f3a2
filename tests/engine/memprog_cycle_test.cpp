/*
 * Runs whole programming and reading cycles of TMemProg against a simulated 24C16 and checks the
 * memory, the progress reports, the result codes and the closing of the link. Before each test the
 * fixture attaches the simulator to the engine, so that opening a port leads to the model. The
 * recording progress host is also the way into a running cycle: its callback lets a test change
 * the port, start a second cycle or throw between pages.
 */
#include "sim_programmer.h"
#include "zun/engine/memprog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace zun {
namespace {

using test::ExpectedMemory;
using test::PatternImage;

class ProgrammingCycle : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim.Attach(prog);
        // Not the erased state, so that the padding with 0xFF has to be written to show.
        std::fill(sim.model.Memory().begin(), sim.model.Memory().end(), 0x5A);
    }

    // A copy as a plain vector, to compare directly with the expected bytes.
    std::vector<std::uint8_t> Memory() const
    {
        return {sim.model.Memory().begin(), sim.model.Memory().end()};
    }

    test::SimProgrammer sim;
    test::RecordingProgress progress;
    // Declared last because it takes the address of progress; it is also destroyed first, while
    // sim and progress still exist.
    TMemProg prog{&progress};
};

// WithParamInterface adds only the parameter, as the fixture already derives from Test;
// TestWithParam would bring in a second Test base.
class ImageLengths : public ProgrammingCycle, public ::testing::WithParamInterface<std::size_t> {};

// Every length costs 128 page writes, 2048 bytes in pages of 16: an empty image still writes 0xFF
// everywhere, and one of 3000 bytes stops at 2048.
TEST_P(ImageLengths, WritesTheImagePaddedWithErasedBytes)
{
    prog.Image() = PatternImage(GetParam(), 3);
    EXPECT_EQ(prog.ProgramMemory(), ResultOk);
    EXPECT_EQ(Memory(), ExpectedMemory(prog.Image()));
    EXPECT_EQ(sim.model.PageWrites(), 128u);
    EXPECT_FALSE(prog.LinkOpen());
    EXPECT_EQ(sim.openPorts, 0);
}

// Nothing, less than a page, an end inside a page (100 is 6 pages and 4 bytes), an exact fit and
// too long.
INSTANTIATE_TEST_SUITE_P(Lengths, ImageLengths, ::testing::Values(0, 6, 100, 2048, 3000));

// The image is longer than the memory, so cutting it to 2048 bytes in place would show.
TEST_F(ProgrammingCycle, LeavesTheImageAsItWas)
{
    prog.Image() = PatternImage(3000, 9);
    const std::vector<std::uint8_t> before = prog.Image();
    ASSERT_EQ(prog.ProgramMemory(), ResultOk);
    EXPECT_EQ(prog.Image(), before);
}

TEST_F(ProgrammingCycle, ReportsProgressPerPageOverTwiceTheSize)
{
    prog.Image() = PatternImage(2048);
    ASSERT_EQ(prog.ProgramMemory(), ResultOk);
    EXPECT_EQ(progress.ranges, std::vector<int>{4096});
    // 0 first; after each written page its end address + 1 (17 ... 2049); after each verified page
    // 2048 + its end address + 1 (2065 ... 4097): one step of a page each time.
    const std::vector<int>& positions = progress.positions;
    // The starting 0, then 128 written and 128 verified pages.
    ASSERT_EQ(positions.size(), 1u + 256u);
    EXPECT_EQ(positions.front(), 0);
    EXPECT_EQ(positions[1], 17);
    EXPECT_EQ(positions[128], 2049);
    EXPECT_EQ(positions[129], 2065);
    EXPECT_EQ(positions.back(), 4097);
    // Starts at 2 because the first step, from 0 to 17, is one wider than a page. The change from
    // writing to verifying, 2049 to 2065, is an ordinary step.
    for (std::size_t i = 2; i < positions.size(); ++i) {
        EXPECT_EQ(positions[i] - positions[i - 1], 16) << "after position " << i - 1;
    }
    EXPECT_EQ(progress.pendingMessageCalls, 256);
}

TEST_F(ProgrammingCycle, RunsWithoutAProgressHost)
{
    TMemProg bare(nullptr);
    sim.Attach(bare);
    bare.Image() = PatternImage(50);
    EXPECT_EQ(bare.ProgramMemory(), ResultOk);
    EXPECT_EQ(Memory(), ExpectedMemory(bare.Image()));
}

TEST_F(ProgrammingCycle, PortNameComesFromTheEngineOnEveryOpen)
{
    prog.SetPortName("COM3");
    ASSERT_EQ(prog.ProgramMemory(), ResultOk);
    prog.SetPortName("/dev/ttyUSB0");
    ASSERT_EQ(prog.ProgramMemory(), ResultOk);
    EXPECT_EQ(sim.openedNames, (std::vector<std::string>{"COM3", "/dev/ttyUSB0"}));
}

// The callback renames the port from the first page on, yet the cycle must finish over the link it
// opened.
TEST_F(ProgrammingCycle, PortChangeDuringACycleDoesNotSwitchTheLink)
{
    progress.onPendingMessages = [this] { prog.SetPortName("USB"); };
    prog.Image() = PatternImage(2048);
    EXPECT_EQ(prog.ProgramMemory(), ResultOk);
    EXPECT_EQ(Memory(), ExpectedMemory(prog.Image()));
}

// The inner call is turned away with a port error before it opens anything, hence the single
// opened name, and the outer cycle still succeeds.
TEST_F(ProgrammingCycle, CycleStartedFromTheHostDuringACycleIsRefused)
{
    std::vector<std::uint8_t> nested;
    progress.onPendingMessages = [this, &nested] {
        if (nested.empty())
            nested.push_back(prog.ProgramMemory());
    };
    prog.Image() = PatternImage(2048);
    EXPECT_EQ(prog.ProgramMemory(), ResultOk);
    EXPECT_EQ(nested, std::vector<std::uint8_t>{ResultPortError});
    EXPECT_EQ(sim.openedNames.size(), 1u);
}

// The third callback falls in the write pass. The exception must come back as a result code, not
// leave ProgramMemory, and the engine must accept another cycle afterwards.
TEST_F(ProgrammingCycle, ExceptionFromTheHostEndsTheCycleWithTheLinkClosed)
{
    int pages = 0;
    progress.onPendingMessages = [&pages] {
        if (++pages == 3)
            throw std::runtime_error("window gone");
    };
    prog.Image() = PatternImage(2048);
    EXPECT_EQ(prog.ProgramMemory(), ResultMemoryError);
    EXPECT_FALSE(prog.LinkOpen());
    EXPECT_EQ(sim.openPorts, 0);
    progress.onPendingMessages = nullptr;
    EXPECT_EQ(prog.ProgramMemory(), ResultOk);
}

// Even bad_alloc from the opener is turned into a result code.
TEST_F(ProgrammingCycle, ExceptionFromTheOpenerIsAPortError)
{
    prog.SetSerialPortOpener(
        [](const std::string&, std::string&) -> std::unique_ptr<SerialLines> { throw std::bad_alloc(); });
    EXPECT_EQ(prog.ProgramMemory(), ResultPortError);
    EXPECT_FALSE(prog.LinkOpen());
}

// Reading is a single pass, so the range is 2048 and the last position equals it, unlike the 4097
// that ends a programming cycle.
TEST_F(ProgrammingCycle, ReadMemoryReadsEveryByte)
{
    for (std::size_t i = 0; i < 2048; ++i) {
        sim.model.Memory()[i] = static_cast<std::uint8_t>(i * 13 + 1);
    }
    std::vector<std::uint8_t> memory;
    EXPECT_EQ(prog.ReadMemory(memory), ResultOk);
    EXPECT_EQ(memory, Memory());
    EXPECT_EQ(sim.model.PageWrites(), 0u);
    EXPECT_EQ(sim.openPorts, 0);
    EXPECT_EQ(progress.ranges, std::vector<int>{2048});
    EXPECT_EQ(progress.positions.back(), 2048);
}

struct ReadFailureCase {
    const char* name;
    sim::Eeprom24C16Model::Fault fault;
    bool disconnected;
    std::uint8_t result;
};

class ReadMemoryFailures : public ProgrammingCycle, public ::testing::WithParamInterface<ReadFailureCase> {};

// Each row fails at a different stage: opening the link, freeing the bus, addressing the memory.
TEST_P(ReadMemoryFailures, GiveTheStagesCodeAndNoData)
{
    const ReadFailureCase& c = GetParam();
    sim.model.SetFault(c.fault);
    if (c.disconnected)
        sim.model.SetDisconnectAfter(0);
    // Filled beforehand, so that a failed read has to empty it rather than leave old bytes that
    // pass for data.
    std::vector<std::uint8_t> memory(5, 1);
    EXPECT_EQ(prog.ReadMemory(memory), c.result);
    EXPECT_TRUE(memory.empty());
    EXPECT_EQ(sim.openPorts, 0);
    // The same engine must then read normally; for the NotConnected row this call has to end the
    // disconnection too.
    sim.model.ClearFaults();
    EXPECT_EQ(prog.ReadMemory(memory), ResultOk);
    EXPECT_EQ(memory.size(), 2048u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadMemoryFailures,
    ::testing::Values(
        ReadFailureCase{"NotConnected", sim::Eeprom24C16Model::Fault::None, true, ResultPortError},
        ReadFailureCase{"Unpowered", sim::Eeprom24C16Model::Fault::Unpowered, false, ResultInitError},
        ReadFailureCase{"Absent", sim::Eeprom24C16Model::Fault::Absent, false, ResultMemoryError}),
    [](const ::testing::TestParamInfo<ReadFailureCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace zun
