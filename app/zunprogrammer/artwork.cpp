#include "artwork_names.h"

#include <QPainter>
#include <QSvgRenderer>

#include <array>

namespace zun::app {

namespace {

constexpr std::array<const char*, 11> kToolIconFiles{
    "icon_open", "icon_close",    "icon_update", "icon_search", "icon_print", "icon_print_setup",
    "icon_exit", "icon_language", "icon_help",   "icon_about",  "icon_read"};

constexpr std::array<const char*, 6> kRemoteFiles{"remote_tv",  "remote_sat", "remote_dvd",
                                                  "remote_vcr", "remote_tv2", "remote_sat2"};

QString ArtworkPath(const char* name)
{
    return QStringLiteral(":/artwork/") + QLatin1String(name) + QLatin1String(".svg");
}

}  // namespace

QIcon ToolIconImage(ToolIcon icon)
{
    return QIcon(ArtworkPath(kToolIconFiles[static_cast<std::size_t>(icon)]));
}

QIcon ApplicationIcon()
{
    return QIcon(ArtworkPath("app_icon"));
}

QIcon WindowIcon(const QString& name)
{
    return QIcon(QStringLiteral(":/artwork/icon_window_") + name + QLatin1String(".svg"));
}

QPixmap RemotePicture(int index, qreal devicePixelRatio)
{
    if (index < 0 || index >= static_cast<int>(kRemoteFiles.size())) {
        return {};
    }
    QSvgRenderer renderer(ArtworkPath(kRemoteFiles[static_cast<std::size_t>(index)]));
    QPixmap picture(kRemotePictureSize * devicePixelRatio);
    picture.setDevicePixelRatio(devicePixelRatio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(kRemotePictureSize)));
    return picture;
}

}  // namespace zun::app
