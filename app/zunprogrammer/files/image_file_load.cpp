#include "image_file_load.h"

#include "file_kinds.h"

#include "zun/archive/archive_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zun::files {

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

LoadedFile LoadImageFile(const QString& fileName, ArchiveJob& job)
{
    LoadedFile loaded;
    loaded.fileName = fileName;
    if (HasExtension(fileName, app::ExtensionText(path_text::kPackageExtension))) {
        const ArchiveOutcome unpacked =
            job.Unpack(fileName.toStdString(), QFileInfo(fileName).absolutePath().toStdString());
        if (unpacked.failure) {
            loaded.stop = LoadStop::UnpackFailed;
            loaded.reason = QString::fromStdString(unpacked.failure->text);
            return loaded;
        }
        if (unpacked.resultFileName.empty()) {
            loaded.stop = LoadStop::NoImageInPackage;
            return loaded;
        }
        loaded.fileName = QString::fromStdString(unpacked.resultFileName);
        if (HasExtension(loaded.fileName, app::ExtensionText(path_text::kImageExtension))
            && !QFileInfo::exists(loaded.fileName)) {
            loaded.stop = LoadStop::ImageMissing;
            loaded.reason = QStringLiteral("Niepoprawny format pliku: ") + loaded.fileName;
            return loaded;
        }
        loaded.unpacked = true;
    }

    QString reason;
    std::optional<QByteArray> read = ReadWholeFile(loaded.fileName, reason);
    if (!read) {
        loaded.stop = LoadStop::ReadFailed;
        loaded.reason = QString::fromStdString(
            ArchiveError::CannotOpenFile(QDir::toNativeSeparators(loaded.fileName).toStdString(),
                                         reason.toStdString())
                .what());
        return loaded;
    }
    loaded.bytes = std::move(*read);
    loaded.model = app::FindRemoteModel(loaded.bytes);
    if (!loaded.model) {
        loaded.stop = LoadStop::UnknownModel;
    }
    return loaded;
}

}  // namespace zun::files
