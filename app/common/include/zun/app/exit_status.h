#pragma once

// Exit statuses of the command-line programs (zunprog and the window program's batch switches),
// so a script treats both alike. 0-3 are also the programming cycle's own result codes; the
// rest follow the BSD sysexits convention.
namespace zun::exit_status {

constexpr int kSuccess = 0;
constexpr int kUsage = 64;  // the arguments cannot be used
constexpr int kDataError = 65;  // a damaged package, a name the package cannot hold
constexpr int kNoInput = 66;  // a missing or unreadable input, nothing to pack, no image unpacked
constexpr int kUnavailable = 69;  // the window is needed and no display is there
constexpr int kSoftware = 70;  // an error that is none of these
constexpr int kCannotCreate = 73;  // an output that cannot be written
constexpr int kIoError = 74;

}  // namespace zun::exit_status
