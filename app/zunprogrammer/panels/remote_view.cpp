#include "remote_view.h"

#include <QLabel>

namespace zun::app {

RemoteView::RemoteView(QLabel& picture, QLabel& name, PictureSource draw)
    : picture_(picture), name_(name), draw_(std::move(draw)), pictures_(kRemotePictureCount)
{}

void RemoteView::ShowModel(const RemoteModel& model)
{
    if (model.pictureIndex >= 0 && model.pictureIndex < static_cast<int>(pictures_.size())) {
        QPixmap& picture = pictures_[static_cast<std::size_t>(model.pictureIndex)];
        if (picture.isNull()) {
            picture = draw_(model.pictureIndex, picture_.devicePixelRatioF());
        }
        picture_.setPixmap(picture);
    }
    name_.setText(QString::fromLatin1(model.name));
    picture_.show();
    picture_.repaint();
}

void RemoteView::HidePicture()
{
    picture_.clear();
    picture_.hide();
    picture_.repaint();
}

void RemoteView::Clear()
{
    name_.setText(QStringLiteral("..."));
    picture_.hide();
}

}  // namespace zun::app
