#pragma once

#include "program_context.h"

#include "zun/localisation/hint_show_hook.h"
#include "zun/localisation/qt_translatable_window.h"
#include "zun/localisation/te_language.h"

#include <QDialog>

namespace zun::app {

// The about window: the program's name, what it does, its version and the maker's notice,
// translated like the main window (the language is applied again at every showing).
class TAboutBox final : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(ProgramContext& context);

protected:
    void showEvent(QShowEvent* event) override;

private:
    ProgramContext& context_;
    TELanguage Lg;
    QtTranslatableWindow translation_;
    HintShowHook hintHook_;
};

}  // namespace zun::app
