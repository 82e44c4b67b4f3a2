#pragma once

#include <iosfwd>
#include <string>

#include "batch_host.h"

namespace zun::batch {

// A message box's text as terminal lines: CR LF becomes LF, a line feed ends the text, and every
// other control character is shown as \xNN.
std::string TerminalText(const std::string& boxText);

// Passes everything on to the window and writes each message to the terminal as well, for the
// user who started the batch switch from a script: information to out, errors (the archiver's
// empty-folder message too) to err. The terminal gets the text before the modal box waits.
class EchoingBatchHost final : public BatchHost {
public:
    EchoingBatchHost(BatchHost& window, std::ostream& out, std::ostream& err)
        : window_(window), out_(out), err_(err)
    {}

    void SetSrcFolderText(const std::string& text) override { window_.SetSrcFolderText(text); }
    std::string SrcFolderText() const override { return window_.SrcFolderText(); }
    void SetFilenameText(const std::string& text) override { window_.SetFilenameText(text); }
    std::string FilenameText() const override { return window_.FilenameText(); }
    void SetDestFolderText(const std::string& text) override { window_.SetDestFolderText(text); }
    std::string DestFolderText() const override { return window_.DestFolderText(); }
    void SetBusyCursor(bool busy) override { window_.SetBusyCursor(busy); }
    void SetStatusPanel1Text(const std::string& text) override { window_.SetStatusPanel1Text(text); }
    void ResetProgressBar() override { window_.ResetProgressBar(); }
    void ShowCompressingFile(const std::string& FileName) override { window_.ShowCompressingFile(FileName); }
    void ShowDecompressingFile(const std::string& FileName, bool& WriteFile) override
    {
        window_.ShowDecompressingFile(FileName, WriteFile);
    }
    void ShowProgress(std::int32_t Position, std::int32_t Total) override
    {
        window_.ShowProgress(Position, Total);
    }
    std::string Text(app::ResultTextId id) const override { return window_.Text(id); }
    void ShowMessage(MessageKind kind, const std::string& text) override;
    void ShowPackerMessage(const std::string& text) override;
    void RequestClose() override { window_.RequestClose(); }
    void ShowCompressionMode() override { window_.ShowCompressionMode(); }
    void ShowHelpWindow() override { window_.ShowHelpWindow(); }

private:
    BatchHost& window_;
    std::ostream& out_;
    std::ostream& err_;
};

// The batch run without any window: the edits are plain texts, the cursor, status bar and
// progress bar are not there, and messages go to the terminal only. The interactive switches
// cannot happen here (see RunHeadlessBatch).
class TerminalBatchHost final : public BatchHost {
public:
    TerminalBatchHost(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

    void SetSrcFolderText(const std::string& text) override { srcFolder_ = text; }
    std::string SrcFolderText() const override { return srcFolder_; }
    void SetFilenameText(const std::string& text) override { filename_ = text; }
    std::string FilenameText() const override { return filename_; }
    void SetDestFolderText(const std::string& text) override { destFolder_ = text; }
    std::string DestFolderText() const override { return destFolder_; }
    void SetBusyCursor(bool) override {}
    void SetStatusPanel1Text(const std::string&) override {}
    void ResetProgressBar() override {}
    void ShowCompressingFile(const std::string&) override {}
    void ShowDecompressingFile(const std::string&, bool&) override {}
    void ShowProgress(std::int32_t, std::int32_t) override {}
    void ShowMessage(MessageKind kind, const std::string& text) override;
    void ShowPackerMessage(const std::string& text) override;
    void RequestClose() override { closeRequested_ = true; }
    void ShowCompressionMode() override {}
    void ShowHelpWindow() override {}

    bool CloseRequested() const { return closeRequested_; }

private:
    std::ostream& out_;
    std::ostream& err_;
    std::string srcFolder_;
    std::string filename_;
    std::string destFolder_;
    bool closeRequested_ = false;
};

}  // namespace zun::batch
