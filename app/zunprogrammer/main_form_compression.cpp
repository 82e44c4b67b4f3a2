// The compression tab: packing a folder into a package and unpacking a package, with the
// enabling of its two buttons as each edit changes.
#include "main_form.h"

#include "busy_cursor.h"
#include "widgets/directory_list_box.h"
#include "widgets/drive_combo_box.h"
#include "widgets/file_list_box.h"

#include "zun/archive/archive_error.h"
#include "zun/archive/jv_zlib_multiple.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <optional>
#include <string>

namespace zun::app {

void TMainForm::edSrcFolderChange()
{
    controls_.btnCompress->setEnabled(SourceFolderExists());
    controls_.btnUnCompress->setEnabled(!controls_.edFilename->text().isEmpty());
}

void TMainForm::edFilenameChange()
{
    edSrcFolderChange();  // both edits enable the buttons by the same rule
}

void TMainForm::edDestFolderChange()
{
    controls_.btnUnCompress->setEnabled(!controls_.edDestFolder->text().isEmpty());
}

void TMainForm::btnDestFolderClick()
{
    if (const auto folder = context_.ui->ChooseFolder(this, QStringLiteral("Wybierz folder wynikowy"),
                                                      controls_.edDestFolder->text())) {
        controls_.edDestFolder->setText(*folder);
    }
}

void TMainForm::btnCompressClick()
{
    RunArchiveAction([this](TJvZlibMultiple& archiver) {
        // Packing from the tab never enters sub-folders.
        archiver.PackFolderToFile(controls_.edSrcFolder->text().toStdString(), false,
                                  controls_.edFilename->text().toStdString());
    });
}

void TMainForm::btnUnCompressClick()
{
    RunArchiveAction([this](TJvZlibMultiple& archiver) {
        archiver.UnpackFile(controls_.edFilename->text().toStdString(),
                            controls_.edDestFolder->text().toStdString(), true, true);
    });
}

// Both actions: the archiver's result name in the file name edit and the status bar, the
// browser redrawn. A failure shows its text and leaves the edit, the status bar and the progress
// bar as they were.
void TMainForm::RunArchiveAction(const std::function<void(TJvZlibMultiple&)>& action)
{
    QString failure;
    const std::optional<std::string> result = RunArchiver(action, failure);
    if (!result) {
        ShowMessage(MessageKind::Error, failure);
        return;
    }
    controls_.edFilename->setText(QString::fromStdString(*result));
    controls_.ProgressBar->setValue(0);
    controls_.statusSize->clear();
    ShowStatusFile(controls_.edFilename->text());
    controls_.cbDrive->repaint();
    controls_.lbDirectory->repaint();
    controls_.lbFile->repaint();
}

// Any archiver action, with the busy cursor while it works and status panel 1 and the progress
// bar cleared first: the archiver's result name, or nothing when it failed (`failure` then
// holds the text to show).
std::optional<std::string> TMainForm::RunArchiver(const std::function<void(TJvZlibMultiple&)>& action,
                                                  QString& failure)
{
    try {
        const BusyCursor busy;
        std::unique_ptr<TJvZlibMultiple> archiver = MakeArchiver();
        ShowStatusFile(QString());
        controls_.ProgressBar->setValue(0);
        action(*archiver);
        return archiver->ResultFileName;
    } catch (const ArchiveError& error) {
        failure = QString::fromStdString(error.what());
        return std::nullopt;
    }
}

}  // namespace zun::app
