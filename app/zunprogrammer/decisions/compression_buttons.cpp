#include "compression_buttons.h"

namespace zun::app {

namespace {

// What a button needs to be enabled.
enum class Needs {
    Unchanged,  // the event leaves the button as it is
    SourceFolder,
    FileName,
    DestinationName,
    SourceFolderAndFileName,
};

struct Rule {
    CompressionEvent event;
    Needs compress;
    Needs unCompress;
};

constexpr Rule kRules[] = {
    {CompressionEvent::Started, Needs::SourceFolderAndFileName, Needs::SourceFolderAndFileName},
    {CompressionEvent::SourceOrFileEdited, Needs::SourceFolder, Needs::FileName},
    {CompressionEvent::DestinationEdited, Needs::Unchanged, Needs::DestinationName},
    {CompressionEvent::BrowserMoved, Needs::SourceFolder, Needs::SourceFolderAndFileName},
};

bool Enabled(Needs needs, const CompressionFacts& facts, bool current)
{
    switch (needs) {
    case Needs::Unchanged:
        return current;
    case Needs::SourceFolder:
        return facts.sourceFolderExists;
    case Needs::FileName:
        return facts.fileNamed;
    case Needs::DestinationName:
        return facts.destinationNamed;
    case Needs::SourceFolderAndFileName:
        return facts.sourceFolderExists && facts.fileNamed;
    }
    return current;
}

}  // namespace

CompressionButtons CompressionButtonsAfter(CompressionEvent event, const CompressionFacts& facts,
                                           CompressionButtons current)
{
    for (const Rule& rule : kRules) {
        if (rule.event == event) {
            return {Enabled(rule.compress, facts, current.compress),
                    Enabled(rule.unCompress, facts, current.unCompress)};
        }
    }
    return current;
}

}  // namespace zun::app
