// The last cycle's bus trace, saved as a Value Change Dump that PulseView and sigrok-cli decode
// as I2C: what the programmer drove onto the clock and data lines and what it read back.
#include "main_form.h"

#include "file_kinds.h"
#include "saved_file.h"
#include "widgets/file_list_box.h"

#include "zun/engine/memprog.h"

#include <QDir>
#include <QFileInfo>

namespace zun::app {

void TMainForm::mSaveTraceClick()
{
    // The trace belongs to the engine's thread while a cycle runs.
    if (CycleRunning() || FProg->Trace().Empty()) {
        return;
    }
    const QString name =
        FFileName.isEmpty() ? QStringLiteral("trace") : QFileInfo(FFileName).completeBaseName();
    const std::optional<QString> chosen = context_.ui->ChooseFileToSave(
        this, QDir(controls_.lbFile->Directory()).filePath(name + ExtensionText(kTraceExtension)),
        {MaskOf(kTraceExtension)});
    if (!chosen) {
        return;
    }
    const std::string vcd = FProg->Trace().Vcd();
    if (const std::optional<QString> failure =
            files::SaveFileAtomically(*chosen, QByteArray::fromStdString(vcd))) {
        ShowMessage(MessageKind::Error, LookedUpText(ResultTextId::SaveFailed, Translations()) + *chosen,
                    *failure);
    }
}

}  // namespace zun::app
