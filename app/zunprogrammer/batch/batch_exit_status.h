#pragma once

// Exit statuses of a batch run, for scripts. The same values as zunprog's (app/zunprog/exit_codes.h,
// the BSD sysexits convention), so a script treats both programs alike.
namespace zun::batch {

constexpr int kExitSuccess = 0;
constexpr int kExitUsage = 64;  // a switch's arguments cannot be used ("/u" without a package)
constexpr int kExitDataError = 65;  // a damaged package, a name the package cannot hold
constexpr int kExitNoInput = 66;  // a missing package or folder, nothing to pack, no image unpacked
constexpr int kExitSoftware = 70;  // an error that is none of the above
constexpr int kExitCannotCreate = 73;  // the package or an unpacked file cannot be written

}  // namespace zun::batch
