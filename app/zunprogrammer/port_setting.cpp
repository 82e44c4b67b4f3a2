#include "port_setting.h"

#include "zun/localisation/ini_file.h"

#include <QComboBox>
#include <QFile>

#include <algorithm>

namespace zun::app {

namespace {

const QByteArray kConfig = "Config";
const QByteArray kCom = "COM";
const QByteArray kDevice = "Device";

constexpr int kDeviceRole = Qt::UserRole;

// An item as the user sees it, and what the engine opens for it: the item's text, or the device
// path of an extra item.
PortChoice PortOf(const QComboBox& box, int index)
{
    const QVariant device = box.itemData(index, kDeviceRole);
    return {box.itemText(index), device.isValid() ? device.toString() : box.itemText(index)};
}

}  // namespace

PortSetting::PortSetting(QComboBox& box, QString settingsFile)
    : box_(box), settingsFile_(std::move(settingsFile))
{}

PortChoice PortSetting::Load(std::function<std::vector<SerialDevice>()> reported)
{
    reported_ = std::move(reported);
    const IniFile settings(settingsFile_);
    const int com = settings.ReadInteger(kConfig, kCom, 1);
    const QString device = QFile::decodeName(settings.ReadString(kConfig, kDevice, QByteArray()));
    const std::vector<SerialDevice> extra = device.isEmpty() ? std::vector<SerialDevice>{} : AddDevices();
    box_.setCurrentIndex(StartupPortIndex(com, device, extra));
    return PortOf(box_, box_.currentIndex());
}

void PortSetting::OfferDevices()
{
    if (!offered_) {
        AddDevices();
        return;
    }
    // Asked again at each opening: an adapter plugged in since shows, one pulled out goes, unless
    // it is the chosen one (the port stays what the user chose until they choose another).
    const std::vector<SerialDevice> extra =
        ExtraSerialDevices(reported_ ? reported_() : std::vector<SerialDevice>{});
    const auto reported = [&extra](const QString& path) {
        return std::any_of(extra.begin(), extra.end(), [&](const SerialDevice& d) { return d.path == path; });
    };
    for (int index = box_.count() - 1; index >= 0; --index) {
        const QVariant device = box_.itemData(index, kDeviceRole);
        if (device.isValid() && index != box_.currentIndex() && !reported(device.toString())) {
            box_.removeItem(index);
        }
    }
    for (const SerialDevice& device : extra) {
        if (box_.findData(device.path, kDeviceRole) < 0) {
            box_.addItem(device.shownName, device.path);
        }
    }
}

std::vector<SerialDevice> PortSetting::AddDevices()
{
    offered_ = true;
    const std::vector<SerialDevice> extra =
        ExtraSerialDevices(reported_ ? reported_() : std::vector<SerialDevice>{});
    for (const SerialDevice& device : extra) {
        box_.addItem(device.shownName, device.path);
    }
    return extra;
}

std::optional<PortChoice> PortSetting::Chosen() const
{
    const int index = box_.currentIndex();
    if (index < 0) {
        return std::nullopt;
    }
    return PortOf(box_, index);
}

void PortSetting::Save() const
{
    IniFile settings(settingsFile_);
    const int index = box_.currentIndex();
    settings.WriteInteger(kConfig, kCom, index + 1);
    const QVariant device = box_.itemData(index, kDeviceRole);
    if (device.isValid()) {
        settings.WriteString(kConfig, kDevice, QFile::encodeName(device.toString()));
    } else if (!settings.ReadString(kConfig, kDevice, QByteArray()).isEmpty()) {
        settings.WriteString(kConfig, kDevice, QByteArray());
    }
}

}  // namespace zun::app
