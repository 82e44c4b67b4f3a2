#pragma once

#include "archive_job.h"
#include "message_kind.h"
#include "zun/app/result_texts.h"

#include <functional>
#include <string>
#include <string_view>

namespace zun::batch {

using MessageKind = app::MessageKind;

// "/i" widens the main file list's mask and the open dialog's filter to images as well.
inline constexpr std::string_view kCompressionModeFileMask = "*.eez;*.eep";
inline constexpr std::string_view kCompressionModeOpenFilter =
    "All File (*.eep; *.eez)|*.eep; *.eez|EEP File (*.eep)|*.eep|ZIP File (*.eez)|*.eez";

// What the batch run shows of its folders and names: the compression tab's edits echo them as
// they are taken, and status panel 1 the result. The run keeps its own values; without a window
// nothing is shown. Texts are UTF-8.
class BatchView {
public:
    virtual ~BatchView() = default;

    virtual void ShowSrcFolder(const std::string& /*text*/) {}
    virtual void ShowFileName(const std::string& /*text*/) {}
    virtual void ShowDestFolder(const std::string& /*text*/) {}
    // The package made or the image unpacked: the progress bar emptied, its name in status panel 1.
    virtual void ShowResult(const std::string& /*name*/) {}
};

// What the batch run asks of the window: its boxes (besides which a switch given in a terminal
// writes there), its close, the compression mode and the help window.
struct BatchRequests {
    // A catalogue text in the window's language; unset: the built-in text.
    std::function<std::string(app::ResultTextId)> text;
    // A modal box with one OK button.
    std::function<void(MessageKind, const std::string&)> showMessage;
    // Posts a close request to the main window: the program ends once the message loop runs.
    std::function<void()> requestClose;
    // "/i": show the window at once with the compression tab (TabSheet2), the help item mHelp
    // and the separator N2; set lbFile's mask to kCompressionModeFileMask and OpenDialog1's
    // filter to kCompressionModeOpenFilter.
    std::function<void()> showCompressionMode;
    // "/?": ShowHelpForm, modal, before the main window is shown.
    std::function<void()> showHelpWindow;

    std::string Text(app::ResultTextId id) const
    {
        return text ? text(id) : std::string(app::TextOf(id).builtIn);
    }
};

// Where the batch run's work shows and whom it asks: the window's parts, or the terminal.
struct BatchParts {
    BatchView& view;
    files::ArchiveView& progress;
    BatchRequests window;
};

}  // namespace zun::batch
