// The menu commands that open other windows or leave the program, and the window's ways of
// talking to the user.
#include "main_form.h"

#include "instruction_document.h"
#include "search_address.h"

#include "zun/localisation/ini_file.h"

#include <QFileDialog>
#include <QFileInfo>

namespace zun::app {

void TMainForm::mmLanguageClick()
{
    otherWindows_.showKonfForm();
    repaint();
}

void TMainForm::mHelpClick()
{
    otherWindows_.showHelpForm();
    repaint();
}

void TMainForm::mmAboutClick()
{
    otherWindows_.showAboutBox();
    repaint();
}

void TMainForm::mCloseClick()
{
    close();
}

// The current image's instruction document in the desktop's viewer; printing is done there.
void TMainForm::mOpenPdfClick()
{
    if (CurrentFileName().isEmpty()) {
        return;
    }
    const QString document =
        QString::fromStdString(batch::InstructionDocumentName(CurrentFileName().toStdString()));
    if (!QFileInfo::exists(document)) {
        ShowMessage(MessageKind::Error,
                    QString::fromStdString(batch::MissingInstructionMessage(document.toStdString())));
        return;
    }
    OpenWithDesktop(QUrl::fromLocalFile(document), document);
}

void TMainForm::mPrintClick()
{
    mOpenPdfClick();
}

void TMainForm::mPrintSetupClick()
{
    if (!CurrentFileName().isEmpty()) {
        context_.ui->ShowPrinterSetup(this);
    }
}

void TMainForm::mSearchClick()
{
    const IniFile settings(context_.SettingsFile());
    const QString base = QString::fromUtf8(
        settings.ReadString(batch::kSearchAddressSection, batch::kSearchAddressKey, QByteArray()));
    const QString address = batch::SearchAddress(batch::SearchBaseAddress(base), CurrentAbbr);
    OpenWithDesktop(QUrl(address, QUrl::StrictMode), address);
}

void TMainForm::OpenWithDesktop(const QUrl& target, const QString& shownName)
{
    if (!target.isValid() || !context_.ui->OpenWithDesktop(target)) {
        ShowMessage(MessageKind::Error,
                    LookedUpText(ResultTextId::DocumentNotOpened, Translations()) + shownName
                        + QLatin1String("\r\n\r\n")
                        + LookedUpText(ResultTextId::DocumentNotOpenedAdvice, Translations()));
    }
}

void TMainForm::ShowMessage(MessageKind kind, const QString& text, const QString& detail)
{
    context_.ui->ShowMessage(this, kind, BoxTitle(kind, Translations()), text, detail);
}

TextLookup TMainForm::Translations() const
{
    return [this](const QString& key, const QString& builtIn) { return Lg.LookupText(key, builtIn); };
}

void TMainForm::SetOpenFilter(const QString& windowsFilter)
{
    // The open-file box takes its filter in the form language files give it.
    openFilter_ = windowsFilter;
    if (auto dialog = translation_.FindComponent(QStringLiteral("OpenDialog1"))) {
        dialog->SetStringProperty(QStringLiteral("Filter"), windowsFilter);
    }
}

}  // namespace zun::app
