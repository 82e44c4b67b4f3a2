// The system calls of the POSIX serial port: every line change is one ioctl that sets or clears just
// that line, every reading one TIOCMGET, and nothing reads the line state back to write it again.

#include "modem_ioctl_fake.h"
#include "pseudo_terminal.h"
#include "sigrok_decode.h"
#include "sim_programmer.h"
#include "zun/engine/com_link.h"
#include "zun/engine/memprog.h"
#include "zun/engine/serial_lines.h"
#include "zun/engine/sim/eeprom_model.h"
#include "zun/engine/sim/simulated_clock.h"
#include "zun/engine/timing.h"

#include <gtest/gtest.h>

#include <sys/ioctl.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace zun::test {

// Found by the test framework next to IoctlCall, for readable failures.
void PrintTo(const IoctlCall& call, std::ostream* os)
{
    *os << "ioctl(0x" << std::hex << call.request << ", lines 0x" << call.lines << std::dec << ")";
}

namespace {

using Calls = std::vector<IoctlCall>;

IoctlCall Set(int line)
{
    return {TIOCMBIS, line};
}
IoctlCall Clear(int line)
{
    return {TIOCMBIC, line};
}
IoctlCall Get()
{
    return {TIOCMGET, 0};
}

// The pseudo-terminal's slave opened as a serial port; the modem calls made on it afterwards are
// recorded and answered by the fake modem lines.
class ModemCalls : public PseudoTerminal {
protected:
    void SetUp() override
    {
        PseudoTerminal::SetUp();
        Modem() = FakeModem{};
        Modem().recording = true;
    }
    void TearDown() override
    {
        Modem().recording = false;
        PseudoTerminal::TearDown();
    }

    std::unique_ptr<SerialLines> OpenPort()
    {
        std::string error;
        std::unique_ptr<SerialLines> port = OpenSystemSerialPort(device_, error);
        EXPECT_NE(port, nullptr) << error;
        Modem().calls.clear();
        return port;
    }
};

struct LineChangeCase {
    const char* name;
    std::function<bool(SerialLines&)> change;
    IoctlCall call;
};
void PrintTo(const LineChangeCase& row, std::ostream* os)
{
    *os << row.name;
}

class LineChanges : public ModemCalls, public ::testing::WithParamInterface<LineChangeCase> {};

TEST_P(LineChanges, AreOneCallOnTheirOwnLine)
{
    std::unique_ptr<SerialLines> port = OpenPort();
    ASSERT_NE(port, nullptr);
    EXPECT_TRUE(GetParam().change(*port));
    EXPECT_EQ(Modem().calls, Calls{GetParam().call});
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineChanges,
    ::testing::Values(
        LineChangeCase{"RtsOn", [](SerialLines& p) { return p.SetRts(true); }, Set(TIOCM_RTS)},
        LineChangeCase{"RtsOff", [](SerialLines& p) { return p.SetRts(false); }, Clear(TIOCM_RTS)},
        LineChangeCase{"DtrOn", [](SerialLines& p) { return p.SetDtr(true); }, Set(TIOCM_DTR)},
        LineChangeCase{"DtrOff", [](SerialLines& p) { return p.SetDtr(false); }, Clear(TIOCM_DTR)}),
    [](const ::testing::TestParamInfo<LineChangeCase>& row) { return std::string(row.param.name); });

struct ReadingCase {
    const char* name;
    std::function<bool(SerialLines&, bool&)> read;
    int inputs;  // modem-status bits the system reports
    bool failReading;  // the status call fails
    bool on;  // what the reading gives
    bool ok;
};
void PrintTo(const ReadingCase& row, std::ostream* os)
{
    *os << row.name;
}

class LineReadings : public ModemCalls, public ::testing::WithParamInterface<ReadingCase> {};

TEST_P(LineReadings, AreOneStatusCallEach)
{
    const ReadingCase& c = GetParam();
    std::unique_ptr<SerialLines> port = OpenPort();
    ASSERT_NE(port, nullptr);
    Modem().inputs = c.inputs;
    Modem().failReadings = c.failReading;
    bool ok = !c.ok;
    EXPECT_EQ(c.read(*port, ok), c.on);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(Modem().calls, Calls{Get()});
}

const auto kCts = [](SerialLines& p, bool& ok) { return p.ReadCts(ok); };
const auto kDsr = [](SerialLines& p, bool& ok) { return p.ReadDsr(ok); };

INSTANTIATE_TEST_SUITE_P(
    Lines, LineReadings,
    ::testing::Values(ReadingCase{"CtsOn", kCts, TIOCM_CTS, false, true, true},
                      ReadingCase{"CtsOffWhileDsrOn", kCts, TIOCM_DSR, false, false, true},
                      ReadingCase{"DsrOn", kDsr, TIOCM_DSR, false, true, true},
                      ReadingCase{"DsrOffWhileCtsOn", kDsr, TIOCM_CTS, false, false, true},
                      ReadingCase{"CtsCallFails", kCts, TIOCM_CTS, true, false, false},
                      ReadingCase{"DsrCallFails", kDsr, TIOCM_DSR, true, false, false}),
    [](const ::testing::TestParamInfo<ReadingCase>& row) { return std::string(row.param.name); });

TEST_F(ModemCalls, ByteOnTheComLinkIsFortySixCallsInBusOrder)
{
    Modem().loopback = true;  // nobody on the bus: the data line reads what the host drives
    TTiming timer;
    ComLink link(device_, 1, &OpenSystemSerialPort, timer);
    ASSERT_TRUE(link.Open()) << link.OpenError();
    Modem().calls.clear();

    std::uint8_t value = 0xA5;
    std::uint8_t ack = 1;
    link.TransferByte(value, ack);
    Calls expected;
    for (int bit = 7; bit >= 0; --bit) {
        const IoctlCall data = ((0xA5 >> bit) & 1) != 0 ? Set(TIOCM_DTR) : Clear(TIOCM_DTR);
        expected.insert(expected.end(), {Clear(TIOCM_RTS), data, Set(TIOCM_RTS), Get(), Get()});
    }
    expected.insert(expected.end(),
                    {Clear(TIOCM_RTS), Set(TIOCM_DTR), Set(TIOCM_RTS), Get(), Get(), Clear(TIOCM_RTS)});
    EXPECT_EQ(Modem().calls, expected);
    EXPECT_EQ(value, 0xA5) << "the read-back is the levels on the data line";
    EXPECT_EQ(ack, 1) << "nobody acknowledged";

    Modem().calls.clear();
    link.Close();
    EXPECT_EQ(Modem().calls, (Calls{Set(TIOCM_DTR), Set(TIOCM_RTS), {TIOCNXCL, 0}}));
}

TEST_F(ModemCalls, WholeCycleMakesOnlySingleLineChangesAndStatusReadings)
{
    Modem().loopback = true;
    TMemProg prog(nullptr);
    prog.SetPortName(device_);
    prog.Image() = std::vector<std::uint8_t>(16, 0x00);
    // The bus comes free and the first control byte goes unanswered.
    EXPECT_EQ(prog.ProgramMemory(), ResultMemoryError) << prog.LinkError();

    int changes = 0;
    int readings = 0;
    for (const IoctlCall& call : Modem().calls) {
        if (call.request == TIOCMBIS || call.request == TIOCMBIC) {
            EXPECT_TRUE(call.lines == TIOCM_RTS || call.lines == TIOCM_DTR) << call.lines;
            ++changes;
        } else if (call.request == TIOCMGET) {
            ++readings;
        } else {
            EXPECT_TRUE(call.request == TIOCEXCL || call.request == TIOCNXCL) << call.request;
        }
    }
    // Open 2 changes; recovery 6 and 2 readings (the first pulse frees the data line, one clock
    // reading); START 4 and 2; the control byte 28 and 18; STOP 4; close 2.
    EXPECT_EQ(changes, 2 + 6 + 4 + 28 + 4 + 2);
    EXPECT_EQ(readings, 2 + 2 + 18);
    EXPECT_EQ(Modem().outputs, TIOCM_RTS | TIOCM_DTR) << "the box is left with both lines high";
}

// A whole cycle through the system's serial port, its modem calls answered by a 24C16 behind the
// lines: the trace decodes on the bus pair as the remote saw the cycle (every page's bytes
// acknowledged, the polls, the read-back equal to the image), and on the driven pair as the
// programmer's side alone.
TEST_F(ModemCalls, WholeCycleTraceDecodesOnTheBusPair)
{
    if (!SigrokPresent())
        GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli)";
    sim::SimulatedClock clock;
    sim::Eeprom24C16Model model(clock);
    Modem().bus = &model;
    Modem().outputs = TIOCM_RTS | TIOCM_DTR;  // the box's lines idle released
    TMemProg prog(nullptr);
    prog.SetPortName(device_);
    prog.SetClock(&clock);
    const std::vector<std::uint8_t> image = PatternImage(2048, 11);
    prog.Image() = image;
    const std::uint8_t result = prog.ProgramMemory();
    Modem().bus = nullptr;
    ASSERT_EQ(result, ResultOk) << prog.LinkError();
    EXPECT_EQ(std::vector<std::uint8_t>(model.Memory().begin(), model.Memory().end()), image);

    DecodedTraffic bus(DecodeTrace(prog.Trace(), "serial-bus", "scl", "sda"), true);
    ExpectDecodedCycle(bus, image, {true, true});
    DecodedTraffic driven(DecodeTrace(prog.Trace(), "serial-driven", "scl_driven", "sda_driven"), false);
    ExpectDecodedCycle(driven, image, {false, true});
}

}  // namespace
}  // namespace zun::test
