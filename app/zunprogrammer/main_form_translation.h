#pragma once

#include "zun/localisation/qt_translatable_window.h"

#include <QString>

namespace zun::app {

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

}  // namespace zun::app
