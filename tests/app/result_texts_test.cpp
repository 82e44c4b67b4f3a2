// The catalogue of the boxes' texts: one entry per key, found by its name, and each cycle
// result's box.
#include "zun/app/result_texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zun::app {
namespace {

std::size_t Placeholders(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t at = text.find("%s"); at != std::string_view::npos; at = text.find("%s", at + 2)) {
        ++count;
    }
    return count;
}

TEST(ResultTexts, EveryKeyOnceFoundByItsNameWithItsArguments)
{
    std::set<std::string_view> keys;
    for (const ResultText& text : ResultTexts()) {
        EXPECT_TRUE(keys.insert(text.key).second) << text.key;
        EXPECT_EQ(&TextOf(text.id), &text) << text.key;
        EXPECT_FALSE(text.builtIn.empty()) << text.key;
        if (text.arguments == kNotAPattern) {
            EXPECT_EQ(text.builtIn.find('%'), std::string_view::npos) << text.key;
        } else {
            // A built-in pattern takes no more texts than it is given.
            EXPECT_LE(Placeholders(text.builtIn), static_cast<std::size_t>(text.arguments)) << text.key;
        }
    }
    EXPECT_EQ(keys.size(), 36u);
}

TEST(ResultTexts, EachCycleResultHasItsBox)
{
    struct Row {
        int code;
        CycleResult named;
        std::string_view key;
        int arguments;
    };
    const Row rows[] = {
        {0, CycleResult::Success, "strUpddateOk", kNotAPattern},
        {1, CycleResult::PortNotOpened, "strUpddatePort", 2},
        {2, CycleResult::NoAnswer, "strUpddateInit", 1},
        {3, CycleResult::WriteFailed, "strUpddateMem", kNotAPattern},
        {4, CycleResult::WriteFailed, "strUpddateMem", kNotAPattern},
        {255, CycleResult::WriteFailed, "strUpddateMem", kNotAPattern},
        {-1, CycleResult::WriteFailed, "strUpddateMem", kNotAPattern},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CycleResultOf(row.code), row.named) << row.code;
        EXPECT_EQ(TextOf(CycleResultOf(row.code)).key, row.key) << row.code;
        EXPECT_EQ(TextOf(CycleResultOf(row.code)).arguments, row.arguments) << row.code;
    }
    EXPECT_EQ(TextOf(CycleResult::Success).builtIn, "Aktualizacja zakończona powodzeniem.");
}

}  // namespace
}  // namespace zun::app
