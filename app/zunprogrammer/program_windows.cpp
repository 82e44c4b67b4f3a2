#include "program_windows.h"

#include "about_box.h"
#include "help_form.h"
#include "konf_form.h"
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

ProgramWindows::ProgramWindows(ProgramContext& context) : FContext(context) {}

ProgramWindows::~ProgramWindows() = default;

TMainForm& ProgramWindows::CreateWindows()
{
    FMainForm = std::make_unique<TMainForm>(FContext, *this);
    FKonfForm = std::make_unique<TKonfForm>(FContext);
    FAboutBox = std::make_unique<TAboutBox>(FContext);
    FHelpForm = std::make_unique<THelpForm>(FContext);
    return *FMainForm;
}

void ProgramWindows::ShowKonfForm()
{
    ShowFresh(FKonfForm, FContext);
}

void ProgramWindows::ShowAboutBox()
{
    ShowFresh(FAboutBox, FContext);
}

void ProgramWindows::ShowHelpForm()
{
    ShowFresh(FHelpForm, FContext);
}

}  // namespace zun::app
