#pragma once

#include "update_messages.h"

#include <QString>
#include <QStringList>

#include <optional>

class QDialog;
class QUrl;
class QWidget;

namespace zun::app {

// Everything the windows show or ask outside their own controls: message boxes, the system's
// file and folder choosers, modal windows and the desktop's "open". The program uses the Qt
// implementation; tests put in their own and read what the user would have seen.
class UserInteraction {
public:
    virtual ~UserInteraction() = default;

    // A modal box with one OK button under `title`; `detail` (optional) is shown on request below
    // the text.
    virtual void ShowMessage(QWidget* parent, MessageKind kind, const QString& title, const QString& text,
                             const QString& detail = QString()) = 0;
    // The open-file box: the chosen existing file, or nothing when the user cancels.
    virtual std::optional<QString> ChooseFileToOpen(QWidget* parent, const QString& folder,
                                                    const QStringList& nameFilters) = 0;
    // The save-file box, opened on `suggestedFile` (its folder and name): the chosen file, which
    // may not exist yet, or nothing when the user cancels. The first filter's extension is added
    // to a name typed without one; replacing an existing file is confirmed in the box.
    virtual std::optional<QString> ChooseFileToSave(QWidget* parent, const QString& suggestedFile,
                                                    const QStringList& nameFilters) = 0;
    // The folder browser: the chosen existing folder, or nothing when the user cancels.
    virtual std::optional<QString> ChooseFolder(QWidget* parent, const QString& title,
                                                const QString& startFolder) = 0;
    // Shows a window modally and returns when it is closed.
    virtual void RunModal(QDialog& dialog) = 0;
    // Asks the desktop to open a document or an address; false when it could not.
    virtual bool OpenWithDesktop(const QUrl& target) = 0;
    // Shows the system's printer set-up dialog.
    virtual void ShowPrinterSetup(QWidget* parent) = 0;
};

}  // namespace zun::app
