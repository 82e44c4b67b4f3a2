// The serial devices read from a sysfs tree built the way the kernel publishes its terminals.
#include "zun/app/serial_devices.h"

#include <gtest/gtest.h>

#include <fstream>

namespace zun::app {
namespace {

namespace fs = std::filesystem;

class SysfsSerialDevicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path()
            / ("zun_sysfs_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "class" / "tty");
    }
    void TearDown() override { fs::remove_all(root_); }

    // A terminal as the kernel links it: class/tty/NAME -> its folder under devices/, whose
    // "device" links to the device behind it, whose "driver" links to its driver on its bus.
    // No driver: a device no driver is bound to; no device folder: a terminal of the kernel's own.
    void Terminal(const std::string& name, const std::string& deviceFolder, const std::string& driver,
                  const std::string& uartType = {})
    {
        const fs::path folder =
            root_ / "devices" / (deviceFolder.empty() ? "virtual/tty" : deviceFolder) / "tty" / name;
        fs::create_directories(folder);
        fs::create_directory_symlink(fs::relative(folder, root_ / "class" / "tty"),
                                     root_ / "class" / "tty" / name);
        if (!uartType.empty()) {
            std::ofstream(folder / "type") << uartType << '\n';
        }
        if (deviceFolder.empty()) {
            return;
        }
        fs::create_directory_symlink("../..", folder / "device");
        if (!driver.empty()) {
            const fs::path driverFolder = root_ / "bus" / driver;
            fs::create_directories(driverFolder);
            fs::create_directory_symlink(fs::relative(driverFolder, root_ / "devices" / deviceFolder),
                                         root_ / "devices" / deviceFolder / "driver");
        }
    }

    std::vector<std::string> Listed() const
    {
        std::vector<std::string> listed;
        for (const SystemSerialDevice& device : SysfsSerialDevices(root_)) {
            listed.push_back(device.name + " " + device.path);
        }
        return listed;
    }

    fs::path root_;
};

TEST_F(SysfsSerialDevicesTest, TerminalsWithADriverBehindThemInPathOrder)
{
    Terminal("ttyUSB10", "pci0/usb1/1-1/1-1:1.0/ttyUSB10", "usb-serial/drivers/cp210x");
    Terminal("ttyUSB2", "pci0/usb1/1-2/1-2:1.0/ttyUSB2", "usb-serial/drivers/ftdi_sio");
    Terminal("ttyACM0", "pci0/usb1/1-3/1-3:1.0", "usb/drivers/cdc_acm");
    Terminal("ttyS0", "pnp0/00:00/00:00:0/00:00:0.0", "serial-base/drivers/port", "4");
    Terminal("ttyS4", "pci0/0000:03:00.0/serial8250:0.4", "serial/drivers/serial8250", "4");
    // Spare 8250 ports: bound to the driver, no chip behind them.
    Terminal("ttyS1", "platform/serial8250/serial8250:0.1", "serial/drivers/serial8250", "0");
    Terminal("ttyS2", "platform/serial8250/serial8250:0.2", "serial/drivers/serial8250", "0");
    // The kernel's own terminals, and an adapter no driver is bound to.
    Terminal("console", "", "");
    Terminal("tty1", "", "");
    Terminal("ptmx", "", "");
    Terminal("ttyUSB3", "pci0/usb1/1-4/1-4:1.0/ttyUSB3", "");

    EXPECT_EQ(Listed(),
              (std::vector<std::string>{"ttyACM0 /dev/ttyACM0", "ttyS0 /dev/ttyS0", "ttyS4 /dev/ttyS4",
                                        "ttyUSB2 /dev/ttyUSB2", "ttyUSB10 /dev/ttyUSB10"}));
}

TEST_F(SysfsSerialDevicesTest, NoTerminalFolderListsNothing)
{
    Terminal("tty1", "", "");
    EXPECT_TRUE(Listed().empty());
    fs::remove_all(root_ / "class");
    EXPECT_TRUE(Listed().empty());
}

}  // namespace
}  // namespace zun::app
