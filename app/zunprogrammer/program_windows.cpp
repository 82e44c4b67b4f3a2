#include "program_windows.h"

#include "dialogs/about_box.h"
#include "dialogs/help_form.h"
#include "dialogs/konf_form.h"
#include "main_form.h"

namespace zun::app {

namespace {

// Destroys the instance there is, then shows a fresh one modally and destroys it afterwards,
// also when an error ends the showing.
template <typename Window>
void ShowFresh(std::unique_ptr<Window>& startupInstance, ProgramContext& context)
{
    startupInstance.reset();
    Window window(context);
    context.ui->RunModal(window);
}

}  // namespace

ProgramWindows::ProgramWindows(ProgramContext& context) : context_(context) {}

ProgramWindows::~ProgramWindows() = default;

TMainForm& ProgramWindows::CreateWindows()
{
    // The main window is handed what it may ask of the others; it knows nothing of this object.
    mainForm_ = std::make_unique<TMainForm>(
        context_,
        OtherWindows{[this] { ShowKonfForm(); }, [this] { ShowAboutBox(); }, [this] { ShowHelpForm(); }});
    konfForm_ = std::make_unique<TKonfForm>(context_);
    aboutBox_ = std::make_unique<TAboutBox>(context_);
    helpForm_ = std::make_unique<THelpForm>(context_);
    return *mainForm_;
}

void ProgramWindows::ShowKonfForm()
{
    ShowFresh(konfForm_, context_);
}

void ProgramWindows::ShowAboutBox()
{
    ShowFresh(aboutBox_, context_);
}

void ProgramWindows::ShowHelpForm()
{
    ShowFresh(helpForm_, context_);
}

}  // namespace zun::app
