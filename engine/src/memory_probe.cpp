#include "zun/engine/memory_probe.h"

#include <string>

namespace zun {

ProbeVerdict VerdictOf(const ProbeOutcome& outcome)
{
    switch (outcome.result) {
    case 0:
        break;
    case 1:
        return ProbeVerdict::PortNotOpened;
    case 2:
        return ProbeVerdict::BusNotFree;
    default:
        return ProbeVerdict::LinkFailed;
    }
    if (outcome.answeredBlocks == 0)
        return ProbeVerdict::Nothing;
    return outcome.answeredBlocks == kAllBlocks ? ProbeVerdict::Memory24C16 : ProbeVerdict::OtherMemory;
}

namespace {

// "block 3", "blocks 0 and 1", "blocks 0, 2 and 5"; the blocks in rising order.
std::string BlockList(std::uint8_t blocks)
{
    std::string numbers;
    unsigned count = 0;
    unsigned remaining = 0;
    for (unsigned block = 0; block < kBlockCount; ++block)
        remaining += (blocks >> block) & 1u;
    for (unsigned block = 0; block < kBlockCount; ++block) {
        if (((blocks >> block) & 1u) == 0)
            continue;
        if (count > 0)
            numbers += count + 1 == remaining ? " and " : ", ";
        numbers += std::to_string(block);
        ++count;
    }
    return (count == 1 ? "block " : "blocks ") + numbers;
}

// What a memory of the family answers with its address pins tied low, and which it is.
struct KnownPattern {
    std::uint8_t blocks;
    const char* meaning;
};
constexpr KnownPattern kSmallerMemories[] = {
    {0x01, "a 256-byte memory (24C02) or one with two-byte addresses (24C32 and larger) is fitted"},
    {0x03, "a 512-byte memory (24C04) is fitted"},
    {0x0F, "a 1024-byte memory (24C08) is fitted"},
};

}  // namespace

std::string AnsweredBlocksText(std::uint8_t answeredBlocks)
{
    if (answeredBlocks == 0)
        return "no block answers: no remote is connected";
    if (answeredBlocks == kAllBlocks)
        return "all eight blocks answer: a 24C16 is fitted";
    const std::string blocks = BlockList(answeredBlocks);
    const bool one = (answeredBlocks & (answeredBlocks - 1)) == 0;
    const std::string found = "only " + blocks + (one ? " answers: " : " answer: ");
    for (const KnownPattern& pattern : kSmallerMemories) {
        if (pattern.blocks == answeredBlocks)
            return found + pattern.meaning + ", not a 24C16";
    }
    // No member of the family answers so with its pins tied low.
    return found
        + "not a 24C16 (a memory with its address pins wired otherwise, or a contact that "
          "comes and goes)";
}

std::string ProbeText(const ProbeOutcome& outcome)
{
    switch (VerdictOf(outcome)) {
    case ProbeVerdict::PortNotOpened:
    case ProbeVerdict::BusNotFree:
        return FailureText(outcome.failure);
    case ProbeVerdict::LinkFailed: {
        std::string text = "addressing the blocks: the call " + outcome.failure.failedCall + " failed";
        if (!outcome.failure.systemText.empty())
            text += " (" + outcome.failure.systemText + ")";
        return text;
    }
    case ProbeVerdict::Nothing:
    case ProbeVerdict::Memory24C16:
    case ProbeVerdict::OtherMemory:
        break;
    }
    return AnsweredBlocksText(outcome.answeredBlocks);
}

}  // namespace zun
