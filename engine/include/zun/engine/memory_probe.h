#pragma once

#include "zun/engine/failure_detail.h"

#include <cstdint>
#include <string>

namespace zun {

// What a probe of the remote found. A 24C16 answers the device selects of its eight 256-byte blocks,
// control bytes 0xA0, 0xA2 ... 0xAE; a smaller or larger member of its family, with its address pins
// tied low, answers only some of them.
struct ProbeOutcome {
    // As a cycle's result code: 0 the bus came free and every block was addressed, 1 the link did
    // not open, 2 the bus did not come free, 3 a call on the lines failed while the blocks were
    // addressed (what answered is unknown).
    std::uint8_t result = 1;
    // Bit n set: the control byte 0xA0 | (n << 1), block n of a 24C16, was acknowledged.
    std::uint8_t answeredBlocks = 0;
    // Why the probe did not come to its answers (results 1-3): the link's reason, the bus recovery,
    // or the failed call (failedCall, systemText).
    FailureDetail failure;
};

constexpr std::uint8_t kAllBlocks = 0xFF;
constexpr std::uint8_t kBlockCount = 8;

// The device select of block n for writing.
constexpr std::uint8_t BlockControlByte(unsigned block)
{
    return static_cast<std::uint8_t>(0xA0u | ((block & 0x07u) << 1));
}

enum class ProbeVerdict : std::uint8_t {
    PortNotOpened,  // result 1
    BusNotFree,  // result 2
    LinkFailed,  // result 3
    Nothing,  // no block answered: no remote is connected
    Memory24C16,  // all eight blocks answered
    OtherMemory,  // only some answered: another memory is fitted
};

ProbeVerdict VerdictOf(const ProbeOutcome& outcome);

// Which blocks answered and what that means, as one English line, e.g. "only block 0 answers: a
// 256-byte memory (24C02) or one with two-byte addresses (24C32 and larger) is fitted, not a 24C16".
std::string AnsweredBlocksText(std::uint8_t answeredBlocks);

// The probe's finding as one English line: AnsweredBlocksText for a probe that addressed the blocks,
// otherwise why it could not.
std::string ProbeText(const ProbeOutcome& outcome);

}  // namespace zun
