#include "compression_tab.h"

#include "dialogs/dialog_parts.h"
#include "refused_name.h"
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
                               std::function<void(const QString&)> showError, TextLookup texts,
                               QWidget* parent)
    : QWidget(parent), ui_(ui), status_(status), showError_(std::move(showError)), texts_(std::move(texts))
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
    controls_.edSrcFolder = edit("edSrcFolder", {8, 32, 201, 21});
    label("Label3", QStringLiteral("[Dekompresuj] - Plik źródłowy:"), {8, 64, 201, 15});
    controls_.edFilename = edit("edFilename", {8, 80, 201, 21});
    label("Label2", QStringLiteral("Folder wynikowy:"), {8, 112, 201, 15});
    controls_.edDestFolder = edit("edDestFolder", {8, 128, 177, 21});
    controls_.btnDestFolder = button("btnDestFolder", QStringLiteral("..."), {189, 128, 21, 21});
    controls_.btnCompress = button("btnCompress", QStringLiteral("&Kompresuj"), {6, 157, 100, 25});
    SetColouredBold(controls_.btnCompress, QColor(0xC0, 0x00, 0x00));
    controls_.btnUnCompress = button("btnUnCompress", QStringLiteral("&Dekompresuj"), {112, 157, 100, 25});
    SetColouredBold(controls_.btnUnCompress, QColor(0x00, 0x00, 0x80));

    connect(controls_.edSrcFolder, &QLineEdit::textChanged, this, [this] { edSrcFolderChange(); });
    connect(controls_.edFilename, &QLineEdit::textChanged, this, [this] { edFilenameChange(); });
    connect(controls_.edDestFolder, &QLineEdit::textChanged, this, [this] { edDestFolderChange(); });
    connect(controls_.btnDestFolder, &QPushButton::clicked, this, [this] { btnDestFolderClick(); });
    connect(controls_.btnCompress, &QPushButton::clicked, this, [this] { btnCompressClick(); });
    connect(controls_.btnUnCompress, &QPushButton::clicked, this, [this] { btnUnCompressClick(); });
}

QString CompressionTab::SrcFolder() const
{
    return controls_.edSrcFolder->text();
}

void CompressionTab::SetSrcFolder(const QString& text)
{
    controls_.edSrcFolder->setText(text);
}

QString CompressionTab::FileName() const
{
    return controls_.edFilename->text();
}

void CompressionTab::SetFileName(const QString& text)
{
    controls_.edFilename->setText(text);
}

QString CompressionTab::DestFolder() const
{
    return controls_.edDestFolder->text();
}

void CompressionTab::SetDestFolder(const QString& text)
{
    controls_.edDestFolder->setText(text);
}

void CompressionTab::Apply(CompressionEvent event)
{
    const CompressionFacts facts{QFileInfo(controls_.edSrcFolder->text()).isDir(),
                                 !controls_.edFilename->text().isEmpty(),
                                 !controls_.edDestFolder->text().isEmpty()};
    const CompressionButtons buttons = CompressionButtonsAfter(
        event, facts, {controls_.btnCompress->isEnabled(), controls_.btnUnCompress->isEnabled()});
    controls_.btnCompress->setEnabled(buttons.compress);
    controls_.btnUnCompress->setEnabled(buttons.unCompress);
}

void CompressionTab::edSrcFolderChange()
{
    Apply(CompressionEvent::SourceOrFileEdited);
}

void CompressionTab::edFilenameChange()
{
    Apply(CompressionEvent::SourceOrFileEdited);  // both edits follow one rule
}

void CompressionTab::edDestFolderChange()
{
    Apply(CompressionEvent::DestinationEdited);
}

void CompressionTab::btnDestFolderClick()
{
    if (const auto folder = ui_.ChooseFolder(window(), QStringLiteral("Wybierz folder wynikowy"),
                                             controls_.edDestFolder->text())) {
        controls_.edDestFolder->setText(*folder);
    }
}

void CompressionTab::btnCompressClick()
{
    // The file-name box may still hold a mask, such as the housing list's "*.eep".
    if (RefusesName(FileName()))
        return;
    files::ArchiveJob job(status_);
    // Packing from the tab never enters sub-folders.
    ShowArchiveOutcome(job.Pack(SrcFolder().toStdString(), false, FileName().toStdString()));
}

void CompressionTab::btnUnCompressClick()
{
    if (RefusesName(FileName()) || RefusesName(DestFolder()))
        return;
    files::ArchiveJob job(status_);
    ShowArchiveOutcome(job.Unpack(FileName().toStdString(), DestFolder().toStdString()));
}

bool CompressionTab::RefusesName(const QString& name)
{
    const std::optional<std::string> refusal = RefusedNameMessage(
        name.toStdString(), LookedUpText(ResultTextId::UnusableName, texts_).toStdString());
    if (refusal)
        showError_(QString::fromStdString(*refusal));
    return refusal.has_value();
}

void CompressionTab::ShowArchiveOutcome(const files::ArchiveOutcome& outcome)
{
    if (!outcome.notice.empty()) {
        showError_(QString::fromStdString(outcome.notice));
    }
    if (outcome.failure) {
        showError_(QString::fromStdString(outcome.failure->text));
        return;
    }
    controls_.edFilename->setText(QString::fromStdString(outcome.resultFileName));
    status_.ResetProgress();
    status_.ShowSize(QString());
    status_.ShowFile(controls_.edFilename->text());
    emit FilesWritten();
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
