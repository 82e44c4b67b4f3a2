#pragma once

#include "message_kind.h"
#include "zun/app/result_texts.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zun::batch {

using MessageKind = app::MessageKind;

// "/i" widens the main file list's mask and the open dialog's filter to images as well.
inline constexpr std::string_view kCompressionModeFileMask = "*.eez;*.eep";
inline constexpr std::string_view kCompressionModeOpenFilter =
    "All File (*.eep; *.eez)|*.eep; *.eez|EEP File (*.eep)|*.eep|ZIP File (*.eez)|*.eez";

// What the batch line needs of the main window. TMainForm implements it; tests and the run
// without a display use their own. Texts are UTF-8.
class BatchHost {
public:
    BatchHost() = default;
    BatchHost(const BatchHost&) = delete;
    BatchHost& operator=(const BatchHost&) = delete;
    virtual ~BatchHost() = default;

    // The compression tab's edits: the batch run keeps its folders and names in them.
    virtual void SetSrcFolderText(const std::string& text) = 0;
    virtual std::string SrcFolderText() const = 0;
    virtual void SetFilenameText(const std::string& text) = 0;
    virtual std::string FilenameText() const = 0;
    virtual void SetDestFolderText(const std::string& text) = 0;
    virtual std::string DestFolderText() const = 0;

    // The hourglass while the archiver works; restored also when it fails.
    virtual void SetBusyCursor(bool busy) = 0;
    // Status panel 1 (the second panel); an empty text clears it.
    virtual void SetStatusPanel1Text(const std::string& text) = 0;
    virtual void ResetProgressBar() = 0;

    // The main window's archiver event handlers, installed on the archiver for one operation.
    virtual void ShowCompressingFile(const std::string& FileName) = 0;
    virtual void ShowDecompressingFile(const std::string& FileName, bool& WriteFile) = 0;
    virtual void ShowProgress(std::int32_t Position, std::int32_t Total) = 0;

    // A catalogue text in the window's language; without a window, the built-in text.
    virtual std::string Text(app::ResultTextId id) const { return std::string(app::TextOf(id).builtIn); }

    // A modal box with one OK button.
    virtual void ShowMessage(MessageKind kind, const std::string& text) = 0;
    // The archiver's own empty-folder message (TJvZlibMultiple::ShowErrorMessage): an error box.
    virtual void ShowPackerMessage(const std::string& text) = 0;
    // Posts a close request to the main window: the program ends once the message loop runs.
    virtual void RequestClose() = 0;

    // "/i": show the window at once with the compression tab (TabSheet2), the help item mHelp
    // and the separator N2; set lbFile's mask to kCompressionModeFileMask and OpenDialog1's
    // filter to kCompressionModeOpenFilter.
    virtual void ShowCompressionMode() = 0;
    // "/?": ShowHelpForm, modal, before the main window is shown.
    virtual void ShowHelpWindow() = 0;
};

}  // namespace zun::batch
