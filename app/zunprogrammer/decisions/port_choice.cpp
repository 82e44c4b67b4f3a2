#include "port_choice.h"

#include "zun/engine/serial_lines.h"

#include <algorithm>

namespace zun::app {

int PortIndexForSetting(int value, int itemCount)
{
    if (value < 1 || value > itemCount) {
        return 0;
    }
    return value - 1;
}

int StartupPortIndex(int comValue, const QString& rememberedDevice,
                     const std::vector<SerialDevice>& extraDevices)
{
    const int standardCount = static_cast<int>(kStandardPorts.size());
    if (!rememberedDevice.isEmpty()) {
        const auto found =
            std::find_if(extraDevices.begin(), extraDevices.end(),
                         [&](const SerialDevice& device) { return device.path == rememberedDevice; });
        if (found != extraDevices.end()) {
            return standardCount + static_cast<int>(found - extraDevices.begin());
        }
    }
    return PortIndexForSetting(comValue, standardCount);
}

std::vector<SerialDevice> ExtraSerialDevices(const std::vector<SerialDevice>& reported)
{
    QStringList covered;
    for (const QString& port : kStandardPorts) {
        if (port != QLatin1String("USB")) {
            covered.append(QString::fromStdString(SerialDeviceForPortName(port.toStdString())));
        }
    }
    std::vector<SerialDevice> extra;
    for (const SerialDevice& device : reported) {
        if (!covered.contains(device.path)) {
            extra.push_back(device);
        }
    }
    return extra;
}

}  // namespace zun::app
