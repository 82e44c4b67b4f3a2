// The main window's commands and how it shows what they did: each handler is a call into the
// object that does the work (the session, a panel, another window); the window shows the outcome.
#include "main_form.h"

#include "backup_file_name.h"
#include "file_kinds.h"
#include "instruction_document.h"
#include "outcome_messages.h"
#include "panels/compression_tab.h"
#include "panels/file_browser_panel.h"
#include "panels/remote_view.h"
#include "panels/status_bar_view.h"
#include "port_setting.h"
#include "programmer_session.h"
#include "search_address.h"
#include "widgets/port_combo_box.h"

#include "zun/localisation/ini_file.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>

namespace zun::app {

using session::Command;
using session::Result;

void TMainForm::cbComChange()
{
    if (const std::optional<PortChoice> port = port_->Chosen()) {  // a text that is no item leaves the port
        session_->SetPort(*port);
    }
}

// Making a file current: the session unpacks a package and reads the image; the window shows the
// remote's picture and model name, or why the load ended early. Whenever a load ends early,
// nothing is current afterwards and nothing of the load stays on show.
void TMainForm::LoadCurrentFile(const QString& fileName)
{
    const files::LoadedFile loaded = session_->Load(fileName, *status_);
    switch (loaded.stop) {
    case files::LoadStop::Busy:
        return;
    case files::LoadStop::UnpackFailed:
        // The archive's text says what went wrong, the line above it with which package.
        EndLoadEarly();
        ShowMessage(MessageKind::Error,
                    QDir::toNativeSeparators(fileName) + QLatin1String("\r\n") + loaded.reason);
        return;
    case files::LoadStop::ImageMissing:
        EndLoadEarly();
        ShowMessage(MessageKind::Error, loaded.reason);
        return;
    case files::LoadStop::NoImageInPackage:
        EndLoadEarly();
        ShowMessage(MessageKind::Error,
                    LookedUpText(ResultTextId::NoImageInPackage, Translations())
                        + QDir::toNativeSeparators(loaded.fileName));
        return;
    case files::LoadStop::ReadFailed:
    case files::LoadStop::UnknownModel:
    case files::LoadStop::None:
        break;
    }
    if (loaded.unpacked) {
        status_->ResetProgress();
        if (loaded.stop != files::LoadStop::None) {
            status_->ShowFile(loaded.fileName);  // the package's image stays named while its box is shown
        }
    }
    if (loaded.stop == files::LoadStop::ReadFailed) {
        EndLoadEarly();
        ShowMessage(MessageKind::Error, loaded.reason);
        return;
    }
    remote_->HidePicture();
    if (!loaded.model) {
        ShowMessage(MessageKind::Information, UnknownModelMessage(Translations()).text);
        EndLoadEarly();
        return;
    }
    remote_->ShowModel(*loaded.model);
    browser_->HighlightCurrentImage();
    status_->ShowSize(QStringLiteral("Size=%1 Bytes").arg(loaded.bytes.size()));
    status_->ShowFile(CurrentFileName());
}

// Nothing of the load stays on show: no current file, no picture, an empty progress bar and
// status panels that name no file and no size.
void TMainForm::EndLoadEarly()
{
    mCloseFileClick();
    status_->ResetProgress();
    status_->ShowSize(QString());
    status_->ShowFile(QString());
}

void TMainForm::mOpenFileClick()
{
    const std::optional<QString> chosen =
        context_.ui->ChooseFileToOpen(this, browser_->Folder(), OpenDialog().nameFilters());
    if (!chosen) {
        return;
    }
    browser_->ShowFile(*chosen);
    compression_->SetSrcFolder(*chosen);
    LoadCurrentFile(*chosen);
}

void TMainForm::mCloseFileClick()
{
    session_->CloseFile();
    remote_->Clear();
}

void TMainForm::BAutoClick()
{
    session_->Update();
}

void TMainForm::mReadMemoryClick()
{
    session_->Read();
}

void TMainForm::mSaveTraceClick()
{
    // The trace belongs to the engine's thread while a cycle runs.
    if (!session_->HasTrace()) {
        return;
    }
    const QString name = CurrentFileName().isEmpty() ? QStringLiteral("trace")
                                                     : QFileInfo(CurrentFileName()).completeBaseName();
    SaveWithChooser(QDir(browser_->Folder()).filePath(name + ExtensionText(kTraceExtension)),
                    MaskOf(kTraceExtension), [this](const QString& path) { session_->SaveTrace(path); });
}

void TMainForm::SaveWithChooser(const QString& suggested, const QString& filter,
                                const std::function<void(const QString&)>& save)
{
    if (const std::optional<QString> chosen = context_.ui->ChooseFileToSave(this, suggested, {filter})) {
        save(*chosen);
    }
}

// An outcome in its box; after a run of the engine the controls come back once the box is read
// (unless the update follows a backup), a memory read is offered for saving, and a close that
// waited for the run happens.
void TMainForm::SessionFinished(const session::Outcome& outcome)
{
    if (outcome.result == Result::Busy) {
        return;
    }
    const bool update = outcome.command == Command::Update;
    if (update && outcome.result == Result::Success) {
        controls_.ProgressBar->setValue(controls_.ProgressBar->maximum());  // full under the success box
    }
    if (const std::optional<OutcomeBox> box = OutcomeMessage(outcome, Translations())) {
        ShowMessage(box->kind, box->text, box->detail);
    }
    const bool engineRun = outcome.command == Command::Backup || outcome.command == Command::Read
        || (update && outcome.result != Result::NoImage);
    const int code = outcome.result <= Result::MemoryFailed ? outcome.EngineCode() : 0;
    if (!engineRun) {
        return;
    }
    if (session_->IsBusy()) {
        emit ReadFinished(code);  // the backup is kept; the update follows, the controls still disabled
        return;
    }
    controls_.ProgressBar->setValue(0);
    SetCycleControlsEnabled(true);
    if (outcome.command == Command::Read && outcome.result == Result::Success && !closeAfterCycle_) {
        SaveWithChooser(
            QDir(browser_->Folder()).filePath(BackupFileName(QDateTime::currentDateTime(), outcome.image)),
            MaskOf(path_text::kImageExtension), [this](const QString& path) { session_->SaveMemory(path); });
    }
    if (update) {
        emit UpdateFinished(code);
    } else {
        emit ReadFinished(code);
    }
    if (closeAfterCycle_) {
        close();
    }
}

// While the engine works, nothing can start another cycle, change the port or make a file current.
void TMainForm::SetCycleControlsEnabled(bool enabled)
{
    for (QAction* action : {controls_.mUpdate, controls_.mOpenFile, controls_.mCloseFile,
                            controls_.mReadMemory, controls_.mBackupBeforeUpdate}) {
        action->setEnabled(enabled);
    }
    for (QWidget* widget :
         std::initializer_list<QWidget*>{controls_.bUpdate, controls_.cbCom, compression_}) {
        widget->setEnabled(enabled);
    }
    browser_->SetChoosingEnabled(enabled);
    // The trace is read only between cycles.
    controls_.mSaveTrace->setEnabled(enabled && session_->HasTrace());
}

// The current image's instruction document in the desktop's viewer; printing is done there.
void TMainForm::mOpenPdfClick()
{
    if (CurrentFileName().isEmpty()) {
        return;
    }
    const QString document = QString::fromStdString(InstructionDocumentName(CurrentFileName().toStdString()));
    if (!QFileInfo::exists(document)) {
        ShowMessage(MessageKind::Error,
                    QString::fromStdString(MissingInstructionMessage(document.toStdString())));
        return;
    }
    OpenWithDesktop(QUrl::fromLocalFile(document), document);
}

void TMainForm::mPrintClick()
{
    mOpenPdfClick();
}

void TMainForm::mPrintSetupClick()
{
    if (!CurrentFileName().isEmpty()) {
        context_.ui->ShowPrinterSetup(this);
    }
}

void TMainForm::mSearchClick()
{
    const IniFile settings(context_.SettingsFile());
    const QString base =
        QString::fromUtf8(settings.ReadString(kSearchAddressSection, kSearchAddressKey, QByteArray()));
    const QString address = SearchAddress(SearchBaseAddress(base), CurrentAbbr);
    OpenWithDesktop(QUrl(address, QUrl::StrictMode), address);
}

void TMainForm::mmLanguageClick()
{
    otherWindows_.showKonfForm();
    repaint();
}

void TMainForm::mHelpClick()
{
    otherWindows_.showHelpForm();
    repaint();
}

void TMainForm::mmAboutClick()
{
    otherWindows_.showAboutBox();
    repaint();
}

void TMainForm::mCloseClick()
{
    close();
}

void TMainForm::OpenWithDesktop(const QUrl& target, const QString& shownName)
{
    if (!target.isValid() || !context_.ui->OpenWithDesktop(target)) {
        ShowMessage(MessageKind::Error,
                    LookedUpText(ResultTextId::DocumentNotOpened, Translations()) + shownName
                        + QLatin1String("\r\n\r\n")
                        + LookedUpText(ResultTextId::DocumentNotOpenedAdvice, Translations()));
    }
}

void TMainForm::ShowMessage(MessageKind kind, const QString& text, const QString& detail)
{
    context_.ui->ShowMessage(this, kind, BoxTitle(kind, Translations()), text, detail);
}

TextLookup TMainForm::Translations() const
{
    return [this](const QString& key, const QString& builtIn) { return Lg.LookupText(key, builtIn); };
}

void TMainForm::SetOpenFilter(const QString& windowsFilter)
{
    // The open-file box takes its filter in the form language files give it.
    openFilter_ = windowsFilter;
    if (auto dialog = translation_.FindComponent(QStringLiteral("OpenDialog1"))) {
        dialog->SetStringProperty(QStringLiteral("Filter"), windowsFilter);
    }
}

}  // namespace zun::app
