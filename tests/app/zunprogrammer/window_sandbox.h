#pragma once

#include "lang_sandbox.h"
#include "recording_user_interaction.h"
#include "sim_programmer.h"

#include "main_form.h"
#include "panels/compression_tab.h"
#include "panels/file_browser_panel.h"
#include "program_context.h"
#include "program_windows.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <ostream>
#include <sstream>

class QListWidget;

namespace zun::test {

// The program as a user gets it, in a temporary folder: the program file with the shipped
// language files beside it, a settings file (unless a first run is wanted), and a virtual
// programmer box behind every serial port of the engine. The windows are created by Start.
class WindowSandbox {
public:
    // The settings file a returning user has: the Polish language file and the port COM1.
    static QByteArray ReturningUserSettings();

    explicit WindowSandbox(const QByteArray& settings = ReturningUserSettings());
    ~WindowSandbox();

    // The program folder, without a trailing separator.
    QString Folder() const;
    QString Path(const QString& relative) const;
    // A shown text with the names of the files in the program folder spelled the POSIX way, so that
    // one expected text fits every system: on Windows "C:\users\...\prog\docs.eez" becomes
    // "/users/.../prog/docs.eez"; elsewhere the text stays as it is.
    QString WithPosixNames(QString shown) const;
    QString WriteFile(const QString& relative, const QByteArray& bytes) const;
    QString SettingsPath() const;
    QByteArray Settings() const;
    // Before Start: the returning user's settings name this language file instead of Polski.lng.
    void SetLanguageFile(const QByteArray& fileName) const;

    // Runs the program's start-up: the main window, then the three start-up windows.
    app::TMainForm& Start(const QStringList& arguments = {});
    app::TMainForm& Main() const { return *windows_->MainForm(); }
    app::ProgramWindows& Windows() const { return *windows_; }
    // Destroys the windows (the main window saves its settings).
    void Stop();

    // The user clicks a file in a file list (press and release on its line).
    static void ClickFile(QListWidget& list, const QString& name);
    // Presses "Aktualiz&uj" and waits for the cycle's result box; the cycle's result.
    int RunUpdate();

    LangSandbox lang;
    std::shared_ptr<RecordingUserInteraction> ui = std::make_shared<RecordingUserInteraction>();
    SimProgrammer programmer;
    std::ostringstream terminalOut;  // what a batch switch wrote to the terminal
    std::ostringstream terminalErr;
    app::ProgramContext context;

private:
    std::unique_ptr<app::ProgramWindows> windows_;
};

// A memory image of the given model: its six-byte signature and then `length` - 6 bytes.
QByteArray ImageBytes(const char* signature, int length = 2048);

}  // namespace zun::test

namespace zun::test {

// A stored file of a package: its folder ("" or levels each followed by "\"), name, bytes.
struct StoredFile {
    QByteArray folder;
    QByteArray name;
    QByteArray bytes;
};
// A package holding these files in this order, each as one zlib stream.
QByteArray PackageBytes(const std::vector<StoredFile>& files);

}  // namespace zun::test

// Failure messages show texts as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
