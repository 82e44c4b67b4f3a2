// The main window's start-up, its wiring and its end (what each part says goes where, the
// settings, the command line), its commands and how it shows what they did: each handler is a
// call into the object that does the work (the session, a panel, another window).
#include "main_form.h"

#include "backup_file_name.h"
#include "batch_run.h"
#include "file_kinds.h"
#include "instruction_document.h"
#include "mounted_drives.h"
#include "outcome_messages.h"
#include "panels/compression_tab.h"
#include "panels/file_browser_panel.h"
#include "panels/remote_view.h"
#include "panels/status_bar_view.h"
#include "port_setting.h"
#include "programmer_session.h"
#include "search_address.h"
#include "terminal_messages.h"
#include "widgets/file_list_box.h"
#include "widgets/port_combo_box.h"

#include "zun/localisation/ini_file.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>

#include <algorithm>

namespace zun::app {

namespace {

// [Config] Backup: 1 reads the remote before each update; missing or 0 does not.
const QByteArray kConfig = "Config";
const QByteArray kBackup = "Backup";

QString FromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

using session::Command;
using session::ProgrammerSession;
using session::Result;

TMainForm::TMainForm(ProgramContext& context, OtherWindows otherWindows)
    : context_(context), otherWindows_(std::move(otherWindows)),
      session_(std::make_unique<ProgrammerSession>()), Lg(context.language), translation_(*this)
{
    setObjectName(QStringLiteral("MainForm"));
    BuildWindow();
    ConnectParts();
    FormCreate();
}

TMainForm::~TMainForm()
{
    FormDestroy();
}

TMemProg& TMainForm::Engine()
{
    return session_->Engine();
}

const QString& TMainForm::CurrentFileName() const
{
    return session_->CurrentFileName();
}

bool TMainForm::CycleRunning() const
{
    return session_ && session_->IsBusy();
}

// What each part says goes where: the browser's choices to the session and the compression tab,
// the session's progress and outcomes to the window.
void TMainForm::ConnectParts()
{
    connect(browser_, &FileBrowserPanel::FileChosen, this,
            [this](const QString& path) { LoadCurrentFile(path); });
    connect(browser_, &FileBrowserPanel::NameEchoed, compression_, &CompressionTab::SetFileName);
    connect(browser_, &FileBrowserPanel::SourceFolderShown, compression_, &CompressionTab::SetSrcFolder);
    connect(browser_, &FileBrowserPanel::PictureLeft, this, [this] { remote_->Clear(); });
    connect(browser_, &FileBrowserPanel::Moved, compression_,
            [this] { compression_->Apply(CompressionEvent::BrowserMoved); });
    connect(compression_, &CompressionTab::FilesWritten, browser_, &FileBrowserPanel::Redraw);

    connect(session_.get(), &ProgrammerSession::Busy, this, [this] {
        controls_.ProgressBar->setValue(0);
        SetCycleControlsEnabled(false);
    });
    connect(session_.get(), &ProgrammerSession::Progress, this, [this](int maximum, int position) {
        QProgressBar* bar = controls_.ProgressBar;
        if (maximum > 0 && bar->maximum() != maximum) {
            bar->setRange(0, maximum);
        }
        // The engine's last position may lie past its maximum; the bar would ignore it and stay short.
        bar->setValue(std::min(position, bar->maximum()));
    });
    connect(session_.get(), &ProgrammerSession::Finished, this,
            [this](const session::Outcome& outcome) { SessionFinished(outcome); });
}

// The start-up sequence, up to the command line.
void TMainForm::FormCreate()
{
    if (context_.prepareEngine) {
        context_.prepareEngine(session_->Engine());
    }
    LoadConfig();
    ApplyCreationRule();
    hintHook_ = std::make_unique<HintShowHook>();
    translation_.RebuildTitle();

    // Normal mode: the compression tab and the help entry stay hidden.
    controls_.PageCom->setTabVisible(controls_.PageCom->indexOf(compression_), false);
    controls_.mHelp->setVisible(false);
    controls_.N2->setVisible(false);

    browser_->SetPackageMask(MaskOf(path_text::kPackageExtension));
    SetOpenFilter(QStringLiteral("All File (*.eez)|*.eez"));

    // The lists echo into the compression tab's file name as they read the program's folder;
    // the tab starts with its own values all the same.
    const QString programFolder = context_.ProgramFolder();
    browser_->SetDrives(files::MountedDrives());
    browser_->ShowFolder(programFolder);
    compression_->SetSrcFolder(programFolder);
    compression_->SetDestFolder(programFolder);
    compression_->SetFileName(QString());
    compression_->SetSrcFolder(browser_->Folder());
    compression_->Apply(CompressionEvent::Started);

    HandleCommandLine();
}

void TMainForm::ApplyCreationRule()
{
    try {
        Lg.ApplyCreationRule(translation_);
    } catch (const IniWriteError& error) {
        ShowMessage(MessageKind::Error, QString::fromUtf8(error.what()));
    }
}

// The port box's place in the settings file (PortSetting) and the backup policy; the session is
// given the chosen port and the policy.
void TMainForm::LoadConfig()
{
    port_ = std::make_unique<PortSetting>(*controls_.cbCom, context_.SettingsFile());
    session_->SetPort(port_->Load(context_.serialDevices));
    // The system's serial devices are looked for when the user opens the port box.
    controls_.cbCom->SetBeforePopup([this] { port_->OfferDevices(); });

    const bool backup = IniFile(context_.SettingsFile()).ReadInteger(kConfig, kBackup, 0) == 1;
    controls_.mBackupBeforeUpdate->setChecked(backup);
    session_->SetBackupBeforeUpdate(backup);
    session_->SetBackupFolder(context_.BackupFolder());
    controls_.mSaveTrace->setEnabled(false);  // nothing has gone over the bus yet
}

void TMainForm::mBackupBeforeUpdateClick(bool checked)
{
    session_->SetBackupBeforeUpdate(checked);
    try {
        IniFile(context_.SettingsFile()).WriteInteger(kConfig, kBackup, checked ? 1 : 0);
    } catch (const IniWriteError& error) {
        ShowMessage(MessageKind::Error, QString::fromUtf8(error.what()));
    }
}

void TMainForm::SaveConfig()
{
    if (port_) {
        port_->Save();
    }
}

// The command line, handed over at the end of the start-up: the batch run shows its folders and
// names in the compression tab, its work in the status bar, and asks the window for the rest.
void TMainForm::HandleCommandLine()
{
    std::vector<std::string> arguments;
    for (const QString& argument : context_.arguments) {
        arguments.push_back(argument.toStdString());
    }
    batch::BatchRequests window;
    window.text = [this](ResultTextId id) { return LookedUpText(id, Translations()).toStdString(); };
    window.showMessage = [this](MessageKind kind, const std::string& text) {
        ShowMessage(kind, QString::fromStdString(text));
    };
    window.requestClose = [this] { closeRequested_ = true; };
    window.showCompressionMode = [this] { ShowCompressionMode(); };
    window.showHelpWindow = [this] { otherWindows_.showHelpForm(); };
    // Besides its box, every message reaches the terminal the switch was given in.
    const batch::BatchOutcome outcome = batch::RunBatchCommandLine(
        arguments, context_.ProgramFolder().toStdString(),
        {*compression_, *status_,
         batch::EchoedToTerminal(std::move(window), *context_.terminalOut, *context_.terminalErr)});
    batchExitStatus_ = outcome.exitStatus;
}

// "/i": the window at once, with the compression tab, the help entry, and images in the file
// list and the open-file box.
void TMainForm::ShowCompressionMode()
{
    show();
    controls_.PageCom->setTabVisible(controls_.PageCom->indexOf(compression_), true);
    controls_.mHelp->setVisible(true);
    controls_.N2->setVisible(true);
    browser_->SetPackageMask(FromView(batch::kCompressionModeFileMask));
    SetOpenFilter(FromView(batch::kCompressionModeOpenFilter));
}

void TMainForm::FormPaint()
{
    Lg.ReapplyCurrentLanguage(translation_);
    translation_.RebuildTitle();
}

void TMainForm::paintEvent(QPaintEvent* event)
{
    FormPaint();
    QMainWindow::paintEvent(event);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (CycleRunning()) {
        // The engine is busy with the remote: the window closes once the cycle has ended and
        // its result has been shown; no update follows a backup then.
        closeAfterCycle_ = true;
        session_->Stop();
        closingNote_->setText(LookedUpText(ResultTextId::ClosingAfterUpdate, Translations()));
        controls_.lbDescription->hide();
        closingNote_->show();
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void TMainForm::FormDestroy()
{
    try {
        SaveConfig();
    } catch (const IniWriteError& error) {
        qWarning("%s", error.what());
    }
    session_.reset();  // waits for a cycle still running (the program is ending)
}

void TMainForm::cbComChange()
{
    if (const std::optional<PortChoice> port = port_->Chosen()) {  // a text that is no item leaves the port
        session_->SetPort(*port);
    }
}

// Making a file current: the session unpacks a package and reads the image; the window shows
// the remote's picture and model name, or why the load ended early. Whenever a load ends early,
// nothing is current afterwards and nothing of the load stays on show.
void TMainForm::LoadCurrentFile(const QString& fileName)
{
    const files::LoadedFile loaded = session_->MakeCurrent(fileName, *status_);
    if (loaded.stop == files::LoadStop::Busy) {
        return;
    }
    if (loaded.unpacked) {
        status_->ResetProgress();
    }
    const std::optional<OutcomeBox> box = LoadMessage(loaded, fileName, Translations());
    if (loaded.stop == files::LoadStop::UnknownModel) {
        // The package's image stays named in the status bar while its box is shown.
        if (loaded.unpacked) {
            status_->ShowFile(loaded.fileName);
        }
        remote_->HidePicture();
        ShowMessage(box->kind, box->text);
        EndLoadEarly();
        return;
    }
    if (box) {
        EndLoadEarly();
        ShowMessage(box->kind, box->text);
        return;
    }
    remote_->HidePicture();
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
