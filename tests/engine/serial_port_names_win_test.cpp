/*
 * Checks row by row which device name Windows is given for a port name, by comparing plain strings
 * without opening a port.
 */
#include "zun/engine/serial_lines.h"

#include <gtest/gtest.h>

namespace zun {
namespace {

struct NameCase {
    const char* portName;
    const char* device;
};

class WindowsPortNames : public ::testing::TestWithParam<NameCase> {};

// COMn opens in the device namespace, so that COM10 and above open as well as COM1.
TEST_P(WindowsPortNames, ComNamesOpenInTheDeviceNamespaceOtherNamesAsGiven)
{
    EXPECT_EQ(SerialDeviceForPortName(GetParam().portName), GetParam().device);
}

// Only upper-case COM with a number from 1 up, without leading zeros, gets the prefix, and a colon
// after the number is dropped. A name that already has the prefix must not get it twice, and the
// remaining rows come back unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, WindowsPortNames,
                         ::testing::Values(NameCase{"COM1", "\\\\.\\COM1"}, NameCase{"COM1:", "\\\\.\\COM1"},
                                           NameCase{"COM10", "\\\\.\\COM10"},
                                           NameCase{"COM256", "\\\\.\\COM256"},
                                           NameCase{"\\\\.\\COM3", "\\\\.\\COM3"}, NameCase{"COM0", "COM0"},
                                           NameCase{"COM01", "COM01"}, NameCase{"COM", "COM"},
                                           NameCase{"COM1x", "COM1x"}, NameCase{"com1", "com1"},
                                           NameCase{"USB", "USB"}, NameCase{"", ""}));

}  // namespace
}  // namespace zun
