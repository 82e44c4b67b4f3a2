#pragma once

namespace zun::cli {

// While one lives, Ctrl+C and a request to terminate (SIGINT and SIGTERM; on Windows the console's
// Ctrl+C and Ctrl+Break) no longer end the program at once: they are noted, and the series that
// asks Requested() ends once the remote in progress has its result. One file per system.
class StopRequests {
public:
    StopRequests();
    ~StopRequests();
    StopRequests(const StopRequests&) = delete;
    StopRequests& operator=(const StopRequests&) = delete;

    // A stop was requested since this was made; safe from any thread.
    static bool Requested();
};

}  // namespace zun::cli
