// Making a file current: the session unpacks a package and reads the image; the window shows
// the remote's picture and model name, or why the load ended early. Whenever a load ends early,
// nothing is current afterwards and nothing of the load stays on show.
#include "main_form.h"

#include "artwork_names.h"

#include "programmer_session.h"
#include "status_bar_view.h"
#include "widgets/file_list_box.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>

namespace zun::app {

void TMainForm::LoadCurrentFile(const QString& fileName)
{
    const files::LoadedFile loaded = session_->Load(fileName, *status_);
    switch (loaded.stop) {
    case files::LoadStop::Busy:
        return;
    case files::LoadStop::UnpackFailed:
        // The archive's text says what went wrong, the line above it with which package.
        EndLoadEarly();
        ShowMessage(MessageKind::Error,
                    QDir::toNativeSeparators(fileName) + QLatin1String("\r\n") + loaded.reason);
        return;
    case files::LoadStop::ImageMissing:
        EndLoadEarly();
        ShowMessage(MessageKind::Error, loaded.reason);
        return;
    case files::LoadStop::NoImageInPackage:
        EndLoadEarly();
        ShowMessage(MessageKind::Error,
                    LookedUpText(ResultTextId::NoImageInPackage, Translations())
                        + QDir::toNativeSeparators(loaded.fileName));
        return;
    case files::LoadStop::ReadFailed:
    case files::LoadStop::UnknownModel:
    case files::LoadStop::None:
        break;
    }
    if (loaded.unpacked) {
        // The package's image stays named in the status bar while its box is shown.
        status_->ResetProgress();
        if (loaded.stop != files::LoadStop::None) {
            status_->ShowFile(loaded.fileName);
        }
    }
    if (loaded.stop == files::LoadStop::ReadFailed) {
        EndLoadEarly();
        ShowMessage(MessageKind::Error, loaded.reason);
        return;
    }
    controls_.rcImage->clear();
    controls_.rcImage->hide();
    controls_.rcImage->repaint();
    if (loaded.stop == files::LoadStop::UnknownModel) {
        ShowMessage(MessageKind::Information, UnknownModelMessage(Translations()).text);
        EndLoadEarly();
        return;
    }
    ShowModel(loaded.model->pictureIndex, QString::fromLatin1(loaded.model->name));
    HighlightCurrentImage();
    status_->ShowSize(QStringLiteral("Size=%1 Bytes").arg(loaded.bytes.size()));
    status_->ShowFile(CurrentFileName());
}

// The housing list shows the current image as its current line, when it lists it.
void TMainForm::HighlightCurrentImage()
{
    const QString& current = CurrentFileName();
    if (!current.isEmpty() && QDir(controls_.lbFileVer->Directory()) == QFileInfo(current).absoluteDir()) {
        controls_.lbFileVer->ShowCurrentFile(QFileInfo(current).fileName());
    }
}

// Nothing of the load stays on show: no current file, no picture, an empty progress bar and
// status panels that name no file and no size.
void TMainForm::EndLoadEarly()
{
    AbandonCurrentFile();
    status_->ResetProgress();
    status_->ShowSize(QString());
    status_->ShowFile(QString());
}

void TMainForm::AbandonCurrentFile()
{
    session_->CloseFile();
    ClearModelDisplay();
}

void TMainForm::ShowModel(int pictureIndex, const QString& name)
{
    if (pictureIndex >= 0 && pictureIndex < static_cast<int>(ImageList.size())) {
        QPixmap& picture = ImageList[static_cast<std::size_t>(pictureIndex)];
        if (picture.isNull()) {
            picture = context_.remotePicture ? context_.remotePicture(pictureIndex, devicePixelRatioF())
                                             : RemotePicture(pictureIndex, devicePixelRatioF());
        }
        controls_.rcImage->setPixmap(picture);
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
