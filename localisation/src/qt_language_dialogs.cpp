#include "zun/localisation/qt_language_dialogs.h"

#include "qt_text_properties.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace zun {

std::optional<QString> QtLanguageFileChooser::ChooseLanguageFile(const QString& initialFolder,
                                                                 const QString& filter)
{
    const QString filters = qt_text::NameFiltersFromWindowsFilter(filter).join(QLatin1String(";;"));
    const QString chosen = QFileDialog::getOpenFileName(parent_, QString(), initialFolder, filters);
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return chosen;
}

void QtLanguageErrorBox::ReportLanguageError(const QString& message)
{
    // Faults surface while a window paints; a modal box must not run its event loop inside
    // a paint event, so it opens once the event loop is back in control.
    QPointer<QWidget> parent = parent_;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [parent, message]() { QMessageBox::critical(parent, QString(), message, QMessageBox::Ok); },
        Qt::QueuedConnection);
}

}  // namespace zun
