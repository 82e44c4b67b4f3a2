/*
 * Runs the stored callback, if one is set, before the list opens.
 */
#include "port_combo_box.h"

namespace zun::app {

void PortComboBox::showPopup()
{
    if (beforePopup_) {
        beforePopup_();
    }
    QComboBox::showPopup();
}

}  // namespace zun::app
