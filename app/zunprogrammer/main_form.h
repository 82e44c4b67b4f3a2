#pragma once

#include "main_form_controls.h"
#include "program_context.h"
#include "update_messages.h"

#include "zun/localisation/hint_show_hook.h"
#include "zun/localisation/qt_translatable_window.h"
#include "zun/localisation/te_language.h"

#include <QMainWindow>

class QFileDialog;
class QLabel;
#include <QPixmap>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

namespace zun {
class TMemProg;
}  // namespace zun

namespace zun::session {
class ProgrammerSession;
struct Outcome;
}  // namespace zun::session

namespace zun::app {

class CompressionTab;
class StatusBarView;
class PortSetting;

// The main window's view for the language component: its title is the translated caption
// followed by the program's version, never twice.
class MainFormTranslation final : public QtTranslatableWindow {
public:
    explicit MainFormTranslation(QWidget& window);
    QString Caption() const override { return caption_; }
    void SetCaption(const QString& text) override;
    // Title := caption + " - [" + version + "]".
    void RebuildTitle();

private:
    QString caption_ = QStringLiteral("ZUN Programmer");
};

// What the main window may ask of the program's other windows: each shows a fresh instance,
// modally.
struct OtherWindows {
    std::function<void()> showKonfForm;
    std::function<void()> showAboutBox;
    std::function<void()> showHelpForm;
};

// The main window: the file browser, the update road, the menus and the tool bar; owner of the
// programmer engine and of the current file. Its handlers keep the design's names and forward
// to the objects that own each road: the compression tab (CompressionTab), the status and
// progress bars with the package archiver (MainFormStatus), loading a file (LoadImageFile), the
// programming cycle (CycleRunner), the port box's setting (PortSetting), the batch run (through
// MainFormBatchHost). Its own files:
// main_form.cpp (start-up, paint, end), main_form_layout.cpp, main_form_port.cpp,
// main_form_current_file.cpp, main_form_update.cpp, main_form_browser.cpp,
// main_form_compression.cpp, main_form_batch.cpp, main_form_commands.cpp, main_form_backup.cpp,
// main_form_trace.cpp.
class TMainForm final : public QMainWindow {
    Q_OBJECT

public:
    TMainForm(ProgramContext& context, OtherWindows otherWindows);
    ~TMainForm() override;

    const MainFormControls& Controls() const { return controls_; }
    session::ProgrammerSession& Session() { return *session_; }
    TMemProg& Engine();
    const QString& CurrentFileName() const;
    TELanguage& Language() { return Lg; }
    bool CycleRunning() const;
    // A batch switch did its work and asked the window to close.
    bool CloseRequested() const { return closeRequested_; }
    // The batch switch's outcome for scripts: 0, or the status of what failed.
    int BatchExitStatus() const { return batchExitStatus_; }

signals:
    // A programming cycle ended and its result box was closed.
    void UpdateFinished(int result);
    // A read of the remote's memory ended: into a file (after its boxes and the file chooser), or
    // the backup before an update (after its box when it failed; the update follows one that
    // succeeded).
    void ReadFinished(int result);

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Start-up and end (main_form.cpp).
    void FormCreate();
    void FormPaint();
    void FormDestroy();
    void ApplyCreationRule();

    // Layout (main_form_layout.cpp).
    void BuildWindow();
    void BuildMenus();
    void BuildToolBar();
    QWidget* BuildLeftColumn();
    QWidget* BuildUpdateTab();
    void BuildCompressionTab();
    QWidget* BuildRightColumn();
    void BuildStatus();
    void LoadPictures();

    // Port (main_form_port.cpp).
    void LoadConfig();
    void SaveConfig();
    void cbComChange();

    // Current file (main_form_current_file.cpp): the only place FFileName changes.
    void LoadCurrentFile(const QString& fileName);
    void AbandonCurrentFile();
    void EndLoadEarly();
    void HighlightCurrentImage();
    void ShowModel(int pictureIndex, const QString& name);
    void ClearModelDisplay();

    // Update command and the session's outcomes (main_form_update.cpp).
    void BAutoClick();
    void SessionBusy();
    void ShowProgress(int maximum, int position);
    void SessionFinished(const session::Outcome& outcome);
    void UpdateEnded(const session::Outcome& outcome);
    void SetCycleControlsEnabled(bool enabled);
    // What the result box of an engine run shows under "Show Details": the port's reason, or the
    // failure's translated detail.
    QString FailureDetailFor(const session::Outcome& outcome) const;

    // Reading the remote's memory into a file and the backup before an update
    // (main_form_backup.cpp).
    void PrepareReadCommands();
    void mReadMemoryClick();
    void mBackupBeforeUpdateClick(bool checked);
    void ReadEnded(const session::Outcome& outcome);
    QString ReadFailureText(const session::Outcome& outcome) const;
    void SaveReadMemory();
    void SetEngineFileCommandsEnabled(bool enabled);

    // Saved files: the memory read, the last bus trace (main_form_trace.cpp).
    void mSaveTraceClick();
    // The save-file box opened on `suggested`; the chosen file is handed to `save`.
    void SaveWithChooser(const QString& suggested, const QString& filter,
                         const std::function<void(const QString&)>& save);
    void SaveEnded(const session::Outcome& outcome);

    // File browser and file commands (main_form_browser.cpp).
    void AimBrowserAt(const QString& folder);
    void cbDriveChange();
    void lbDirectoryChange();
    void FileListBox1DblClick();
    void lbFileKeyDown(int key);
    void lbFileChange();
    void lbFileVerClick();
    void mOpenFileClick();
    void mCloseFileClick();

    // Compression tab (main_form_compression.cpp).
    void edSrcFolderChange();
    void edFilenameChange();
    void edDestFolderChange();
    void btnDestFolderClick();
    void btnCompressClick();
    void btnUnCompressClick();
    void RedrawBrowser();
    // A package or folder name no file may have: an error box naming it, and true.
    bool RefusesName(const QString& name);

    // Command line (main_form_batch.cpp).
    void HandleCommandLine();
    void ShowCompressionMode();

    // Commands (main_form_commands.cpp).
    void mmLanguageClick();
    void mHelpClick();
    void mmAboutClick();
    void mCloseClick();
    void mOpenPdfClick();
    void mPrintClick();
    void mPrintSetupClick();
    void mSearchClick();
    void ShowMessage(MessageKind kind, const QString& text, const QString& detail = QString());
    // The translated text of a key of the current language file, or the built-in text.
    TextLookup Translations() const;
    void SetOpenFilter(const QString& windowsFilter);
    // OpenDialog1, the open-file box's settings, built when the box is first opened: its filter
    // set, then the language applied to it.
    QFileDialog& OpenDialog();
    // Asks the desktop to open a document or an address; tells the user when it cannot.
    void OpenWithDesktop(const QUrl& target, const QString& shownName);

    ProgramContext& context_;
    OtherWindows otherWindows_;
    MainFormControls controls_;
    std::unique_ptr<StatusBarView> status_;
    std::unique_ptr<PortSetting> port_;
    CompressionTab* compression_ = nullptr;  // owned by the tab widget
    std::vector<QPixmap> ImageList;  // the six remote pictures, each drawn when first shown
    QString openFilter_;  // OpenDialog1's filter, kept until the box is built

    std::unique_ptr<session::ProgrammerSession> session_;

    TELanguage Lg;
    MainFormTranslation translation_;
    std::unique_ptr<HintShowHook> hintHook_;
    bool closeRequested_ = false;
    int batchExitStatus_ = 0;
    bool closeAfterCycle_ = false;
    QLabel* closingNote_ = nullptr;  // shown while closing waits for a cycle
};

}  // namespace zun::app
