#include "stop_requests.h"

#include <atomic>
#include <csignal>

#include <signal.h>
#include <unistd.h>

namespace zun::cli {

namespace {

// Lock-free, so the handler may set it.
std::atomic<bool> requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

struct sigaction previousInterrupt {};
struct sigaction previousTerminate {};

void NoteStop(int)
{
    requested.store(true);
    // write is safe in a signal handler; its result does not matter to the stop.
    constexpr char kNote[] = "\nzunprog: stopping once the remote in progress has its result\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kNote, sizeof kNote - 1);
}

}  // namespace

StopRequests::StopRequests()
{
    requested.store(false);
    struct sigaction action {};
    action.sa_handler = &NoteStop;
    sigemptyset(&action.sa_mask);
    // SA_RESTART: a system call of the link that the signal interrupts goes on, so the cycle in
    // progress is not disturbed.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previousInterrupt);
    sigaction(SIGTERM, &action, &previousTerminate);
}

StopRequests::~StopRequests()
{
    sigaction(SIGINT, &previousInterrupt, nullptr);
    sigaction(SIGTERM, &previousTerminate, nullptr);
}

bool StopRequests::Requested()
{
    return requested.load();
}

}  // namespace zun::cli
