#include "stop_requests.h"

#include <atomic>

#include <windows.h>

namespace zun::cli {

namespace {

std::atomic<bool> requested{false};

// The console runs this on a thread of its own. TRUE: handled, the process goes on. A closing
// console window (CTRL_CLOSE_EVENT) is not taken: the system ends the process after a few seconds
// whatever a handler does.
BOOL WINAPI NoteStop(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    requested.store(true);
    return TRUE;
}

}  // namespace

StopRequests::StopRequests()
{
    requested.store(false);
    SetConsoleCtrlHandler(&NoteStop, TRUE);
}

StopRequests::~StopRequests()
{
    SetConsoleCtrlHandler(&NoteStop, FALSE);
}

bool StopRequests::Requested()
{
    return requested.load();
}

}  // namespace zun::cli
