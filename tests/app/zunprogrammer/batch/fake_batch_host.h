#pragma once

#include <string>
#include <vector>

#include "batch_host.h"

namespace zun::test {

// A stand-in for the main window that records every call as a line, such as
// "edFilename=pack.eez", "cursor busy", "status1=", "progress 0", "box error: <text>",
// "packer: <text>", "close", "compression mode", "help window".
class FakeBatchHost final : public batch::BatchHost {
public:
    void SetSrcFolderText(const std::string& text) override;
    std::string SrcFolderText() const override { return srcFolder; }
    void SetFilenameText(const std::string& text) override;
    std::string FilenameText() const override { return filename; }
    void SetDestFolderText(const std::string& text) override;
    std::string DestFolderText() const override { return destFolder; }
    void SetBusyCursor(bool busy) override;
    void SetStatusPanel1Text(const std::string& text) override;
    void ResetProgressBar() override;
    void ShowCompressingFile(const std::string& FileName) override;
    void ShowDecompressingFile(const std::string& FileName, bool& WriteFile) override;
    void ShowProgress(std::int32_t Position, std::int32_t Total) override;
    void ShowMessage(batch::MessageKind kind, const std::string& text) override;
    void ShowPackerMessage(const std::string& text) override;
    void RequestClose() override;
    void ShowCompressionMode() override;
    void ShowHelpWindow() override;

    // Only the lines that a user sees as a box or a window change: boxes, packer messages,
    // close requests, the compression mode and the help window.
    std::vector<std::string> Shown() const;
    int CloseRequests() const;

    std::vector<std::string> calls;
    std::string srcFolder;
    std::string filename;
    std::string destFolder;
    std::string status1;
    bool busy = false;
};

}  // namespace zun::test
