// The probe looks at the remote without writing to it: on every member of the family, on a remote
// that does not answer and on an empty clip, over the serial port and both USB routes, no byte is
// written and the answering blocks tell the memory apart.

#include "bus_tables.h"
#include "clip_programmer.h"
#include "cycle_links.h"
#include "zun/engine/memory_probe.h"
#include "zun/engine/memprog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace zun::test {
namespace {

using sim::EepromChip;
using Fault = sim::SerialEepromModel::Fault;
using Kind = sim::BusTraceEvent::Kind;

// One remote on the clip and what the probe must say of it. The rows differ only in what is
// fitted, its fault and its write protection; the links they run over come from the other half of
// the test's parameter.
struct RemoteCase {
    const char* name;
    std::optional<EepromChip> chip;  // none: the clip is empty
    Fault fault;
    bool writeProtected;
    // Bit n stands for block n: 0x03 is blocks 0 and 1, 0x0F blocks 0 to 3, 0xFF all eight.
    std::uint8_t answered;
    ProbeVerdict verdict;
    const char* text;
};

// C24C02 and C24C32 share one mask and one text, because both answer at block 0 alone and
// addressing cannot tell them apart. In the same way a fitted chip that is absent from the bus
// reads like an empty clip. The write-protected row expects what the plain 24C16 gives, since
// protection shows only on writing.
const RemoteCase kRemotes[] = {
    {"EmptyClip", std::nullopt, Fault::None, false, 0x00, ProbeVerdict::Nothing,
     "no block answers: no remote is connected"},
    {"NotAnswering", EepromChip::C24C16, Fault::Absent, false, 0x00, ProbeVerdict::Nothing,
     "no block answers: no remote is connected"},
    {"C24C02", EepromChip::C24C02, Fault::None, false, 0x01, ProbeVerdict::OtherMemory,
     "only block 0 answers: a 256-byte memory (24C02) or one with two-byte addresses (24C32 and larger) "
     "is fitted, not a 24C16"},
    {"C24C04", EepromChip::C24C04, Fault::None, false, 0x03, ProbeVerdict::OtherMemory,
     "only blocks 0 and 1 answer: a 512-byte memory (24C04) is fitted, not a 24C16"},
    {"C24C08", EepromChip::C24C08, Fault::None, false, 0x0F, ProbeVerdict::OtherMemory,
     "only blocks 0, 1, 2 and 3 answer: a 1024-byte memory (24C08) is fitted, not a 24C16"},
    {"C24C16", EepromChip::C24C16, Fault::None, false, 0xFF, ProbeVerdict::Memory24C16,
     "all eight blocks answer: a 24C16 is fitted"},
    {"C24C16WriteProtected", EepromChip::C24C16, Fault::None, true, 0xFF, ProbeVerdict::Memory24C16,
     "all eight blocks answer: a 24C16 is fitted"},
    {"C24C32", EepromChip::C24C32, Fault::None, false, 0x01, ProbeVerdict::OtherMemory,
     "only block 0 answers: a 256-byte memory (24C02) or one with two-byte addresses (24C32 and larger) "
     "is fitted, not a 24C16"},
};
// GoogleTest finds this by argument-dependent lookup; without it a failing row would be printed as
// raw bytes.
void PrintTo(const RemoteCase& row, std::ostream* os)
{
    *os << row.name;
}

class ProbeOnEveryRemote : public ::testing::TestWithParam<std::tuple<CycleLink, RemoteCase>> {
protected:
    const CycleLink& Link() const { return std::get<0>(GetParam()); }
    const RemoteCase& Remote() const { return std::get<1>(GetParam()); }
};

// Probes one remote over one link, then checks the outcome and, where a chip is fitted, its
// contents, its write counters and its bus trace.
TEST_P(ProbeOnEveryRemote, NamesTheAnsweringBlocksAndWritesNothing)
{
    ClipProgrammer box(Link());
    std::optional<sim::SerialEepromModel> remote;
    std::vector<std::uint8_t> before;
    // With an empty clip the optional stays empty, which later ends the test before the checks
    // that need a chip.
    if (Remote().chip) {
        // Built on the box's clock, so the box is declared first and outlives the remote.
        remote.emplace(box.clock, *Remote().chip);
        remote->SetFault(Remote().fault);
        remote->SetWriteProtected(Remote().writeProtected);
        remote->SetTracing(true);
        // The factor 11 is odd, so 256 consecutive bytes are all different (5, 16, 27 and so on)
        // and a changed byte shows in the comparison.
        for (std::size_t i = 0; i < remote->Memory().size(); ++i)
            remote->Memory()[i] = static_cast<std::uint8_t>(i * 11 + 5);
        before = remote->Memory();
        box.clip.Put(*remote, 0);
    }

    const ProbeOutcome outcome = box.prog.ProbeMemory();

    EXPECT_EQ(outcome.result, ResultOk);
    EXPECT_EQ(outcome.answeredBlocks, Remote().answered);
    EXPECT_EQ(VerdictOf(outcome), Remote().verdict);
    EXPECT_EQ(ProbeText(outcome), Remote().text);
    EXPECT_FALSE(box.prog.LinkOpen());
    if (!remote)
        return;
    EXPECT_EQ(remote->Memory(), before);
    // Equal contents alone would not prove that nothing was written: a protected chip keeps its
    // contents anyway, and a byte may be overwritten with its own value. The counters rule out
    // both.
    EXPECT_EQ(remote->LatchedDataBytes(), 0u);
    EXPECT_EQ(remote->PageWrites(), 0u);
    // The bus recovery's START and STOP, then for each block START, its control byte, STOP: no
    // word address, no data byte.
    Trace expected = RecoveryTable();
    // Every block is addressed on every remote, also after one stayed silent. For mask 0x03,
    // blocks 0 and 1 are acknowledged by the chip and the rest by nobody.
    for (unsigned block = 0; block < kBlockCount; ++block) {
        const bool answers = ((Remote().answered >> block) & 1u) != 0;
        const Trace attempt = {
            StartEvent(),
            ByteEvent(BlockControlByte(block),
                      answers ? sim::BusTraceEvent::Ack::Eeprom : sim::BusTraceEvent::Ack::Nobody),
            StopEvent()};
        expected.insert(expected.end(), attempt.begin(), attempt.end());
    }
    // Compared as a whole, so one additional event, such as a word address after a control byte,
    // fails the test.
    EXPECT_EQ(remote->Trace(), expected);
}

INSTANTIATE_TEST_SUITE_P(Links, ProbeOnEveryRemote,
                         ::testing::Combine(::testing::ValuesIn(kLinks), ::testing::ValuesIn(kRemotes)),
                         [](const ::testing::TestParamInfo<std::tuple<CycleLink, RemoteCase>>& instance) {
                             // The first name becomes a std::string so that + joins text instead
                             // of adding pointers; the result is the link's name, an underscore
                             // and the remote's name.
                             return std::string(std::get<0>(instance.param).name) + "_"
                                 + std::get<1>(instance.param).name;
                         });

class ProbeFailure : public ::testing::TestWithParam<CycleLink> {};

// The failure comes from the bus recovery, before a block is addressed, so the mask is 0 and the
// verdict differs from that of a remote that merely does not answer.
TEST_P(ProbeFailure, AnUnpoweredRemoteIsABusThatDoesNotComeFree)
{
    ClipProgrammer box(GetParam());
    sim::SerialEepromModel remote(box.clock);
    remote.SetFault(Fault::Unpowered);
    box.clip.Put(remote, 0);
    const ProbeOutcome outcome = box.prog.ProbeMemory();
    EXPECT_EQ(outcome.result, ResultInitError);
    EXPECT_EQ(outcome.answeredBlocks, 0);
    EXPECT_EQ(VerdictOf(outcome), ProbeVerdict::BusNotFree);
    EXPECT_EQ(ProbeText(outcome), "bus recovery: the data line still read low after 9 clock pulses");
}

// The box's cable cut after every number of operations a probe makes: the probe never names
// blocks it did not hear, and a cut while the blocks are addressed is result 3 with the failed call.
TEST_P(ProbeFailure, ABoxThatGoesAtAnyPointNeverPassesForAnAnswer)
{
    // Measured on an uncut probe over the same link, because the number of operations sets how far
    // the sweep below must go.
    std::uint64_t probeOperations = 0;
    {
        ClipProgrammer box(GetParam());
        sim::SerialEepromModel remote(box.clock);
        box.clip.Put(remote, 0);
        // Has to be a complete probe: a count taken from one that broke off would leave the later
        // cut points untried.
        ASSERT_EQ(box.prog.ProbeMemory().answeredBlocks, kAllBlocks);
        probeOperations = box.clip.Operations();
    }
    int cutWhileAddressing = 0;
    // Each cut point gets a fresh box and remote, so no state carries over. The last value is one
    // less than the full count; at the full count the probe would already be over.
    for (std::uint64_t cut = 0; cut < probeOperations; ++cut) {
        ClipProgrammer box(GetParam());
        sim::SerialEepromModel remote(box.clock);
        box.clip.Put(remote, 0);
        box.clip.SetDisconnectAfter(cut);
        const ProbeOutcome outcome = box.prog.ProbeMemory();
        EXPECT_FALSE(box.prog.LinkOpen());
        if (outcome.result == ResultOk) {
            // Cut while the link closed: every block had answered.
            EXPECT_EQ(outcome.answeredBlocks, kAllBlocks) << cut;
            continue;
        }
        // A failed probe reports no partial mask, even if some blocks had answered before the cut.
        // Otherwise a 24C16 heard up to block 1 could look like a 24C04.
        EXPECT_EQ(outcome.answeredBlocks, 0) << cut;
        // Cuts before the addressing end with another result code; for them only the empty mask
        // and the closed link are checked.
        if (outcome.result != ResultMemoryError)
            continue;
        ++cutWhileAddressing;
        EXPECT_EQ(VerdictOf(outcome), ProbeVerdict::LinkFailed);
        // rfind with position 0 tests for a prefix, as the rest of the text depends on the call
        // that failed.
        EXPECT_EQ(ProbeText(outcome).rfind("addressing the blocks: the call ", 0), 0u) << ProbeText(outcome);
    }
    // Keeps the checks in the loop from passing unseen: at least one cut must have landed in the
    // addressing stage.
    EXPECT_GE(cutWhileAddressing, 1);
}

// A probe reports through the outcome it returns and leaves the engine's stored failure and trace
// to the last programming cycle. The cycle here fails on purpose, to leave a detail worth keeping.
TEST_P(ProbeFailure, KeepsTheLastCyclesDetailAndTrace)
{
    ClipProgrammer box(GetParam());
    sim::SerialEepromModel remote(box.clock);
    remote.SetFault(Fault::Absent);
    box.clip.Put(remote, 0);
    box.prog.Image() = PatternImage(2048);
    ASSERT_EQ(box.prog.ProgramMemory(), ResultMemoryError);
    const std::string detail = FailureText(box.prog.Failure());
    const std::string trace = box.prog.Trace().Vcd();
    // An empty detail would make the later comparison meaningless.
    ASSERT_FALSE(detail.empty());

    // With the fault gone the probe runs to its end, so its result and its bus traffic both differ
    // from those of the failed cycle.
    remote.ClearFaults();
    EXPECT_EQ(box.prog.ProbeMemory().answeredBlocks, kAllBlocks);
    EXPECT_EQ(FailureText(box.prog.Failure()), detail);
    EXPECT_EQ(box.prog.Trace().Vcd(), trace);
}

INSTANTIATE_TEST_SUITE_P(Links, ProbeFailure, ::testing::ValuesIn(kLinks),
                         [](const ::testing::TestParamInfo<CycleLink>& instance) {
                             return std::string(instance.param.name);
                         });

// Here the engine opens a port by itself, without the clip, under a name that is not meant to
// exist. The reason for the failure must arrive in the outcome's own failure record.
TEST(Probe, ALinkThatDoesNotOpenIsResultOneWithItsReason)
{
    TMemProg prog(nullptr);
    prog.SetPortName("/dev/zun-no-such-port");
    const ProbeOutcome outcome = prog.ProbeMemory();
    EXPECT_EQ(outcome.result, ResultPortError);
    EXPECT_EQ(VerdictOf(outcome), ProbeVerdict::PortNotOpened);
    EXPECT_FALSE(outcome.failure.linkError.empty());
    EXPECT_EQ(ProbeText(outcome).rfind("opening the link: ", 0), 0u) << ProbeText(outcome);
}

struct BlocksCase {
    std::uint8_t blocks;
    const char* text;
};

// Masks that fit no member of the family. 0x25 is binary 00100101, hence blocks 0, 2 and 5. 0xF0
// has four blocks like a 24C08, but the upper four, and 0x7F lacks only block 7; neither may be
// given a memory's name.
TEST(Probe, WordsForTheBlocksThatAnswer)
{
    const BlocksCase cases[] = {
        {0x02,
         "only block 1 answers: not a 24C16 (a memory with its address pins wired otherwise, or a "
         "contact that comes and goes)"},
        {0x25,
         "only blocks 0, 2 and 5 answer: not a 24C16 (a memory with its address pins wired otherwise, "
         "or a contact that comes and goes)"},
        {0x7F,
         "only blocks 0, 1, 2, 3, 4, 5 and 6 answer: not a 24C16 (a memory with its address pins wired "
         "otherwise, or a contact that comes and goes)"},
        {0xF0,
         "only blocks 4, 5, 6 and 7 answer: not a 24C16 (a memory with its address pins wired "
         "otherwise, or a contact that comes and goes)"},
    };
    // The int conversion makes a failure print the mask as a number; a uint8_t would be streamed
    // as a character.
    for (const BlocksCase& c : cases)
        EXPECT_EQ(AnsweredBlocksText(c.blocks), c.text) << int{c.blocks};
}

}  // namespace
}  // namespace zun::test
