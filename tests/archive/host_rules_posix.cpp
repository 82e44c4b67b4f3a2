/*
 * Reports POSIX file rules, reading the effective user at each call.
 */
#include "host_rules.h"

#include <unistd.h>

namespace zun::test {

const bool kPosixHost = true;

bool ReadOnlyFilesStopThisProcess()
{
    return ::geteuid() != 0;
}

}  // namespace zun::test
