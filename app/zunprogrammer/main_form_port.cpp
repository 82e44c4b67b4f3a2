// The port box and its place in the settings file: [Config] COM keeps the chosen item's
// 1-based position (1 USB, 2 COM1 ... 5 COM4); a serial device beyond those (a USB-serial
// adapter) is remembered by its path under [Config] Device.
#include "main_form.h"

#include "port_choice.h"

#include "zun/engine/memprog.h"

#include "zun/localisation/ini_file.h"

#include <QComboBox>
#include <QFile>

namespace zun::app {

namespace {

const QByteArray kConfig = "Config";
const QByteArray kCom = "COM";
const QByteArray kDevice = "Device";

constexpr int kDeviceRole = Qt::UserRole;

// What the engine opens for an item: the item's text, or the device path of an extra item.
QString PortNameOf(const QComboBox& box, int index)
{
    const QVariant device = box.itemData(index, kDeviceRole);
    return device.isValid() ? device.toString() : box.itemText(index);
}

}  // namespace

void TMainForm::LoadConfig()
{
    QComboBox& box = *controls_.cbCom;
    const std::vector<SerialDevice> extra =
        context_.serialDevices ? ExtraSerialDevices(context_.serialDevices()) : std::vector<SerialDevice>{};
    for (const SerialDevice& device : extra) {
        box.addItem(device.shownName, device.path);
    }
    const IniFile settings(context_.SettingsFile());
    const int com = settings.ReadInteger(kConfig, kCom, 1);
    const QString device = QFile::decodeName(settings.ReadString(kConfig, kDevice, QByteArray()));
    box.setCurrentIndex(StartupPortIndex(com, device, extra));
    FProg->SetPortName(PortNameOf(box, box.currentIndex()).toStdString());
}

void TMainForm::cbComChange()
{
    const int index = controls_.cbCom->currentIndex();
    if (index >= 0) {  // a text that is no item leaves the port as it was
        FProg->SetPortName(PortNameOf(*controls_.cbCom, index).toStdString());
    }
}

void TMainForm::SaveConfig()
{
    IniFile settings(context_.SettingsFile());
    const QComboBox& box = *controls_.cbCom;
    const int index = box.currentIndex();
    settings.WriteInteger(kConfig, kCom, index + 1);
    const QVariant device = box.itemData(index, kDeviceRole);
    if (device.isValid()) {
        settings.WriteString(kConfig, kDevice, QFile::encodeName(device.toString()));
    } else if (!settings.ReadString(kConfig, kDevice, QByteArray()).isEmpty()) {
        settings.WriteString(kConfig, kDevice, QByteArray());
    }
}

}  // namespace zun::app
