#include "about_box.h"

#include "dialog_parts.h"
#include "update_messages.h"

#include "zun/localisation/file_version.h"
#include "zun/localisation/ini_file.h"

namespace zun::app {

TAboutBox::TAboutBox(ProgramContext& context) : context_(context), Lg(context.language), translation_(*this)
{
    MakeFixedDialog(this, "AboutBox", QStringLiteral("O programie ZUN Programmer"), QStringLiteral("about"),
                    {302, 157});

    QFrame* panel = BevelPanel(this, {8, 12, 285, 97});
    ProgramIconLabel(panel, "ProgramIcon", {8, 12});
    MakeBold(PlacedLabel(panel, "ProgramName", QStringLiteral("ZUN Programmer"), {40, 8, 241, 17}));
    PlacedLabel(panel, "ProgramDesc", QStringLiteral("Program aktualizujący piloty ZUN"), {40, 26, 241, 17});
    QLabel* version = PlacedLabel(panel, "Version", QString(), {8, 50, 269, 16});
    QLabel* copyright = PlacedLabel(panel, "Copyright", QString(), {8, 72, 269, 16});
    auto* ok = OkButton(this, {112, 120, 75, 25});
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    const auto lookup = [this](const QString& key, const QString& builtIn) {
        return Lg.LookupText(key, builtIn);
    };
    try {
        Lg.ApplyCreationRule(translation_);
    } catch (const IniWriteError& error) {
        context_.ui->ShowMessage(this, MessageKind::Error, BoxTitle(MessageKind::Error, lookup),
                                 QString::fromUtf8(error.what()));
    }
    version->setText(LookedUpText(ResultTextId::Version, lookup) + FileVersionString());
    copyright->setText(LookedUpText(ResultTextId::Copyright, lookup));
}

void TAboutBox::showEvent(QShowEvent* event)
{
    Lg.ReapplyCurrentLanguage(translation_);
    QDialog::showEvent(event);
}

}  // namespace zun::app
