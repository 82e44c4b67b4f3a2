// Where a cycle stopped, as the engine tells it: each fault of the 24C16 model gives its phase and
// what the engine saw there, on the serial port and on both USB routes alike.

#include "cycle_links.h"
#include "sim_programmer.h"
#include "zun/engine/failure_detail.h"
#include "zun/engine/memprog.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>

namespace zun::test {
namespace {

using Fault = sim::Eeprom24C16Model::Fault;
using Phase = FailureDetail::Phase;
using Refusal = FailureDetail::Refusal;

const std::vector<std::uint8_t> kImage = PatternImage(2048, 3);

struct FaultCase {
    const char* name;
    // Arranges the fault on the box; the progress host's hook runs after every page.
    std::function<void(SimProgrammer&, RecordingProgress&)> arrange;
    std::uint8_t result;
    std::function<void(const FailureDetail&)> expect;
    const char* textMentions;
};
void PrintTo(const FaultCase& row, std::ostream* os)
{
    *os << row.name;
}

// After the page whose progress position is 'position', run 'then' once.
void AfterPage(RecordingProgress& progress, int position, std::function<void()> then)
{
    progress.onPendingMessages = [&progress, position, then] {
        if (!progress.positions.empty() && progress.positions.back() == position)
            then();
    };
}

const FaultCase kFaults[] = {
    {"Unpowered", [](SimProgrammer& box, RecordingProgress&) { box.model.SetFault(Fault::Unpowered); },
     ResultInitError,
     [](const FailureDetail& d) {
         EXPECT_EQ(d.phase, Phase::BusRecovery);
         EXPECT_EQ(d.clockPulses, 9u);
         EXPECT_TRUE(d.dataLineLow);
         EXPECT_EQ(d.pagesWritten, 0u);
     },
     "bus recovery: the data line still read low after 9 clock pulses"},
    {"StuckData", [](SimProgrammer& box, RecordingProgress&) { box.model.SetFault(Fault::DataStuckLow); },
     ResultInitError, [](const FailureDetail& d) { EXPECT_TRUE(d.dataLineLow && !d.clockLineLow); },
     "data line still read low"},
    {"Absent", [](SimProgrammer& box, RecordingProgress&) { box.model.SetFault(Fault::Absent); },
     ResultMemoryError,
     [](const FailureDetail& d) {
         EXPECT_EQ(d.phase, Phase::PageWrite);
         EXPECT_EQ(d.page, 0u);
         EXPECT_EQ(d.refusal, Refusal::ControlByte);
         EXPECT_EQ(d.refusedValue, 0xA0);
         EXPECT_EQ(d.pagesWritten, 0u);
     },
     "writing page 0 (address 0x000): the control byte 0xA0 was not acknowledged; 0 pages written before"},
    {"RefusedByte", [](SimProgrammer& box, RecordingProgress&) { box.model.SetRefusedAddress(0x25A); },
     ResultMemoryError,
     [](const FailureDetail& d) {
         EXPECT_EQ(d.phase, Phase::PageWrite);
         EXPECT_EQ(d.page, 37u);
         EXPECT_EQ(d.address, 0x250u);
         EXPECT_EQ(d.refusal, Refusal::DataByte);
         EXPECT_EQ(d.refusedAddress, 0x25Au);
         EXPECT_EQ(d.refusedValue, kImage[0x25A]);
         EXPECT_EQ(d.pagesWritten, 37u);
     },
     "writing page 37 (address 0x250): the data byte"},
    {"WriteProtectedPage",
     [](SimProgrammer& box, RecordingProgress&) { box.model.SetWriteProtectedPage(37); }, ResultMemoryError,
     [](const FailureDetail& d) {
         EXPECT_EQ(d.phase, Phase::ReadBack);
         EXPECT_TRUE(d.delivered);
         EXPECT_EQ(d.firstDifference, 0x250u);
         EXPECT_EQ(d.written, kImage[0x250]);
         EXPECT_EQ(d.read, 0xFF);
         EXPECT_EQ(d.differingBytes, 16u);
         EXPECT_EQ(d.comparedBytes, 0x260u);
         EXPECT_EQ(d.differingPages, 1u);
         EXPECT_EQ(d.comparedPages, 38u);
         EXPECT_FALSE(d.noPageTookHold) << "the 37 pages before it hold what was written";
         EXPECT_EQ(d.pagesWritten, 128u);
     },
     "read-back: 16 of 608 bytes differ, the first at 0x250"},
    {"SlowWriteCyclePollingRunsOut",
     [](SimProgrammer& box, RecordingProgress&) { box.model.SetWriteCycleMicros(30000); }, ResultMemoryError,
     [](const FailureDetail& d) {
         EXPECT_EQ(d.phase, Phase::PageWrite);
         EXPECT_EQ(d.page, 1u);
         EXPECT_EQ(d.refusal, Refusal::ControlByte);
         EXPECT_TRUE(d.pollingRanOut);
         EXPECT_EQ(d.pollingPage, 0u);
         EXPECT_GT(d.pollingAttempts, 1u);
         EXPECT_GT(d.pollingMilliseconds, 10u);
         EXPECT_EQ(d.pagesWritten, 1u);
     },
     "acknowledge polling after page 0 ran out after"},
    {"GoneBeforeTheReadBack",
     [](SimProgrammer& box, RecordingProgress& progress) {
         AfterPage(progress, 2049, [&box] { box.model.SetFault(Fault::Absent); });
     },
     ResultMemoryError,
     [](const FailureDetail& d) {
         EXPECT_EQ(d.phase, Phase::RandomReadSetup);
         EXPECT_EQ(d.refusal, Refusal::ControlByte);
         EXPECT_EQ(d.refusedValue, 0xA0);
         EXPECT_EQ(d.pagesWritten, 128u);
     },
     "setting up the read-back at address 0x000: the control byte 0xA0 was not acknowledged"},
    {"Disconnect",
     [](SimProgrammer& box, RecordingProgress& progress) {
         AfterPage(progress, 161, [&box] { box.model.SetDisconnectAfter(box.model.Operations() + 3); });
     },
     ResultMemoryError,
     [](const FailureDetail& d) {
         EXPECT_EQ(d.phase, Phase::PageWrite);
         EXPECT_EQ(d.page, 10u);
         EXPECT_FALSE(d.failedCall.empty());
         EXPECT_FALSE(d.systemText.empty());
         EXPECT_EQ(d.refusal, Refusal::None);
         EXPECT_EQ(d.pagesWritten, 10u);
     },
     "writing page 10 (address 0x0A0): the call "},
};

class CycleFailureDetail : public ::testing::TestWithParam<std::tuple<CycleLink, FaultCase>> {};

TEST_P(CycleFailureDetail, NamesThePhaseAndWhatTheEngineSawThere)
{
    const auto& [link, row] = GetParam();
    RecordingProgress progress;
    LinkedProgrammer programmer(link, &progress);
    row.arrange(programmer.box, progress);
    programmer.prog.Image() = kImage;

    EXPECT_EQ(programmer.prog.ProgramMemory(), row.result);
    const FailureDetail& detail = programmer.prog.Failure();
    row.expect(detail);
    const std::string text = FailureText(detail);
    EXPECT_NE(text.find(row.textMentions), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Faults, CycleFailureDetail,
                         ::testing::Combine(::testing::ValuesIn(kLinks), ::testing::ValuesIn(kFaults)),
                         [](const ::testing::TestParamInfo<std::tuple<CycleLink, FaultCase>>& instance) {
                             return std::string(std::get<0>(instance.param).name) + "_"
                                 + std::get<1>(instance.param).name;
                         });

class LinkDetail : public ::testing::TestWithParam<CycleLink> {};

TEST_P(LinkDetail, ASuccessLeavesNoDetailAndAFailedOpenKeepsTheLinksReason)
{
    LinkedProgrammer programmer(GetParam());
    programmer.prog.Image() = kImage;
    programmer.box.model.SetFault(Fault::Absent);
    ASSERT_EQ(programmer.prog.ProgramMemory(), ResultMemoryError);
    programmer.box.model.ClearFaults();
    ASSERT_EQ(programmer.prog.ProgramMemory(), ResultOk);
    EXPECT_EQ(programmer.prog.Failure().phase, Phase::None);
    EXPECT_EQ(FailureText(programmer.prog.Failure()), "");

    programmer.prog.SetPortName(GetParam().usbRoute != nullptr ? "USB" : "SIM");
    programmer.prog.SetSerialPortOpener([](const std::string&, std::string& error) {
        error = "no such port";
        return std::unique_ptr<SerialLines>();
    });
    programmer.prog.SetUsbDriverRoutes(Routes(kMissingDriverPath, kMissingLibFtdiPath));
    ASSERT_EQ(programmer.prog.ProgramMemory(), ResultPortError);
    EXPECT_EQ(programmer.prog.Failure().phase, Phase::LinkOpen);
    EXPECT_EQ(programmer.prog.Failure().linkError, programmer.prog.LinkError());
}

TEST_P(LinkDetail, VerifyComparesTheWholeMemoryAndWritesNothing)
{
    LinkedProgrammer programmer(GetParam());
    std::copy(kImage.begin(), kImage.begin() + 100, programmer.box.model.Memory().begin());
    programmer.prog.Image().assign(kImage.begin(), kImage.begin() + 100);
    EXPECT_EQ(programmer.prog.VerifyMemory(), ResultOk);

    programmer.box.model.Memory()[5] ^= 0x01;
    programmer.box.model.Memory()[2000] = 0x00;
    EXPECT_EQ(programmer.prog.VerifyMemory(), ResultMemoryError);
    const FailureDetail& detail = programmer.prog.Failure();
    EXPECT_EQ(detail.phase, Phase::ReadBack);
    EXPECT_EQ(detail.firstDifference, 5u);
    EXPECT_EQ(detail.written, kImage[5]);
    EXPECT_EQ(detail.read, kImage[5] ^ 0x01);
    EXPECT_EQ(detail.differingBytes, 2u);
    EXPECT_EQ(detail.comparedBytes, 2048u);
    EXPECT_EQ(detail.differingPages, 2u);
    EXPECT_EQ(detail.comparedPages, 128u);
    EXPECT_NE(FailureText(detail).find("; 2 of 128 pages differ"), std::string::npos) << FailureText(detail);

    // The memory read is kept for a listing; a memory that holds nothing of the image was not
    // written by this verification, so no write protection is claimed.
    std::vector<std::uint8_t> memory;
    std::fill(programmer.box.model.Memory().begin(), programmer.box.model.Memory().end(), 0xFF);
    EXPECT_EQ(programmer.prog.VerifyMemory(memory), ResultMemoryError);
    EXPECT_EQ(memory, std::vector<std::uint8_t>(2048, 0xFF));
    EXPECT_EQ(programmer.prog.Failure().differingPages, 7u);
    EXPECT_FALSE(programmer.prog.Failure().noPageTookHold);
    programmer.box.model.SetFault(Fault::Absent);
    EXPECT_EQ(programmer.prog.VerifyMemory(memory), ResultMemoryError);
    EXPECT_TRUE(memory.empty()) << "a read that failed lists nothing";
    EXPECT_EQ(programmer.box.model.PageWrites(), 0u);
}

struct HoldCase {
    const char* name;
    std::function<void(sim::Eeprom24C16Model&)> arrange;
    bool noPageTookHold;
};

const HoldCase kHoldCases[] = {
    // Acknowledged and kept out: the read-back stops at page 0, which holds none of it.
    {"EveryPageWriteProtected",
     [](sim::Eeprom24C16Model& m) {
         for (std::uint32_t page = 0; page < 128; ++page)
             m.SetWriteProtectedPage(page);
     },
     true},
    {"FirstPageWriteProtected", [](sim::Eeprom24C16Model& m) { m.SetWriteProtectedPage(0); }, true},
    {"MiddlePageWriteProtected", [](sim::Eeprom24C16Model& m) { m.SetWriteProtectedPage(37); }, false},
    {"OneByteRefused", [](sim::Eeprom24C16Model& m) { m.SetRefusedAddress(0x25A); }, false},
};

class WriteProtectionDetail : public ::testing::TestWithParam<std::tuple<CycleLink, HoldCase>> {};

TEST_P(WriteProtectionDetail, IsNamedOnlyWhenNoPageReadBackTookTheBytesWritten)
{
    const auto& [link, row] = GetParam();
    LinkedProgrammer programmer(link);
    row.arrange(programmer.box.model);
    programmer.prog.Image() = kImage;

    EXPECT_EQ(programmer.prog.ProgramMemory(), ResultMemoryError);
    const FailureDetail& detail = programmer.prog.Failure();
    EXPECT_EQ(detail.noPageTookHold, row.noPageTookHold);
    const std::string text = FailureText(detail);
    EXPECT_EQ(text.find("write-protect pin (WP) and the batteries") != std::string::npos, row.noPageTookHold)
        << text;
    if (row.noPageTookHold) {
        EXPECT_EQ(detail.phase, Phase::ReadBack);
        EXPECT_NE(text.find("read-back: 16 of 16 bytes differ, the first at 0x000 (written 0x02, read 0xFF); "
                            "1 of 1 page differs; no page read back holds the bytes written"),
                  std::string::npos)
            << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, WriteProtectionDetail,
                         ::testing::Combine(::testing::ValuesIn(kLinks), ::testing::ValuesIn(kHoldCases)),
                         [](const ::testing::TestParamInfo<std::tuple<CycleLink, HoldCase>>& instance) {
                             return std::string(std::get<0>(instance.param).name) + "_"
                                 + std::get<1>(instance.param).name;
                         });

INSTANTIATE_TEST_SUITE_P(Links, LinkDetail, ::testing::ValuesIn(kLinks),
                         [](const ::testing::TestParamInfo<CycleLink>& instance) {
                             return std::string(instance.param.name);
                         });

}  // namespace
}  // namespace zun::test
