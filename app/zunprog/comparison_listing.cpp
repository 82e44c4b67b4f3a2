/*
 * Formats a finished memory comparison as text for the console. PrintImageLine describes one side,
 * and PrintDifferences writes a table of the differing ranges followed by a one-line summary. The
 * table's header and its rows both go through RangeLine, which keeps their columns aligned.
 * Nothing is compared here: ranges, counts and CRCs come from the MemoryComparison or the caller.
 */
#include "comparison_listing.h"

#include "zun/app/remote_models.h"
#include "zun/archive/archive_error.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace zun::cli {

namespace {

// Ranges listed without --all, and bytes shown of each side of a range.
constexpr std::size_t kRangesListed = 8;
// kBytesColumn follows from this: 3 * 8 - 1 = 23 characters for the bytes and 4 for " ...", 27 in
// all.
constexpr std::uint32_t kBytesShown = 8;
// "41 42 43 44 45 46 47 48 ...": eight bytes and the mark of more.
constexpr int kBytesColumn = 3 * static_cast<int>(kBytesShown) - 1 + 4;

std::string Hex(std::uint32_t value, int digits)
{
    char text[16];
    // The width is a minimum that pads with zeros: 0x5 with 3 digits gives "0x005", and a value
    // with more digits is not cut.
    std::snprintf(text, sizeof text, "0x%0*X", digits, static_cast<unsigned>(value));
    return text;
}

std::string Counted(std::size_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The range must lie within 'bytes', since the address is used as an index unchecked. A range of
// 10 bytes shows the first 8 and " ...", one of exactly 8 has no mark.
std::string BytesText(const std::vector<std::uint8_t>& bytes, const DifferingRange& range)
{
    std::string text;
    const std::uint32_t shown = std::min(range.length, kBytesShown);
    for (std::uint32_t i = 0; i < shown; ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, "%02X", static_cast<unsigned>(bytes[range.address + i]));
        text += (i == 0 ? "" : " ") + std::string(byte);
    }
    if (range.length > shown)
        text += " ...";
    return text;
}

std::string Padded(std::string text, int width)
{
    if (text.size() < static_cast<std::size_t>(width))
        text.append(static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

std::string RangeLine(const std::string& address, const std::string& length, const std::string& first,
                      const std::string& second)
{
    std::string line = Padded(address, 7) + "  ";
    // Lengths are aligned to the right in six characters, so "41" gets four blanks before it. The
    // test comes before the subtraction because the sizes are unsigned and 6 - 7 would wrap to a
    // huge count.
    line += std::string(length.size() < 6 ? 6 - length.size() : 0, ' ') + length + "  ";
    line += Padded(first, kBytesColumn) + "  " + second;
    // The header's and a short range's columns end in blanks.
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

std::string BlocksText(const MemoryComparison& comparison)
{
    std::string blocks;
    std::size_t count = 0;
    for (std::uint32_t block = 0; block < MemoryComparison::kBlockCount; ++block) {
        if (comparison.blockDifferences[block] == 0)
            continue;
        // The count goes up after the test, so only the first block goes without a comma.
        // Differences in blocks 2 and 5 give "blocks 2, 5", in block 2 alone "block 2".
        blocks += (count++ == 0 ? "" : ", ") + std::to_string(block);
    }
    return (count == 1 ? "block " : "blocks ") + blocks;
}

}  // namespace

std::string CrcText(std::uint32_t crc)
{
    return Hex(crc, 8);
}

void PrintImageLine(const std::string& label, const std::string& name, std::size_t length,
                    const std::string& signature, std::uint32_t crc, std::ostream& out)
{
    const std::size_t size = MemoryComparison::kMemorySize;
    out << label << ": " << ShownText(name) << ", " << Counted(length, "byte", "bytes");
    // An image of exactly the memory's size gets no remark. One of 2050 bytes for a memory of 2048
    // is shown with its last 2 left out.
    if (length < size)
        out << " (0xFF after them)";
    else if (length > size)
        out << " (the last " << length - size << " past the memory's end, not compared)";
    const auto model = app::RemoteModelOf(signature);
    out << ", " << (model ? model->name : "no known model") << ", CRC-32 " << CrcText(crc) << '\n';
}

void PrintDifferences(const MemoryComparison& comparison, const ComparisonLabels& labels, bool all,
                      std::ostream& out)
{
    const std::vector<DifferingRange>& ranges = comparison.ranges;
    if (!ranges.empty())
        out << RangeLine("address", "length", labels.firstBytes, labels.secondBytes) << '\n';
    // Twelve ranges without 'all' give eight lines and "... and 4 more ranges"; with 'all' the two
    // counts are equal and that line is left out.
    const std::size_t listed = all ? ranges.size() : std::min(ranges.size(), kRangesListed);
    for (std::size_t i = 0; i < listed; ++i) {
        const DifferingRange& range = ranges[i];
        out << RangeLine(Hex(range.address, 3), std::to_string(range.length),
                         BytesText(comparison.image, range), BytesText(comparison.memory, range))
            << '\n';
    }
    if (listed < ranges.size())
        out << "... and " << Counted(ranges.size() - listed, "more range", "more ranges")
            << " (--all lists them)\n";

    const std::string crcs = "CRC-32 " + labels.first + " " + CrcText(comparison.imageCrc) + ", "
        + labels.second + " " + CrcText(comparison.memoryCrc);
    // The equal case has to return here: the summary below dereferences FirstDifference(), which
    // needs a difference to point at.
    if (comparison.Equal()) {
        out << "no byte differs; " << crcs << '\n';
        return;
    }
    out << Counted(comparison.DifferingPages(), "page differs", "pages differ") << " ("
        << BlocksText(comparison) << "), " << Counted(comparison.differingBytes, "byte", "bytes")
        << ", the first at " << Hex(*comparison.FirstDifference(), 3) << "; " << crcs << '\n';
}

}  // namespace zun::cli
