#include "qt_user_interaction.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QUrl>

namespace zun::app {

void QtUserInteraction::ShowMessage(QWidget* parent, MessageKind kind, const QString& title,
                                    const QString& text, const QString& detail)
{
    QMessageBox box(kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::Information, title,
                    QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")), QMessageBox::Ok,
                    parent);
    if (!detail.isEmpty()) {
        box.setDetailedText(detail);
    }
    box.exec();
}

std::optional<QString> QtUserInteraction::ChooseFileToOpen(QWidget* parent, const QString& folder,
                                                           const QStringList& nameFilters)
{
    QFileDialog dialog(parent, QString(), folder);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(nameFilters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtUserInteraction::ChooseFileToSave(QWidget* parent, const QString& suggestedFile,
                                                           const QStringList& nameFilters)
{
    const QFileInfo suggested(suggestedFile);
    QFileDialog dialog(parent, QString(), suggested.absolutePath());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(nameFilters);
    if (!nameFilters.isEmpty()) {
        dialog.setDefaultSuffix(QFileInfo(nameFilters.constFirst()).suffix());  // "*.eep" -> "eep"
    }
    dialog.selectFile(suggested.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtUserInteraction::ChooseFolder(QWidget* parent, const QString& title,
                                                       const QString& startFolder)
{
    const QString folder = QFileDialog::getExistingDirectory(parent, title, startFolder);
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    return folder;
}

void QtUserInteraction::RunModal(QDialog& dialog)
{
    dialog.exec();
}

bool QtUserInteraction::OpenWithDesktop(const QUrl& target)
{
    return QDesktopServices::openUrl(target);
}

void QtUserInteraction::ShowPrinterSetup(QWidget* parent)
{
    // Nothing in the program prints: the choice is the system's, for the document viewer.
    QPrinter printer;
    QPageSetupDialog dialog(&printer, parent);
    dialog.exec();
}

}  // namespace zun::app
