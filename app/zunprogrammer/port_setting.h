#pragma once

#include "port_choice.h"

#include <QString>

#include <functional>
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

    // Selects the remembered item: the port name the engine opens. The system is asked for its
    // serial devices (`reported`) only when an adapter is remembered, whose item must be there
    // to be selected; otherwise not before the list first opens (OfferDevices).
    PortChoice Load(std::function<std::vector<SerialDevice>()> reported);
    // Offers the reported adapters after the five items, asking the system each time the list
    // opens: adapters plugged in are added, those pulled out removed; the chosen item stays.
    void OfferDevices();
    // The port name of the chosen item; nothing while the box's text is no item.
    std::optional<PortChoice> Chosen() const;
    void Save() const;

private:
    std::vector<SerialDevice> AddDevices();

    QComboBox& box_;
    QString settingsFile_;
    std::function<std::vector<SerialDevice>()> reported_;
    bool offered_ = false;
};

}  // namespace zun::app
