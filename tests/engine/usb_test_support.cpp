#include "usb_test_support.h"

// Exported from the test program (ENABLE_EXPORTS): the fake driver library finds it by name.
extern "C" ZUN_FAKE_FTDI_PROGRAM_EXPORT zun::fake_ftdi::Environment* zun_fake_ftdi_environment()
{
    static zun::fake_ftdi::Environment environment;
    return &environment;
}

namespace zun::test {

fake_ftdi::Environment& FakeDriver()
{
    return *zun_fake_ftdi_environment();
}

}  // namespace zun::test
