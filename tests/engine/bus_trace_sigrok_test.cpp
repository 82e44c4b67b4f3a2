// A whole cycle's bus trace, decoded by sigrok-cli's I2C decoder as PulseView decodes it: the page
// writes carry the image, every page is followed by acknowledge polling, and the read-back is one
// sequential read of the whole memory. The bus pair (scl, sda) shows the whole cycle on every link,
// the remote's acknowledges and bytes included. Beside it, on USB every state's sample is in the
// trace, so the read-back pair shows the bus too; the serial link reads the data line only when the
// program samples it, so there the driven pair shows the host's side.

#include "cycle_links.h"
#include "sigrok_decode.h"
#include "sim_programmer.h"
#include "zun/engine/memprog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zun::test {
namespace {

class DecodedCycle : public ::testing::TestWithParam<CycleLink> {};

TEST_P(DecodedCycle, ShowsThePageWritesThePollsAndTheSequentialRead)
{
    if (!SigrokPresent())
        GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli)";
    const bool usb = GetParam().usbRoute != nullptr;
    LinkedProgrammer programmer(GetParam());
    const std::vector<std::uint8_t> image = PatternImage(2048, 5);
    programmer.prog.Image() = image;
    ASSERT_EQ(programmer.prog.ProgramMemory(), ResultOk);

    DecodedTraffic traffic(
        usb ? DecodeTrace(programmer.prog.Trace(), GetParam().name, "scl_read", "sda_read")
            : DecodeTrace(programmer.prog.Trace(), GetParam().name, "scl_driven", "sda_driven"),
        usb);
    // The chip samples each state before it applies it, so the last state of the cycle, the final
    // STOP's rising data line, has no sample: the read-back pair ends just before it.
    ExpectDecodedCycle(traffic, image, {usb, !usb});
}

// The bus pair, on every link: the remote's acknowledges and bytes where they were on the bus.
TEST_P(DecodedCycle, ShowsTheWholeCycleOnTheBusPair)
{
    if (!SigrokPresent())
        GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli)";
    LinkedProgrammer programmer(GetParam());
    const std::vector<std::uint8_t> image = PatternImage(2048, 9);
    programmer.prog.Image() = image;
    ASSERT_EQ(programmer.prog.ProgramMemory(), ResultOk);

    DecodedTraffic traffic(DecodeTrace(programmer.prog.Trace(), GetParam().name, "scl", "sda"), true);
    ExpectDecodedCycle(traffic, image, {true, true});
}

INSTANTIATE_TEST_SUITE_P(Links, DecodedCycle, ::testing::ValuesIn(kLinks),
                         [](const ::testing::TestParamInfo<CycleLink>& instance) {
                             return std::string(instance.param.name);
                         });

}  // namespace
}  // namespace zun::test
