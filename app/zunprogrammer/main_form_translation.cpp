#include "main_form_translation.h"

#include "zun/localisation/file_version.h"

#include <QWidget>

namespace zun::app {

MainFormTranslation::MainFormTranslation(QWidget& window) : QtTranslatableWindow(window) {}

void MainFormTranslation::SetCaption(const QString& text)
{
    caption_ = QString(text).replace(QLatin1String("\r\n"), QLatin1String(" "));
    RebuildTitle();
}

void MainFormTranslation::RebuildTitle()
{
    const QString title = caption_ + QLatin1String(" - [") + FileVersionString() + QLatin1Char(']');
    if (Window().windowTitle() != title) {
        Window().setWindowTitle(title);
    }
}

}  // namespace zun::app
