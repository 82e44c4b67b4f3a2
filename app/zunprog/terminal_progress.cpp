#include "terminal_progress.h"

#include <algorithm>
#include <ostream>
#include <string>

namespace zun::cli {

namespace {
constexpr int kBarWidth = 40;
}

void TerminalProgress::Finish()
{
    if (drawn_)
        out_ << '\n' << std::flush;
    drawn_ = false;
    lastPercent_ = -1;
}

void TerminalProgress::SetProgressPosition(int position)
{
    if (!enabled_ || maximum_ <= 0)
        return;
    // The last position of a cycle lies one past the maximum.
    const int clamped = std::clamp(position, 0, maximum_);
    const int percent = clamped * 100 / maximum_;
    if (percent == lastPercent_)
        return;
    lastPercent_ = percent;
    const int filled = clamped * kBarWidth / maximum_;
    out_ << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
         << std::string(static_cast<std::size_t>(kBarWidth - filled), ' ') << "] " << percent << '%'
         << std::flush;
    drawn_ = true;
}

}  // namespace zun::cli
