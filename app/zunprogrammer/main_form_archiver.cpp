// The handlers the window lends to the package archiver: each file's name in status panel 1,
// the progress in the progress bar, and the window redrawn at once (no user input is taken
// while the archiver works).
#include "main_form.h"

#include "zun/archive/jv_zlib_multiple.h"

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

namespace zun::app {

std::unique_ptr<TJvZlibMultiple> TMainForm::MakeArchiver()
{
    auto archiver = std::make_unique<TJvZlibMultiple>();
    archiver->ShowErrorMessage = [this](const std::string& text) {
        ShowMessage(MessageKind::Error, QString::fromStdString(text));
    };
    return archiver;
}

void TMainForm::ShowStatusFile(const QString& text)
{
    FControls.statusFile->setText(text);
}

void TMainForm::ShowCompressingFile(const std::string& fileName)
{
    ShowStatusFile(QString::fromStdString(fileName));
    FControls.StatusBar->repaint();
}

void TMainForm::ShowDecompressingFile(const std::string& fileName, bool& /*writeFile*/)
{
    // Every file is written: the flag stays as the archiver set it.
    ShowStatusFile(QString::fromStdString(fileName));
    FControls.StatusBar->repaint();
}

void TMainForm::ShowProgress(int position, int total)
{
    // An empty file reports a total of 0; a range of 0 ... 0 would make the bar a busy
    // indicator instead of an empty bar.
    FControls.ProgressBar->setRange(0, total > 0 ? total : 1);
    FControls.ProgressBar->setValue(total > 0 ? position : 0);
    FControls.ProgressBar->repaint();
}

}  // namespace zun::app
