#pragma once

namespace zun::app {

// What changes the compression tab's two buttons.
enum class CompressionEvent {
    Started,  // the window's start-up filled the tab
    SourceOrFileEdited,  // edSrcFolder or edFilename changed
    DestinationEdited,  // edDestFolder changed
    BrowserMoved,  // another folder or file was chosen in the browser
};

// What the rules look at.
struct CompressionFacts {
    bool sourceFolderExists = false;  // edSrcFolder names an existing folder
    bool fileNamed = false;  // edFilename is not empty
    bool destinationNamed = false;  // edDestFolder is not empty
};

struct CompressionButtons {
    bool compress = false;  // btnCompress
    bool unCompress = false;  // btnUnCompress
};

// The buttons' states after an event; a button the event's rule leaves alone keeps its state.
CompressionButtons CompressionButtonsAfter(CompressionEvent event, const CompressionFacts& facts,
                                           CompressionButtons current);

}  // namespace zun::app
