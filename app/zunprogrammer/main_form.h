#pragma once

#include "main_form_controls.h"
#include "main_form_translation.h"
#include "program_context.h"
#include "update_messages.h"

#include "zun/localisation/hint_show_hook.h"
#include "zun/localisation/te_language.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QFileDialog;
class QLabel;
class QUrl;

namespace zun {
class TMemProg;
}  // namespace zun

namespace zun::session {
class ProgrammerSession;
struct Outcome;
}  // namespace zun::session

namespace zun::app {

class CompressionTab;
class FileBrowserPanel;
class PortSetting;
class RemoteView;
class StatusBarView;

// What the main window may ask of the program's other windows: each shows a fresh instance,
// modally.
struct OtherWindows {
    std::function<void()> showKonfForm;
    std::function<void()> showAboutBox;
    std::function<void()> showHelpForm;
};

// The main window: the layout, the menus and the tool bar, the message boxes and the language,
// and the wiring of the objects that do the work. The programmer's session
// (session::ProgrammerSession) owns the engine, the current file and the commands; the file
// browser (FileBrowserPanel) says what the user chose; the compression tab (CompressionTab) packs
// and unpacks; the status bar (StatusBarView) shows the archiver's work; the remote's picture
// (RemoteView); the port box's setting (PortSetting); the batch line (RunBatchCommandLine). The
// handlers keep the design's names and only call into them.
// Its files: main_form.cpp (start-up, wiring, commands, outcomes, end), main_form_layout.cpp.
class TMainForm final : public QMainWindow {
    Q_OBJECT

public:
    TMainForm(ProgramContext& context, OtherWindows otherWindows);
    ~TMainForm() override;

    const MainFormControls& Controls() const { return controls_; }
    FileBrowserPanel& Browser() { return *browser_; }
    CompressionTab& Compression() { return *compression_; }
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
    // Start-up, wiring and end.
    void FormCreate();
    void ConnectParts();
    void FormPaint();
    void FormDestroy();
    void ApplyCreationRule();
    void LoadConfig();
    void SaveConfig();
    void mBackupBeforeUpdateClick(bool checked);
    void HandleCommandLine();
    void ShowCompressionMode();

    // Layout (main_form_layout.cpp).
    void BuildWindow();
    void BuildMenus();
    void BuildToolBar();
    QWidget* BuildLeftColumn();
    QWidget* BuildUpdateTab();
    QWidget* BuildRightColumn();
    void BuildStatus();

    // The commands of the menus, the tool bar and the buttons.
    void cbComChange();
    void LoadCurrentFile(const QString& fileName);
    void mOpenFileClick();
    void mCloseFileClick();
    void BAutoClick();
    void mReadMemoryClick();
    void mSaveTraceClick();
    void mOpenPdfClick();
    void mPrintClick();
    void mPrintSetupClick();
    void mSearchClick();
    void mmLanguageClick();
    void mHelpClick();
    void mmAboutClick();
    void mCloseClick();

    // What the session says: a command's outcome in its box, the controls back.
    void SessionFinished(const session::Outcome& outcome);
    void SetCycleControlsEnabled(bool enabled);
    void EndLoadEarly();
    // The save-file box opened on `suggested`; the chosen file is handed to `save`.
    void SaveWithChooser(const QString& suggested, const QString& filter,
                         const std::function<void(const QString&)>& save);

    // The window's ways of talking to the user.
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
    std::unique_ptr<session::ProgrammerSession> session_;
    std::unique_ptr<StatusBarView> status_;
    std::unique_ptr<RemoteView> remote_;
    std::unique_ptr<PortSetting> port_;
    FileBrowserPanel* browser_ = nullptr;  // owned by the left column
    CompressionTab* compression_ = nullptr;  // owned by the tab widget
    QString openFilter_;  // OpenDialog1's filter, kept until the box is built

    TELanguage Lg;
    MainFormTranslation translation_;
    std::unique_ptr<HintShowHook> hintHook_;
    bool closeRequested_ = false;
    int batchExitStatus_ = 0;
    bool closeAfterCycle_ = false;
    QLabel* closingNote_ = nullptr;  // shown while closing waits for a cycle
};

}  // namespace zun::app
