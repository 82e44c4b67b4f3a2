#pragma once

#include "program_context.h"

#include <memory>

namespace zun::app {

class TAboutBox;
class THelpForm;
class TKonfForm;
class TMainForm;

// The program's four windows. The main window is created first and runs the whole start-up;
// then one instance each of the language dialog, the about window and the help window is
// created (the dialog and the about window run their language start-up then). Those start-up
// instances are never shown: every showing destroys the instance there is and shows a fresh
// one, which is destroyed when it closes.
class ProgramWindows {
public:
    explicit ProgramWindows(ProgramContext& context);
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    // The main window, then the other three start-up instances, in this order.
    TMainForm& CreateWindows();
    TMainForm* MainForm() const { return mainForm_.get(); }

    void ShowKonfForm();
    void ShowAboutBox();
    void ShowHelpForm();

    bool HasStartupKonfForm() const { return konfForm_ != nullptr; }
    bool HasStartupAboutBox() const { return aboutBox_ != nullptr; }
    bool HasStartupHelpForm() const { return helpForm_ != nullptr; }

private:
    ProgramContext& context_;
    std::unique_ptr<TMainForm> mainForm_;
    std::unique_ptr<TKonfForm> konfForm_;
    std::unique_ptr<TAboutBox> aboutBox_;
    std::unique_ptr<THelpForm> helpForm_;
};

}  // namespace zun::app
