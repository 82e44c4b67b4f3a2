#include "serial_device_list.h"

#include "zun/app/serial_devices.h"

#include <QFile>

namespace zun::app {

std::vector<SerialDevice> ReportedSerialDevices()
{
    std::vector<SerialDevice> devices;
    for (const SystemSerialDevice& device : SystemSerialDevices()) {
        devices.push_back({QFile::decodeName(device.name.c_str()), QFile::decodeName(device.path.c_str())});
    }
    return devices;
}

}  // namespace zun::app
