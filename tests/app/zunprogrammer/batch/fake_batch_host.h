#pragma once

#include <string>
#include <vector>

#include "batch_view.h"

namespace zun::test {

// A stand-in for the main window's parts that records every call as a line, such as
// "edFilename=pack.eez", "cursor busy", "status1=", "progress 0", "box error: <text>", "close",
// "compression mode", "help window".
class FakeBatchHost final : public batch::BatchView, public files::ArchiveView {
public:
    void ShowSrcFolder(const std::string& text) override;
    void ShowFileName(const std::string& text) override;
    void ShowDestFolder(const std::string& text) override;
    void ShowResult(const std::string& name) override;

    void ArchiveStarted() override;
    void ShowCompressingFile(const std::string& FileName) override;
    void ShowDecompressingFile(const std::string& FileName, bool& WriteFile) override;
    void ShowProgress(std::int32_t Position, std::int32_t Total) override;
    void ArchiveEnded() override;

    // The window's requests, recorded here.
    batch::BatchRequests Requests();
    // The edits, the status bar and the requests of this window.
    batch::BatchParts Parts() { return {*this, *this, Requests()}; }

    // Only the lines that a user sees as a box or a window change: boxes, close requests, the
    // compression mode and the help window.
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
