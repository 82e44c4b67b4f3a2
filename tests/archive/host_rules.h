#pragma once

// What the host's files allow, for the cases that only some systems have (one file per system).
namespace zun::test {

// Links made by any user, pipes, names of up to 255 bytes that may hold a backslash.
extern const bool kPosixHost;
// Whether a read-only file stops this process from replacing it (not so for the superuser).
bool ReadOnlyFilesStopThisProcess();

}  // namespace zun::test
