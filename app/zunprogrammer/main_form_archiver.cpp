// The handlers the window lends to the package archiver: each file's name in status panel 1,
// the progress in the progress bar, and the window redrawn at once (no user input is taken
// while the archiver works).
#include "main_form.h"

#include "zun/archive/jv_zlib_multiple.h"

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

namespace zun::app {

// An archiver for one action, showing its work in this window. A packing raises no
// unpacking events and the other way round, so every action can carry all three handlers.
std::unique_ptr<TJvZlibMultiple> TMainForm::MakeArchiver()
{
    auto archiver = std::make_unique<TJvZlibMultiple>();
    archiver->OnProgress = [this](TJvZlibMultiple&, std::int32_t position, std::int32_t total) {
        ShowProgress(position, total);
    };
    archiver->OnCompressingFile = [this](TJvZlibMultiple&, const std::string& name) {
        ShowCompressingFile(name);
    };
    archiver->OnDecompressingFile = [this](TJvZlibMultiple&, const std::string& name, bool& write) {
        ShowDecompressingFile(name, write);
    };
    archiver->ShowErrorMessage = [this](const std::string& text) { ShowPackerMessage(text); };
    return archiver;
}

void TMainForm::ShowStatusFile(const QString& text)
{
    controls_.statusFile->setText(text);
}

void TMainForm::ShowCompressingFile(const std::string& fileName)
{
    ShowStatusFile(QString::fromStdString(fileName));
    controls_.StatusBar->repaint();
}

void TMainForm::ShowDecompressingFile(const std::string& fileName, bool& /*writeFile*/)
{
    // Every file is written: the flag stays as the archiver set it.
    ShowStatusFile(QString::fromStdString(fileName));
    controls_.StatusBar->repaint();
}

void TMainForm::ShowProgress(std::int32_t position, std::int32_t total)
{
    // An empty file reports a total of 0; a range of 0 ... 0 would make the bar a busy
    // indicator instead of an empty bar.
    controls_.ProgressBar->setRange(0, total > 0 ? total : 1);
    controls_.ProgressBar->setValue(total > 0 ? position : 0);
    controls_.ProgressBar->repaint();
}

}  // namespace zun::app
