// The compression tab's handlers: each edit's change applies its enabling rule, each button
// runs its action in the tab; after an action the browser is redrawn.
#include "main_form.h"

#include "compression_tab.h"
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
    if (compression_->Compress()) {
        RedrawBrowser();
    }
}

void TMainForm::btnUnCompressClick()
{
    if (compression_->UnCompress()) {
        RedrawBrowser();
    }
}

void TMainForm::RedrawBrowser()
{
    controls_.cbDrive->repaint();
    controls_.lbDirectory->repaint();
    controls_.lbFile->repaint();
}

}  // namespace zun::app
