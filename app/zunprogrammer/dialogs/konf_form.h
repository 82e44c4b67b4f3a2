#pragma once

#include "program_context.h"

#include "zun/localisation/hint_show_hook.h"
#include "zun/localisation/qt_translatable_window.h"
#include "zun/localisation/te_language.h"

#include <QDialog>

class QComboBox;

namespace zun::app {

// The language dialog: picking a language file of the language folder applies it at once,
// records it in the settings file and translates the dialog; the main window follows when it
// repaints after the dialog has closed. There is no cancel.
class TKonfForm final : public QDialog {
    Q_OBJECT

public:
    explicit TKonfForm(ProgramContext& context);

    QComboBox* LanguageBox() const { return languageBox_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void FormCreate();
    void edLanguageChange(int index);
    void ReportWriteError(const std::exception& error);

    ProgramContext& context_;
    TELanguage Lg;
    QtTranslatableWindow translation_;
    HintShowHook hintHook_;
    QComboBox* languageBox_ = nullptr;
};

}  // namespace zun::app
