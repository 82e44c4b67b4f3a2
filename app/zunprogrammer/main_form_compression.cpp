// The compression tab's handlers: each edit's change applies its enabling rule, each button
// runs its action in the tab; after an action the browser is redrawn.
#include "main_form.h"

#include "compression_tab.h"
#include "decisions/update_messages.h"
#include "refused_name.h"
#include "widgets/directory_list_box.h"
#include "widgets/drive_combo_box.h"
#include "widgets/file_list_box.h"

namespace zun::app {

void TMainForm::edSrcFolderChange()
{
    compression_->Apply(CompressionEvent::SourceOrFileEdited);
}

void TMainForm::edFilenameChange()
{
    compression_->Apply(CompressionEvent::SourceOrFileEdited);  // both edits follow one rule
}

void TMainForm::edDestFolderChange()
{
    compression_->Apply(CompressionEvent::DestinationEdited);
}

void TMainForm::btnDestFolderClick()
{
    compression_->ChooseDestFolder();
}

void TMainForm::btnCompressClick()
{
    // The file-name box may still hold a mask, such as the housing list's "*.eep".
    if (RefusesName(compression_->FileName()))
        return;
    if (compression_->Compress()) {
        RedrawBrowser();
    }
}

void TMainForm::btnUnCompressClick()
{
    if (RefusesName(compression_->FileName()) || RefusesName(compression_->DestFolder()))
        return;
    if (compression_->UnCompress()) {
        RedrawBrowser();
    }
}

bool TMainForm::RefusesName(const QString& name)
{
    const std::optional<std::string> refusal = RefusedNameMessage(
        name.toStdString(), LookedUpText(ResultTextId::UnusableName, Translations()).toStdString());
    if (refusal)
        ShowMessage(MessageKind::Error, QString::fromStdString(*refusal));
    return refusal.has_value();
}

void TMainForm::RedrawBrowser()
{
    controls_.cbDrive->repaint();
    controls_.lbDirectory->repaint();
    controls_.lbFile->repaint();
}

}  // namespace zun::app
