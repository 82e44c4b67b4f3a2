#pragma once

#include "zun/engine/progress_host.h"

#include <iosfwd>

namespace zun::cli {

// Draws the cycle's progress as a bar on a terminal; draws nothing when 'enabled' is false.
class TerminalProgress final : public ProgressHost {
public:
    TerminalProgress(std::ostream& out, bool enabled) : out_(out), enabled_(enabled) {}
    ~TerminalProgress() override { Finish(); }

    // Ends the bar's line, so that what is printed next starts on a line of its own.
    void Finish();

    void SetProgressRange(int maximum) override { maximum_ = maximum; }
    void SetProgressPosition(int position) override;
    void ProcessPendingMessages() override {}

private:
    std::ostream& out_;
    bool enabled_;
    bool drawn_ = false;
    int maximum_ = 0;
    int lastPercent_ = -1;
};

}  // namespace zun::cli
