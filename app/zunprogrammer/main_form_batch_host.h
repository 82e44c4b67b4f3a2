#pragma once

#include "batch_host.h"

#include <QString>

#include <functional>

namespace zun::app {

class CompressionTab;
class MainFormStatus;

// The main window as the batch run sees it: the compression tab's edits, the cursor, the status
// bar, the progress bar, boxes, and the few requests that change the window itself.
class MainFormBatchHost final : public batch::BatchHost {
public:
    struct WindowRequests {
        std::function<void(MessageKind, const QString&)> showMessage;
        std::function<void()> requestClose;
        std::function<void()> showCompressionMode;
        std::function<void()> showHelpWindow;
        std::function<QString(ResultTextId)> text;  // a catalogue text in the window's language
    };

    MainFormBatchHost(CompressionTab& tab, MainFormStatus& status, WindowRequests window);

    void SetSrcFolderText(const std::string& text) override;
    std::string SrcFolderText() const override;
    void SetFilenameText(const std::string& text) override;
    std::string FilenameText() const override;
    void SetDestFolderText(const std::string& text) override;
    std::string DestFolderText() const override;
    void SetBusyCursor(bool busy) override;
    void SetStatusPanel1Text(const std::string& text) override;
    void ResetProgressBar() override;
    void ShowCompressingFile(const std::string& fileName) override;
    void ShowDecompressingFile(const std::string& fileName, bool& writeFile) override;
    void ShowProgress(std::int32_t position, std::int32_t total) override;
    std::string Text(ResultTextId id) const override;
    void ShowMessage(MessageKind kind, const std::string& text) override;
    void ShowPackerMessage(const std::string& text) override;
    void RequestClose() override;
    void ShowCompressionMode() override;
    void ShowHelpWindow() override;

private:
    CompressionTab& tab_;
    MainFormStatus& status_;
    WindowRequests window_;
};

}  // namespace zun::app
