#pragma once

#include "user_interaction.h"

#include <QDialog>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <vector>

namespace zun::test {

// Stands in for the user in front of the windows: records every box with its kind and text,
// answers the choosers from scripts, and plays the user's part in modal windows.
class RecordingUserInteraction final : public app::UserInteraction {
public:
    struct Box {
        app::MessageKind kind;
        QString text;
        QString detail;
        QString title;
    };

    void ShowMessage(QWidget* parent, app::MessageKind kind, const QString& title, const QString& text,
                     const QString& detail) override;
    std::optional<QString> ChooseFileToOpen(QWidget* parent, const QString& folder,
                                            const QStringList& nameFilters) override;
    std::optional<QString> ChooseFileToSave(QWidget* parent, const QString& suggestedFile,
                                            const QStringList& nameFilters) override;
    std::optional<QString> ChooseFolder(QWidget* parent, const QString& title,
                                        const QString& startFolder) override;
    void RunModal(QDialog& dialog) override;
    bool OpenWithDesktop(const QUrl& target) override;
    void ShowPrinterSetup(QWidget* parent) override;

    std::vector<Box> boxes;
    std::function<void(const Box&)> onBox;  // runs as the box is shown

    QStringList fileAnswers;  // from the front; none or an empty one: cancelled
    QStringList askedFileFolders;
    QStringList askedFileFilters;
    QStringList saveAnswers;  // from the front; none or an empty one: cancelled
    QStringList askedSaveFiles;
    QStringList askedSaveFilters;
    QStringList folderAnswers;
    QStringList askedFolderTitles;

    // What the user does in a modal window before it closes (the window is shown meanwhile).
    std::function<void(QDialog&)> onModal;
    QStringList modalWindows;  // object names, in order

    std::vector<QUrl> opened;
    bool desktopOpens = true;
    int printerSetups = 0;
};

}  // namespace zun::test
