#include "main_form_status.h"

#include "busy_cursor.h"
#include "main_form_controls.h"

#include "zun/archive/archive_error.h"
#include "zun/archive/jv_zlib_multiple.h"

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

#include <algorithm>

namespace zun::app {

MainFormStatus::MainFormStatus(const MainFormControls& controls,
                               std::function<void(const QString&)> showError)
    : controls_(controls), showError_(std::move(showError))
{}

void MainFormStatus::ShowFile(const QString& text)
{
    controls_.statusFile->setText(text);
}

void MainFormStatus::ShowSize(const QString& text)
{
    controls_.statusSize->setText(text);
}

void MainFormStatus::ResetProgress()
{
    controls_.ProgressBar->setValue(0);
}

void MainFormStatus::ShowProgress(std::int32_t position, std::int32_t total)
{
    // An empty file reports a total of 0; a range of 0 ... 0 would make the bar a busy
    // indicator instead of an empty bar.
    QProgressBar* bar = controls_.ProgressBar;
    const std::int32_t maximum = total > 0 ? total : 1;
    if (bar->minimum() != 0 || bar->maximum() != maximum)
        bar->setRange(0, maximum);
    // The bar paints itself at once, and only when its fill moves by a pixel: a report per KiB
    // unpacked would otherwise be a paint per KiB.
    bar->setValue(std::clamp(position, 0, maximum));
}

void MainFormStatus::ShowWorkingOn(const std::string& fileName)
{
    ShowFile(QString::fromStdString(fileName));
    controls_.StatusBar->repaint();
}

// An archiver for one action, showing its work in this window. A packing raises no unpacking
// events and the other way round, so every action can carry all three handlers. Every file is
// written: the unpacking event leaves its flag as the archiver set it.
std::unique_ptr<TJvZlibMultiple> MainFormStatus::MakeArchiver()
{
    auto archiver = std::make_unique<TJvZlibMultiple>();
    archiver->OnProgress = [this](TJvZlibMultiple&, std::int32_t position, std::int32_t total) {
        ShowProgress(position, total);
    };
    archiver->OnCompressingFile = [this](TJvZlibMultiple&, const std::string& name) { ShowWorkingOn(name); };
    archiver->OnDecompressingFile = [this](TJvZlibMultiple&, const std::string& name, bool&) {
        ShowWorkingOn(name);
    };
    archiver->ShowErrorMessage = [this](const std::string& text) {
        showError_(QString::fromStdString(text));
    };
    return archiver;
}

std::optional<std::string> MainFormStatus::RunArchiver(const std::function<void(TJvZlibMultiple&)>& action,
                                                       QString& failure)
{
    try {
        const BusyCursor busy;
        std::unique_ptr<TJvZlibMultiple> archiver = MakeArchiver();
        ShowFile(QString());
        ResetProgress();
        action(*archiver);
        return archiver->ResultFileName;
    } catch (const ArchiveError& error) {
        failure = QString::fromStdString(error.what());
        return std::nullopt;
    }
}

}  // namespace zun::app
