#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace zun::app {

// The port box's fixed items, in this order; their 1-based positions are the numbers the
// settings file keeps under [Config] COM.
inline const QStringList kStandardPorts{QStringLiteral("USB"), QStringLiteral("COM1"), QStringLiteral("COM2"),
                                        QStringLiteral("COM3"), QStringLiteral("COM4")};

// The port the user chose: the port box's text, and the name the engine opens ("COM1" and
// "COM1", "USB" and "USB", "ttyUSB0" and "/dev/ttyUSB0").
struct PortChoice {
    QString shownName;
    QString device;
};

// A serial device the system reports beyond the fixed items (a USB-serial adapter).
struct SerialDevice {
    QString shownName;  // "ttyUSB0"
    QString path;  // "/dev/ttyUSB0": what the engine opens
};

// The port box item a [Config] COM value selects: value - 1 for 1 ... itemCount, else the
// first item ("USB"). A value that was no number arrives as the default 1.
int PortIndexForSetting(int value, int itemCount);

// The item to select at start-up: the remembered extra device when the system reports it
// (it follows the fixed items), otherwise the COM value's item among the fixed ones.
int StartupPortIndex(int comValue, const QString& rememberedDevice,
                     const std::vector<SerialDevice>& extraDevices);

// The devices worth offering besides the fixed items: every reported device except those the
// COM items already open.
std::vector<SerialDevice> ExtraSerialDevices(const std::vector<SerialDevice>& reported);

}  // namespace zun::app
