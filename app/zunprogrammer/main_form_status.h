#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zun {
class TJvZlibMultiple;
}

namespace zun::app {

struct MainFormControls;

// The main window's status bar and progress bar as its roads use them, and the package archiver
// run with its work shown there: each file's name in status panel 1, the progress in the
// progress bar, the window redrawn at once (no user input is taken while the archiver works).
class MainFormStatus {
public:
    // `showError` shows the archiver's own message (an empty folder to pack) in an error box.
    MainFormStatus(const MainFormControls& controls, std::function<void(const QString&)> showError);

    void ShowFile(const QString& text);  // status panel 1
    void ShowSize(const QString& text);  // status panel 0
    void ResetProgress();
    void ShowProgress(std::int32_t position, std::int32_t total);
    // The archiver's current file in status panel 1, drawn at once.
    void ShowWorkingOn(const std::string& fileName);

    // Any archiver action, with the busy cursor while it works and status panel 1 and the
    // progress bar cleared first: the archiver's result name, or nothing when it failed
    // (`failure` then holds the text to show).
    std::optional<std::string> RunArchiver(const std::function<void(TJvZlibMultiple&)>& action,
                                           QString& failure);

private:
    std::unique_ptr<TJvZlibMultiple> MakeArchiver();

    const MainFormControls& controls_;
    std::function<void(const QString&)> showError_;
};

}  // namespace zun::app
