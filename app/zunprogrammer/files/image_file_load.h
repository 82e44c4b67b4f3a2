#pragma once

#include "archive_job.h"
#include "remote_models.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

namespace zun::files {

// Where loading a file stopped.
enum class LoadStop {
    None,  // the image is read and its model known
    UnpackFailed,  // the package did not unpack
    ImageMissing,  // the package's last image is not there
    NoImageInPackage,  // the package unpacked, but it holds no image (only documents)
    ReadFailed,  // the image could not be read
    UnknownModel,  // the image is read, but its first six bytes are no known signature
    Busy,  // nothing was loaded: the programmer is busy with the remote
};

struct LoadedFile {
    LoadStop stop = LoadStop::None;
    // A package was unpacked and `fileName` is its last image, which is there.
    bool unpacked = false;
    QString
        fileName;  // the image: the file given, or the package's last image (NoImageInPackage: the package)
    QByteArray bytes;  // the whole image (also of an unknown model)
    std::optional<app::RemoteModel> model;  // its model name and picture
    QString reason;  // the error text of UnpackFailed, ImageMissing and ReadFailed
};

// Making a file current, without a window: a package ("*.eez", the extension compared byte for
// byte) is first unpacked into its own folder and its last image taken; the image is read whole
// and its first six bytes pick the remote's model and picture. The package is unpacked by `job`,
// whose view shows the work.
LoadedFile LoadImageFile(const QString& fileName, ArchiveJob& job);

}  // namespace zun::files
