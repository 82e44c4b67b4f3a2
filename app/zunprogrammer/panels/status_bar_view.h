#pragma once

#include "archive_job.h"

#include <QString>

#include <cstdint>
#include <string>

class QLabel;
class QProgressBar;
class QStatusBar;

namespace zun::app {

// The main window's status bar and progress bar as its roads use them, and as the view of a run
// of the package archiver: each file's name in status panel 1, the progress in the progress bar,
// the window redrawn at once (no user input is taken while the archiver works), the hourglass
// meanwhile.
class StatusBarView final : public files::ArchiveView {
public:
    StatusBarView(QStatusBar& statusBar, QLabel& sizePanel, QLabel& filePanel, QProgressBar& progressBar);

    void ShowFile(const QString& text);  // status panel 1
    void ShowSize(const QString& text);  // status panel 0
    void ResetProgress();

    void ArchiveStarted() override;
    void ShowCompressingFile(const std::string& FileName) override;
    void ShowDecompressingFile(const std::string& FileName, bool& WriteFile) override;
    void ShowProgress(std::int32_t Position, std::int32_t Total) override;
    void ArchiveEnded() override;

private:
    // The archiver's current file in status panel 1, drawn at once.
    void ShowWorkingOn(const std::string& fileName);

    QStatusBar& statusBar_;
    QLabel& sizePanel_;
    QLabel& filePanel_;
    QProgressBar& progressBar_;
};

}  // namespace zun::app
