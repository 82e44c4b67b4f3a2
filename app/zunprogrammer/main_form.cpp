#include "main_form.h"

#include "compression_tab.h"
#include "file_kinds.h"
#include "mounted_drives.h"
#include "port_setting.h"
#include "programmer_session.h"
#include "status_bar_view.h"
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

#include <algorithm>

namespace zun::app {

MainFormTranslation::MainFormTranslation(QWidget& window) : QtTranslatableWindow(window) {}

void MainFormTranslation::SetCaption(const QString& text)
{
    caption_ = QString(text).replace(QLatin1String("\r\n"), QLatin1String(" "));
    RebuildTitle();
}

void MainFormTranslation::RebuildTitle()
{
    const QString title = caption_ + QLatin1String(" - [") + FileVersionString() + QLatin1Char(']');
    if (Window().windowTitle() != title) {
        Window().setWindowTitle(title);
    }
}

TMainForm::TMainForm(ProgramContext& context, OtherWindows otherWindows)
    : context_(context), otherWindows_(std::move(otherWindows)),
      session_(std::make_unique<session::ProgrammerSession>()), Lg(context.language), translation_(*this)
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
    return session_ && session_->IsBusy();
}

TMemProg& TMainForm::Engine()
{
    return session_->Engine();
}

const QString& TMainForm::CurrentFileName() const
{
    return session_->CurrentFileName();
}

// The start-up sequence, up to the command line.
void TMainForm::FormCreate()
{
    if (context_.prepareEngine) {
        context_.prepareEngine(session_->Engine());
    }
    connect(session_.get(), &session::ProgrammerSession::Busy, this, [this] { SessionBusy(); });
    connect(session_.get(), &session::ProgrammerSession::Progress, this,
            [this](int maximum, int position) { ShowProgress(maximum, position); });
    connect(session_.get(), &session::ProgrammerSession::Finished, this,
            [this](const session::Outcome& outcome) { SessionFinished(outcome); });

    LoadConfig();
    PrepareReadCommands();
    ApplyCreationRule();
    hintHook_ = std::make_unique<HintShowHook>();
    translation_.RebuildTitle();

    // Normal mode: the compression tab and the help entry stay hidden.
    controls_.PageCom->setTabVisible(controls_.PageCom->indexOf(controls_.TabSheet2), false);
    controls_.mHelp->setVisible(false);
    controls_.N2->setVisible(false);

    controls_.lbFile->SetMask(MaskOf(path_text::kPackageExtension));
    SetOpenFilter(QStringLiteral("All File (*.eez)|*.eez"));

    // The lists echo into the compression tab's file name as they read the program's folder;
    // the tab starts with its own values all the same.
    const QString programFolder = context_.ProgramFolder();
    controls_.cbDrive->SetDrives(files::MountedDrives());
    AimBrowserAt(programFolder);
    compression_->SetSrcFolder(programFolder);
    compression_->SetDestFolder(programFolder);
    compression_->SetFileName(QString());
    compression_->SetSrcFolder(controls_.lbFile->Directory());
    compression_->Apply(CompressionEvent::Started);

    HandleCommandLine();
}

void TMainForm::ApplyCreationRule()
{
    try {
        Lg.ApplyCreationRule(translation_);
    } catch (const IniWriteError& error) {
        ShowMessage(MessageKind::Error, QString::fromUtf8(error.what()));
    }
}

void TMainForm::FormPaint()
{
    Lg.ReapplyCurrentLanguage(translation_);
    translation_.RebuildTitle();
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
        closeAfterCycle_ = true;
        session_->Stop();
        closingNote_->setText(LookedUpText(ResultTextId::ClosingAfterUpdate, Translations()));
        controls_.lbDescription->hide();
        closingNote_->show();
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
    session_.reset();  // waits for a cycle still running (the program is ending)
}

}  // namespace zun::app
