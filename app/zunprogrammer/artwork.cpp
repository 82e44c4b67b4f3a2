#include "artwork_names.h"

#include <array>
#include <initializer_list>

namespace zun::app {

namespace {

constexpr std::array<const char*, 11> kToolIconFiles{
    "icon_open", "icon_close",    "icon_update", "icon_search", "icon_print", "icon_print_setup",
    "icon_exit", "icon_language", "icon_help",   "icon_about",  "icon_read"};

constexpr std::array<const char*, 6> kRemoteFiles{"remote_tv",  "remote_sat", "remote_dvd",
                                                  "remote_vcr", "remote_tv2", "remote_sat2"};

QString ArtworkPath(const QString& name, const char* suffix)
{
    return QStringLiteral(":/artwork/") + name + QLatin1String(suffix);
}

// An icon of the drawing's files NAME-SIZE.png and NAME-SIZE@2x.png for each size: the icon
// takes the one closest to what is asked for. Each file's pixel size is read from the file.
QIcon IconOf(const QString& name, std::initializer_list<int> sizes)
{
    QIcon icon;
    for (const int size : sizes) {
        const QString sized = name + QLatin1Char('-') + QString::number(size);
        icon.addFile(ArtworkPath(sized, ".png"));
        icon.addFile(ArtworkPath(sized, "@2x.png"));
    }
    return icon;
}

}  // namespace

QIcon ToolIconImage(ToolIcon icon)
{
    return IconOf(QLatin1String(kToolIconFiles[static_cast<std::size_t>(icon)]), {16});
}

QIcon ApplicationIcon()
{
    return IconOf(QStringLiteral("app_icon"), {16, 32, 48});
}

QIcon WindowIcon(const QString& name)
{
    return IconOf(QStringLiteral("icon_window_") + name, {16, 32});
}

QPixmap RemotePicture(int index, qreal devicePixelRatio)
{
    if (index < 0 || index >= static_cast<int>(kRemoteFiles.size())) {
        return {};
    }
    const QString name = QLatin1String(kRemoteFiles[static_cast<std::size_t>(index)]);
    // The drawing at its size or at twice it, whichever the screen needs; other ratios scale the
    // closer one.
    QPixmap picture(ArtworkPath(name, devicePixelRatio > 1.0 ? "@2x.png" : ".png"));
    const QSize wanted = (QSizeF(kRemotePictureSize) * devicePixelRatio).toSize();
    if (picture.size() != wanted) {
        picture = picture.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    picture.setDevicePixelRatio(devicePixelRatio);
    return picture;
}

}  // namespace zun::app
