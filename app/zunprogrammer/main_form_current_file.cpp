// Making a file current: a package is first unpacked beside itself and its last image taken;
// the image is read whole into the engine's buffer and its first six bytes pick the remote's
// picture and name.
//
// Whenever a load ends early, nothing is current afterwards: the engine's buffer may hold an
// earlier image, and the update command must never write a buffer that is not the current
// file's.
#include "main_form.h"

#include "remote_models.h"

#include "zun/engine/memprog.h"

#include "zun/archive/archive_error.h"
#include "zun/archive/jv_zlib_multiple.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

#include <optional>

namespace zun::app {

namespace {

// The extension from the last "." of the name part, compared byte for byte.
bool HasExtension(const QString& fileName, const QString& extension)
{
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && name.mid(dot) == extension;
}

std::optional<QByteArray> ReadWholeFile(const QString& fileName, QString& reason)
{
    if (fileName.isEmpty()) {  // a package without an image leaves no name to read
        reason = QStringLiteral("No file name specified");
        return std::nullopt;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = file.errorString();
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        reason = file.errorString();
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

void TMainForm::LoadCurrentFile()
{
    if (HasExtension(FFileName, QStringLiteral(".eez")) && !UnpackCurrentPackage()) {
        return;
    }

    QString reason;
    const std::optional<QByteArray> read = ReadWholeFile(FFileName, reason);
    if (!read) {
        const QString failed = QDir::toNativeSeparators(FFileName);
        AbandonCurrentFile();
        ShowMessage(MessageKind::Error,
                    QString::fromStdString(
                        ArchiveError::CannotOpenFile(failed.toStdString(), reason.toStdString()).what()));
        return;
    }
    const QByteArray& bytes = *read;
    FProg->Image().assign(bytes.begin(), bytes.end());

    controls_.rcImage->clear();
    controls_.rcImage->hide();
    controls_.rcImage->repaint();

    const std::optional<RemoteModel> model = FindRemoteModel(bytes);
    if (!model) {
        ShowMessage(MessageKind::Information, UnknownModelMessage(Translations()).text);
        FFileName.clear();
        controls_.rcName->setText(QStringLiteral("..."));
        return;
    }
    ShowModel(model->pictureIndex, QString::fromLatin1(model->name));
    controls_.statusSize->setText(QStringLiteral("Size=%1 Bytes").arg(bytes.size()));
    ShowStatusFile(FFileName);
}

// Unpacks the package FFileName into its own folder and makes its last image the file to
// load; false when the load ends here.
bool TMainForm::UnpackCurrentPackage()
{
    const std::string package = FFileName.toStdString();
    const std::string folder = QFileInfo(FFileName).absolutePath().toStdString();
    QString failure;
    const std::optional<std::string> result = RunArchiver(
        [&](TJvZlibMultiple& archiver) { archiver.UnpackFile(package, folder, true, true); }, failure);
    if (!result) {
        AbandonCurrentFile();
        ShowMessage(MessageKind::Error, failure);
        return false;
    }
    FFileName = QString::fromStdString(*result);
    if (HasExtension(FFileName, QStringLiteral(".eep")) && !QFileInfo::exists(FFileName)) {
        const QString missing = FFileName;
        AbandonCurrentFile();
        ShowMessage(MessageKind::Error, QStringLiteral("Niepoprawny format pliku: ") + missing);
        return false;
    }
    controls_.ProgressBar->setValue(0);
    ShowStatusFile(FFileName);
    return true;
}

void TMainForm::AbandonCurrentFile()
{
    FFileName.clear();
    ClearModelDisplay();
}

void TMainForm::ShowModel(int pictureIndex, const QString& name)
{
    if (pictureIndex >= 0 && pictureIndex < static_cast<int>(ImageList.size())) {
        controls_.rcImage->setPixmap(ImageList[static_cast<std::size_t>(pictureIndex)]);
    }
    controls_.rcName->setText(name);
    controls_.rcImage->show();
    controls_.rcImage->repaint();
}

void TMainForm::ClearModelDisplay()
{
    controls_.rcName->setText(QStringLiteral("..."));
    controls_.rcImage->hide();
}

}  // namespace zun::app
