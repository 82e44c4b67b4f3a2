// The order the port box lists the system's serial devices in.
#include "zun/app/serial_devices.h"

#include <gtest/gtest.h>

namespace zun::app {
namespace {

TEST(SerialDeviceOrder, NumbersCompareByValueTheRestByCharacter)
{
    const std::vector<std::string> ordered{
        "/dev/ttyACM0", "/dev/ttyACM2",  "/dev/ttyS4",     "/dev/ttyUSB0", "/dev/ttyUSB002",
        "/dev/ttyUSB9", "/dev/ttyUSB10", "/dev/ttyUSB10a", "\\\\.\\COM2",  "\\\\.\\COM10",
    };
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        for (std::size_t j = 0; j < ordered.size(); ++j) {
            EXPECT_EQ(SerialDeviceOrder(ordered[i], ordered[j]), i < j) << ordered[i] << " / " << ordered[j];
        }
    }
}

TEST(SerialDeviceOrder, SortingOrdersByPath)
{
    std::vector<SystemSerialDevice> devices{
        {"COM10", "\\\\.\\COM10"}, {"COM3", "\\\\.\\COM3"}, {"COM2", "\\\\.\\COM2"}};
    SortSerialDevices(devices);
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[0].name, "COM2");
    EXPECT_EQ(devices[1].name, "COM3");
    EXPECT_EQ(devices[2].name, "COM10");
}

}  // namespace
}  // namespace zun::app
