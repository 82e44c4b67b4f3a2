#include "main_form.h"

#include "cycle_runner.h"
#include "mounted_drives.h"
#include "program_windows.h"
#include "widgets/directory_list_box.h"
#include "widgets/drive_combo_box.h"
#include "widgets/file_list_box.h"

#include "zun/engine/memprog.h"

#include "zun/localisation/file_version.h"
#include "zun/localisation/ini_file.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

namespace zun::app {

MainFormTranslation::MainFormTranslation(QWidget& window) : QtTranslatableWindow(window) {}

void MainFormTranslation::SetCaption(const QString& text)
{
    FCaption = QString(text).replace(QLatin1String("\r\n"), QLatin1String(" "));
    RebuildTitle();
}

void MainFormTranslation::RebuildTitle()
{
    const QString title = FCaption + QLatin1String(" - [") + FileVersionString() + QLatin1Char(']');
    if (Window().windowTitle() != title) {
        Window().setWindowTitle(title);
    }
}

TMainForm::TMainForm(ProgramContext& context, ProgramWindows& windows)
    : FContext(context), FWindows(windows), Lg(context.language), FTranslation(*this)
{
    setObjectName(QStringLiteral("MainForm"));
    BuildWindow();
    FormCreate();
}

TMainForm::~TMainForm()
{
    FormDestroy();
}

bool TMainForm::CycleRunning() const
{
    return FCycle && FCycle->Running();
}

// The start-up sequence, up to the command line.
void TMainForm::FormCreate()
{
    FProgressHost = std::make_unique<ProgressBarHost>(*FControls.ProgressBar);
    FProg = std::make_unique<TMemProg>(FProgressHost.get());
    if (FContext.prepareEngine) {
        FContext.prepareEngine(*FProg);
    }
    FCycle = std::make_unique<CycleRunner>(*FProg);
    connect(FCycle.get(), &CycleRunner::Finished, this, [this](int result) { CycleEnded(result); });

    LoadConfig();
    FFileName.clear();
    ApplyCreationRule();
    FHintHook = std::make_unique<HintShowHook>();
    FTranslation.RebuildTitle();

    // Normal mode: the compression tab and the help entry stay hidden.
    FControls.PageCom->setTabVisible(FControls.PageCom->indexOf(FControls.TabSheet2), false);
    FControls.mHelp->setVisible(false);
    FControls.N2->setVisible(false);

    FControls.lbFile->SetMask(QStringLiteral("*.eez"));
    SetOpenFilter(QStringLiteral("All File (*.eez)|*.eez"));

    // The lists echo into the compression tab's file name as they read the program's folder;
    // the tab starts with its own values all the same.
    const QString programFolder = FContext.ProgramFolder();
    FControls.cbDrive->SetDrives(MountedDrives());
    AimBrowserAt(programFolder);
    FControls.edSrcFolder->setText(programFolder);
    FControls.edDestFolder->setText(programFolder);
    FControls.edFilename->clear();
    FControls.edSrcFolder->setText(FControls.lbFile->Directory());
    const bool ready = SourceFolderExists() && !FControls.edFilename->text().isEmpty();
    FControls.btnCompress->setEnabled(ready);
    FControls.btnUnCompress->setEnabled(ready);

    HandleCommandLine();
}

void TMainForm::ApplyCreationRule()
{
    try {
        Lg.ApplyCreationRule(FTranslation);
    } catch (const IniWriteError& error) {
        ShowMessage(MessageKind::Error, QString::fromUtf8(error.what()));
    }
}

void TMainForm::FormPaint()
{
    Lg.ReapplyCurrentLanguage(FTranslation);
    FTranslation.RebuildTitle();
}

void TMainForm::paintEvent(QPaintEvent* event)
{
    FormPaint();
    QMainWindow::paintEvent(event);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (CycleRunning()) {
        // The engine is busy with the remote: the window closes once the cycle has ended and
        // its result has been shown.
        FCloseAfterCycle = true;
        ShowStatusFile(QStringLiteral("Trwa aktualizacja pilota - program zakończy się po jej zakończeniu..."));
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void TMainForm::FormDestroy()
{
    try {
        SaveConfig();
    } catch (const IniWriteError& error) {
        qWarning("%s", error.what());
    }
    FCycle.reset();  // waits for a cycle still running (the program is ending)
    FProg.reset();
}

}  // namespace zun::app
