// The port box's handlers: PortSetting keeps the box and its place in the settings file; the
// engine is given the chosen port's name.
#include "main_form.h"

#include "port_setting.h"
#include "programmer_session.h"
#include "widgets/port_combo_box.h"

namespace zun::app {

void TMainForm::LoadConfig()
{
    port_ = std::make_unique<PortSetting>(*controls_.cbCom, context_.SettingsFile());
    session_->SetPort(port_->Load(context_.serialDevices));
    // The system's serial devices are looked for when the user opens the port box.
    controls_.cbCom->SetBeforePopup([this] { port_->OfferDevices(); });
}

void TMainForm::cbComChange()
{
    if (const std::optional<PortChoice> port = port_->Chosen()) {  // a text that is no item leaves the port
        session_->SetPort(*port);
    }
}

void TMainForm::SaveConfig()
{
    if (port_) {
        port_->Save();
    }
}

}  // namespace zun::app
