// The menu commands that open other windows or leave the program, and the window's ways of
// talking to the user.
#include "main_form.h"

#include "program_windows.h"

#include <QFileDialog>

namespace zun::app {

void TMainForm::mmLanguageClick()
{
    FWindows.ShowKonfForm();
    repaint();
}

void TMainForm::mHelpClick()
{
    FWindows.ShowHelpForm();
    repaint();
}

void TMainForm::mmAboutClick()
{
    FWindows.ShowAboutBox();
    repaint();
}

void TMainForm::mCloseClick()
{
    close();
}

void TMainForm::mOpenPdfClick() {}

void TMainForm::mPrintClick() {}

void TMainForm::mPrintSetupClick() {}

void TMainForm::mSearchClick() {}

void TMainForm::HandleCommandLine() {}

void TMainForm::ShowMessage(MessageKind kind, const QString& text, const QString& detail)
{
    FContext.ui->ShowMessage(this, kind, text, detail);
}

TextLookup TMainForm::Translations() const
{
    return [this](const QString& key, const QString& builtIn) { return Lg.LookupText(key, builtIn); };
}

void TMainForm::SetOpenFilter(const QString& windowsFilter)
{
    // The open-file box takes its filter in the form language files give it.
    if (auto dialog = FTranslation.FindComponent(QStringLiteral("OpenDialog1"))) {
        dialog->SetStringProperty(QStringLiteral("Filter"), windowsFilter);
    }
}

}  // namespace zun::app
