// The port box's handlers: PortSetting keeps the box and its place in the settings file; the
// engine is given the chosen port's name.
#include "main_form.h"

#include "port_setting.h"

#include "zun/engine/memprog.h"

namespace zun::app {

void TMainForm::LoadConfig()
{
    port_ = std::make_unique<PortSetting>(*controls_.cbCom, context_.SettingsFile());
    const std::vector<SerialDevice> reported =
        context_.serialDevices ? context_.serialDevices() : std::vector<SerialDevice>{};
    FProg->SetPortName(port_->Load(reported).toStdString());
}

void TMainForm::cbComChange()
{
    if (const std::optional<QString> port = port_->Chosen()) {  // a text that is no item leaves the port
        FProg->SetPortName(port->toStdString());
    }
}

void TMainForm::SaveConfig()
{
    if (port_) {
        port_->Save();
    }
}

}  // namespace zun::app
