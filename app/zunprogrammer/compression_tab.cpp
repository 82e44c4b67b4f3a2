#include "compression_tab.h"

#include "dialogs/dialog_parts.h"
#include "main_form_controls.h"
#include "status_bar_view.h"
#include "user_interaction.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>
#include <string>

namespace zun::app {

CompressionTab::CompressionTab(UserInteraction& ui, StatusBarView& status,
                               std::function<void(const QString&)> showError, QWidget* parent)
    : QWidget(parent), ui_(ui), status_(status), showError_(std::move(showError))
{
    setObjectName(QStringLiteral("TabSheet2"));
    auto* tabLayout = new QVBoxLayout(this);
    tabLayout->setContentsMargins(3, 3, 3, 3);
    auto* box = new QGroupBox(QStringLiteral("Kompresja / Dekompresja: "), this);
    box->setObjectName(QStringLiteral("GroupBox1"));
    tabLayout->addWidget(box);

    const auto label = [box](const char* name, const QString& text, QRect place) {
        PlacedLabel(box, name, text, place, Qt::AlignLeft | Qt::AlignVCenter);
    };
    const auto edit = [box](const char* name, QRect place) {
        auto* widget = new QLineEdit(box);
        widget->setObjectName(QLatin1String(name));
        widget->setGeometry(place);
        return widget;
    };
    const auto button = [box](const char* name, const QString& text, QRect place) {
        auto* widget = new QPushButton(text, box);
        widget->setObjectName(QLatin1String(name));
        widget->setGeometry(place);
        return widget;
    };
    label("Label1", QStringLiteral("[Kompresuj] - Folder źródłowy:"), {8, 16, 201, 15});
    edSrcFolder = edit("edSrcFolder", {8, 32, 201, 21});
    label("Label3", QStringLiteral("[Dekompresuj] - Plik źródłowy:"), {8, 64, 201, 15});
    edFilename = edit("edFilename", {8, 80, 201, 21});
    label("Label2", QStringLiteral("Folder wynikowy:"), {8, 112, 201, 15});
    edDestFolder = edit("edDestFolder", {8, 128, 177, 21});
    btnDestFolder = button("btnDestFolder", QStringLiteral("..."), {189, 128, 21, 21});
    btnCompress = button("btnCompress", QStringLiteral("&Kompresuj"), {6, 157, 100, 25});
    SetColouredBold(btnCompress, QColor(0xC0, 0x00, 0x00));
    btnUnCompress = button("btnUnCompress", QStringLiteral("&Dekompresuj"), {112, 157, 100, 25});
    SetColouredBold(btnUnCompress, QColor(0x00, 0x00, 0x80));
}

void CompressionTab::Expose(MainFormControls& controls)
{
    controls.TabSheet2 = this;
    controls.edSrcFolder = edSrcFolder;
    controls.edFilename = edFilename;
    controls.edDestFolder = edDestFolder;
    controls.btnDestFolder = btnDestFolder;
    controls.btnCompress = btnCompress;
    controls.btnUnCompress = btnUnCompress;
}

QString CompressionTab::SrcFolder() const
{
    return edSrcFolder->text();
}

void CompressionTab::SetSrcFolder(const QString& text)
{
    edSrcFolder->setText(text);
}

QString CompressionTab::FileName() const
{
    return edFilename->text();
}

void CompressionTab::SetFileName(const QString& text)
{
    edFilename->setText(text);
}

QString CompressionTab::DestFolder() const
{
    return edDestFolder->text();
}

void CompressionTab::SetDestFolder(const QString& text)
{
    edDestFolder->setText(text);
}

void CompressionTab::Apply(CompressionEvent event)
{
    const CompressionFacts facts{QFileInfo(edSrcFolder->text()).isDir(), !edFilename->text().isEmpty(),
                                 !edDestFolder->text().isEmpty()};
    const CompressionButtons buttons =
        CompressionButtonsAfter(event, facts, {btnCompress->isEnabled(), btnUnCompress->isEnabled()});
    btnCompress->setEnabled(buttons.compress);
    btnUnCompress->setEnabled(buttons.unCompress);
}

void CompressionTab::ChooseDestFolder()
{
    if (const auto folder =
            ui_.ChooseFolder(window(), QStringLiteral("Wybierz folder wynikowy"), edDestFolder->text())) {
        edDestFolder->setText(*folder);
    }
}

bool CompressionTab::Compress()
{
    files::ArchiveJob job(status_);
    // Packing from the tab never enters sub-folders.
    return ShowArchiveOutcome(
        job.Pack(edSrcFolder->text().toStdString(), false, edFilename->text().toStdString()));
}

bool CompressionTab::UnCompress()
{
    files::ArchiveJob job(status_);
    return ShowArchiveOutcome(
        job.Unpack(edFilename->text().toStdString(), edDestFolder->text().toStdString()));
}

bool CompressionTab::ShowArchiveOutcome(const files::ArchiveOutcome& outcome)
{
    if (!outcome.notice.empty()) {
        showError_(QString::fromStdString(outcome.notice));
    }
    if (outcome.failure) {
        showError_(QString::fromStdString(outcome.failure->text));
        return false;
    }
    edFilename->setText(QString::fromStdString(outcome.resultFileName));
    status_.ResetProgress();
    status_.ShowSize(QString());
    status_.ShowFile(edFilename->text());
    return true;
}

void CompressionTab::ShowSrcFolder(const std::string& text)
{
    SetSrcFolder(QString::fromStdString(text));
}

void CompressionTab::ShowFileName(const std::string& text)
{
    SetFileName(QString::fromStdString(text));
}

void CompressionTab::ShowDestFolder(const std::string& text)
{
    SetDestFolder(QString::fromStdString(text));
}

void CompressionTab::ShowResult(const std::string& name)
{
    status_.ResetProgress();
    status_.ShowFile(QString::fromStdString(name));
}

}  // namespace zun::app
