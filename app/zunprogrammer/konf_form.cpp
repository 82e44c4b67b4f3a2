#include "konf_form.h"

#include "artwork_names.h"
#include "dialog_parts.h"

#include "zun/localisation/ini_file.h"

#include <QComboBox>
#include <QGroupBox>

namespace zun::app {

TKonfForm::TKonfForm(ProgramContext& context)
    : FContext(context), Lg(context.language), FTranslation(*this)
{
    setObjectName(QStringLiteral("KonfForm"));
    setWindowTitle(QStringLiteral("Konfiguracja"));
    setWindowIcon(WindowIcon(QStringLiteral("language")));
    setFont(DesignFont());
    setFixedSize(281, 117);

    auto* box = new QGroupBox(QStringLiteral("Konfiguracja: "), this);
    box->setObjectName(QStringLiteral("gbLanguage"));
    box->setGeometry(8, 8, 265, 65);
    PlacedLabel(box, "lbLang", QStringLiteral("Język: "), {8, 24, 73, 25},
                Qt::AlignRight | Qt::AlignVCenter);
    FLanguageBox = new QComboBox(box);
    FLanguageBox->setObjectName(QStringLiteral("edLanguage"));
    FLanguageBox->setEditable(true);
    FLanguageBox->setInsertPolicy(QComboBox::NoInsert);
    FLanguageBox->setGeometry(82, 26, 167, 22);
    connect(FLanguageBox, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { edLanguageChange(index); });
    auto* ok = OkButton(this, {198, 82, 75, 25});
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    FormCreate();
}

void TKonfForm::FormCreate()
{
    try {
        Lg.ApplyCreationRule(FTranslation);
    } catch (const IniWriteError& error) {
        ReportWriteError(error);
    }
    QStringList languages;
    Lg.ListLanguages(languages);
    FLanguageBox->addItems(languages);
    // Selecting here applies nothing; only the user's choice does.
    int current = languages.isEmpty() ? -1 : 0;
    for (int i = 0; i < languages.size(); ++i) {
        if (languages[i].compare(CurrentLanguage, Qt::CaseInsensitive) == 0) {
            current = i;
            break;
        }
    }
    FLanguageBox->setCurrentIndex(current);
}

void TKonfForm::edLanguageChange(int index)
{
    if (index < 0) {
        return;
    }
    try {
        Lg.SelectLanguage(FTranslation, FLanguageBox->itemText(index));
    } catch (const IniWriteError& error) {
        ReportWriteError(error);
        return;
    }
    FLanguageBox->setEditText(Lg.Language());
}

void TKonfForm::paintEvent(QPaintEvent* event)
{
    Lg.ReapplyCurrentLanguage(FTranslation);
    QDialog::paintEvent(event);
}

void TKonfForm::ReportWriteError(const std::exception& error)
{
    FContext.ui->ShowMessage(this, MessageKind::Error, QString::fromUtf8(error.what()));
}

}  // namespace zun::app
