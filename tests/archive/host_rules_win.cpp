/*
 * Reports fixed Windows rules: a read-only file stops this process.
 */
#include "host_rules.h"

namespace zun::test {

const bool kPosixHost = false;

bool ReadOnlyFilesStopThisProcess()
{
    return true;
}

}  // namespace zun::test
