/*
 * Builds one line of text from the counts of skipped records: the total, then each reason that
 * occurred, or an empty text when the total is zero.
 */
#include "zun/archive/skipped_records.h"

namespace zun {

namespace {

void AppendReason(std::string& text, std::uint32_t count, const char* one, const char* several)
{
    if (count == 0)
        return;
    // A colon at the end means no reason is written yet: outsideTarget 2 and hiddenName 1 add " 2
    // outside the target folder, 1 hidden name".
    text += text.back() == ':' ? " " : ", ";
    text += std::to_string(count) + " " + (count == 1 ? one : several);
}

}  // namespace

std::string SkippedRecordsText(const SkippedRecords& skipped)
{
    const std::uint32_t total = skipped.Total();
    if (total == 0)
        return {};
    std::string text = std::to_string(total) + (total == 1 ? " record skipped:" : " records skipped:");
    AppendReason(text, skipped.outsideTarget, "outside the target folder", "outside the target folder");
    AppendReason(text, skipped.hiddenName, "hidden name", "hidden names");
    AppendReason(text, skipped.unusableName, "name holding \"/\" or NUL", "names holding \"/\" or NUL");
    return text;
}

}  // namespace zun
