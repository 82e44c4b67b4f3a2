#pragma once

namespace zun {

// What the programming cycle needs of the window that runs it. The engine knows no widgets.
class ProgressHost {
public:
    virtual ~ProgressHost() = default;
    // Sets the indicator's range to 0 ... maximum.
    virtual void SetProgressRange(int maximum) = 0;
    virtual void SetProgressPosition(int position) = 0;
    // Lets the user interface process its pending window messages (after every page).
    virtual void ProcessPendingMessages() = 0;
};

}  // namespace zun
