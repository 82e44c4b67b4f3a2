#include "image_file_load.h"

#include "file_kinds.h"

#include "zun/archive/archive_error.h"
#include "zun/archive/jv_zlib_multiple.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

LoadedFile LoadImageFile(const QString& fileName, const ArchiverRun& runArchiver)
{
    LoadedFile loaded;
    loaded.fileName = fileName;
    if (HasExtension(fileName, ExtensionText(path_text::kPackageExtension))) {
        const std::string package = fileName.toStdString();
        const std::string folder = QFileInfo(fileName).absolutePath().toStdString();
        const std::optional<std::string> image =
            runArchiver([&](TJvZlibMultiple& archiver) { archiver.UnpackFile(package, folder, true, true); },
                        loaded.reason);
        if (!image) {
            loaded.stop = LoadStop::UnpackFailed;
            return loaded;
        }
        if (image->empty()) {
            loaded.stop = LoadStop::NoImageInPackage;
            return loaded;
        }
        loaded.fileName = QString::fromStdString(*image);
        if (HasExtension(loaded.fileName, ExtensionText(path_text::kImageExtension))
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
    loaded.model = FindRemoteModel(loaded.bytes);
    if (!loaded.model) {
        loaded.stop = LoadStop::UnknownModel;
    }
    return loaded;
}

}  // namespace zun::app
