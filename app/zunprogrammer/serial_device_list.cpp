#include "serial_device_list.h"

#include <QSerialPortInfo>

#include <algorithm>

namespace zun::app {

std::vector<SerialDevice> ReportedSerialDevices()
{
    std::vector<SerialDevice> devices;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& port : ports) {
        devices.push_back({port.portName(), port.systemLocation()});
    }
    std::sort(devices.begin(), devices.end(),
              [](const SerialDevice& a, const SerialDevice& b) { return a.path < b.path; });
    return devices;
}

}  // namespace zun::app
