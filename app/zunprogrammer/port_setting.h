#pragma once

#include "port_choice.h"

#include <QString>

#include <optional>
#include <vector>

class QComboBox;

namespace zun::app {

// The port box and its place in the settings file: [Config] COM keeps the chosen item's
// 1-based position (1 USB, 2 COM1 ... 5 COM4); a serial device beyond those (a USB-serial
// adapter) is remembered by its path under [Config] Device.
class PortSetting {
public:
    PortSetting(QComboBox& box, QString settingsFile);

    // Offers the reported adapters after the five items and selects the remembered item: the
    // port name the engine opens.
    QString Load(const std::vector<SerialDevice>& reported);
    // The port name of the chosen item; nothing while the box's text is no item.
    std::optional<QString> Chosen() const;
    void Save() const;

private:
    QComboBox& box_;
    QString settingsFile_;
};

}  // namespace zun::app
