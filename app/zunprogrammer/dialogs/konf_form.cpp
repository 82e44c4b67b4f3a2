#include "konf_form.h"

#include "dialog_parts.h"
#include "update_messages.h"

#include "zun/localisation/ini_file.h"

#include <QComboBox>
#include <QGroupBox>

namespace zun::app {

TKonfForm::TKonfForm(ProgramContext& context) : context_(context), Lg(context.language), translation_(*this)
{
    MakeFixedDialog(this, "KonfForm", QStringLiteral("Konfiguracja"), QStringLiteral("language"), {281, 117});

    auto* box = new QGroupBox(QStringLiteral("Konfiguracja: "), this);
    box->setObjectName(QStringLiteral("gbLanguage"));
    box->setGeometry(8, 8, 265, 65);
    PlacedLabel(box, "lbLang", QStringLiteral("Język: "), {8, 24, 73, 25}, Qt::AlignRight | Qt::AlignVCenter);
    languageBox_ = new QComboBox(box);
    languageBox_->setObjectName(QStringLiteral("edLanguage"));
    languageBox_->setEditable(true);
    languageBox_->setInsertPolicy(QComboBox::NoInsert);
    languageBox_->setGeometry(82, 26, 167, 22);
    connect(languageBox_, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { edLanguageChange(index); });
    auto* ok = OkButton(this, {198, 82, 75, 25});
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    FormCreate();
}

void TKonfForm::FormCreate()
{
    try {
        Lg.ApplyCreationRule(translation_);
    } catch (const IniWriteError& error) {
        ReportWriteError(error);
    }
    QStringList languages;
    Lg.ListLanguages(languages);
    languageBox_->addItems(languages);
    // Selecting here applies nothing; only the user's choice does.
    int current = languages.isEmpty() ? -1 : 0;
    for (int i = 0; i < languages.size(); ++i) {
        if (languages[i].compare(CurrentLanguage, Qt::CaseInsensitive) == 0) {
            current = i;
            break;
        }
    }
    languageBox_->setCurrentIndex(current);
}

void TKonfForm::edLanguageChange(int index)
{
    if (index < 0) {
        return;
    }
    try {
        Lg.SelectLanguage(translation_, languageBox_->itemText(index));
    } catch (const IniWriteError& error) {
        ReportWriteError(error);
        return;
    }
    languageBox_->setEditText(Lg.Language());
}

void TKonfForm::paintEvent(QPaintEvent* event)
{
    Lg.ReapplyCurrentLanguage(translation_);
    QDialog::paintEvent(event);
}

void TKonfForm::ReportWriteError(const std::exception& error)
{
    const auto lookup = [this](const QString& key, const QString& builtIn) {
        return Lg.LookupText(key, builtIn);
    };
    context_.ui->ShowMessage(this, MessageKind::Error, BoxTitle(MessageKind::Error, lookup),
                             QString::fromUtf8(error.what()));
}

}  // namespace zun::app
