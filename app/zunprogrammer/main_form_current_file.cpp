// Making a file current: LoadImageFile unpacks a package and reads the image; the window keeps
// its name, gives the engine its bytes and shows the remote's picture and model name. This is
// the only place the current file changes.
//
// Whenever a load ends early, nothing is current afterwards: the engine's buffer may hold an
// earlier image, and the update command must never write a buffer that is not the current
// file's.
#include "main_form.h"

#include "artwork_names.h"

#include "image_file_load.h"
#include "status_bar_view.h"
#include "widgets/file_list_box.h"

#include "zun/engine/memprog.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>

namespace zun::app {

void TMainForm::LoadCurrentFile(const QString& fileName)
{
    FFileName = fileName;
    files::ArchiveJob job(*status_);
    const files::LoadedFile loaded =
        files::LoadImageFile(FFileName, [&job](const std::string& package, const std::string& folder) {
            return job.Unpack(package, folder);
        });
    if (loaded.unpacked) {
        FFileName = loaded.fileName;
        status_->ResetProgress();
        status_->ShowFile(FFileName);
    }
    switch (loaded.stop) {
    case files::LoadStop::UnpackFailed:
        // The archive's text says what went wrong, the line above it with which package.
        EndLoadEarly();
        ShowMessage(MessageKind::Error,
                    QDir::toNativeSeparators(fileName) + QLatin1String("\r\n") + loaded.reason);
        return;
    case files::LoadStop::ImageMissing:
    case files::LoadStop::ReadFailed:
        EndLoadEarly();
        ShowMessage(MessageKind::Error, loaded.reason);
        return;
    case files::LoadStop::NoImageInPackage:
        EndLoadEarly();
        ShowMessage(MessageKind::Error,
                    LookedUpText(ResultTextId::NoImageInPackage, Translations())
                        + QDir::toNativeSeparators(loaded.fileName));
        return;
    case files::LoadStop::UnknownModel:
    case files::LoadStop::None:
    case files::LoadStop::Busy:
        break;
    }

    FProg->Image().assign(loaded.bytes.begin(), loaded.bytes.end());
    controls_.rcImage->clear();
    controls_.rcImage->hide();
    controls_.rcImage->repaint();
    if (!loaded.model) {
        ShowMessage(MessageKind::Information, UnknownModelMessage(Translations()).text);
        EndLoadEarly();
        return;
    }
    ShowModel(loaded.model->pictureIndex, QString::fromLatin1(loaded.model->name));
    HighlightCurrentImage();
    status_->ShowSize(QStringLiteral("Size=%1 Bytes").arg(loaded.bytes.size()));
    status_->ShowFile(FFileName);
}

// The housing list shows the current image as its current line, when it lists it.
void TMainForm::HighlightCurrentImage()
{
    if (!FFileName.isEmpty()
        && QDir(controls_.lbFileVer->Directory()) == QFileInfo(FFileName).absoluteDir()) {
        controls_.lbFileVer->ShowCurrentFile(QFileInfo(FFileName).fileName());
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
    FFileName.clear();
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
