#include "recording_user_interaction.h"

#include <QApplication>

namespace zun::test {

void RecordingUserInteraction::ShowMessage(QWidget* /*parent*/, app::MessageKind kind, const QString& title,
                                           const QString& text, const QString& detail)
{
    boxes.push_back({kind, text, detail, title});
    if (onBox) {
        onBox(boxes.back());
    }
}

std::optional<QString> RecordingUserInteraction::ChooseFileToOpen(QWidget* /*parent*/, const QString& folder,
                                                                  const QStringList& nameFilters)
{
    askedFileFolders.append(folder);
    askedFileFilters.append(nameFilters.join(QLatin1String(";;")));
    const QString answer = fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    if (answer.isEmpty()) {
        return std::nullopt;
    }
    return answer;
}

std::optional<QString> RecordingUserInteraction::ChooseFileToSave(QWidget* /*parent*/,
                                                                  const QString& suggestedFile,
                                                                  const QStringList& nameFilters)
{
    askedSaveFiles.append(suggestedFile);
    askedSaveFilters.append(nameFilters.join(QLatin1String(";;")));
    const QString answer = saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    if (answer.isEmpty()) {
        return std::nullopt;
    }
    return answer;
}

std::optional<QString> RecordingUserInteraction::ChooseFolder(QWidget* /*parent*/, const QString& title,
                                                              const QString& /*startFolder*/)
{
    askedFolderTitles.append(title);
    const QString answer = folderAnswers.isEmpty() ? QString() : folderAnswers.takeFirst();
    if (answer.isEmpty()) {
        return std::nullopt;
    }
    return answer;
}

void RecordingUserInteraction::RunModal(QDialog& dialog)
{
    modalWindows.append(dialog.objectName());
    dialog.show();
    QApplication::processEvents();
    if (onModal) {
        onModal(dialog);
    }
    dialog.close();
}

bool RecordingUserInteraction::OpenWithDesktop(const QUrl& target)
{
    opened.push_back(target);
    return desktopOpens;
}

void RecordingUserInteraction::ShowPrinterSetup(QWidget* /*parent*/)
{
    ++printerSetups;
}

}  // namespace zun::test
