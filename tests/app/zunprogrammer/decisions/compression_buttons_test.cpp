// The compression tab's two buttons after each event, for every combination of what the rules
// look at.
#include "compression_buttons.h"

#include <gtest/gtest.h>

namespace zun::app {
namespace {

TEST(CompressionButtons, EachEventFollowsItsRule)
{
    using Event = CompressionEvent;
    for (int bits = 0; bits < 16; ++bits) {
        const CompressionFacts facts{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
        const CompressionButtons current{(bits & 8) != 0, (bits & 8) == 0};
        const bool source = facts.sourceFolderExists;
        const bool named = facts.fileNamed;
        struct Row {
            Event event;
            bool compress;
            bool unCompress;
        };
        const Row rows[] = {
            {Event::Started, source && named, source && named},
            {Event::SourceOrFileEdited, source, named},
            {Event::DestinationEdited, current.compress, facts.destinationNamed},
            {Event::BrowserMoved, source, source && named},
        };
        for (const Row& row : rows) {
            const CompressionButtons after = CompressionButtonsAfter(row.event, facts, current);
            EXPECT_EQ(after.compress, row.compress) << static_cast<int>(row.event) << " " << bits;
            EXPECT_EQ(after.unCompress, row.unCompress) << static_cast<int>(row.event) << " " << bits;
        }
    }
}

}  // namespace
}  // namespace zun::app
