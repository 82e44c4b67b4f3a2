#include "status_bar_view.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

#include <algorithm>

namespace zun::app {

StatusBarView::StatusBarView(QStatusBar& statusBar, QLabel& sizePanel, QLabel& filePanel,
                             QProgressBar& progressBar)
    : statusBar_(statusBar), sizePanel_(sizePanel), filePanel_(filePanel), progressBar_(progressBar)
{}

void StatusBarView::ShowFile(const QString& text)
{
    filePanel_.setText(text);
}

void StatusBarView::ShowSize(const QString& text)
{
    sizePanel_.setText(text);
}

void StatusBarView::ResetProgress()
{
    progressBar_.setValue(0);
}

void StatusBarView::ArchiveStarted()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ShowFile(QString());
    ResetProgress();
}

void StatusBarView::ShowCompressingFile(const std::string& FileName)
{
    ShowWorkingOn(FileName);
}

void StatusBarView::ShowDecompressingFile(const std::string& FileName, bool& /*WriteFile*/)
{
    ShowWorkingOn(FileName);  // every file is written: the flag stays as the archiver set it
}

void StatusBarView::ShowProgress(std::int32_t Position, std::int32_t Total)
{
    // An empty file reports a total of 0; a range of 0 ... 0 would make the bar a busy
    // indicator instead of an empty bar.
    const std::int32_t maximum = Total > 0 ? Total : 1;
    if (progressBar_.minimum() != 0 || progressBar_.maximum() != maximum)
        progressBar_.setRange(0, maximum);
    // The bar paints itself at once, and only when its fill moves by a pixel: a report per KiB
    // unpacked would otherwise be a paint per KiB.
    progressBar_.setValue(std::clamp(Position, 0, maximum));
}

void StatusBarView::ArchiveEnded()
{
    QApplication::restoreOverrideCursor();
}

void StatusBarView::ShowWorkingOn(const std::string& fileName)
{
    ShowFile(QString::fromStdString(fileName));
    statusBar_.repaint();
}

}  // namespace zun::app
