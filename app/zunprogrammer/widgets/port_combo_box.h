#pragma once

#include <QComboBox>

#include <functional>

namespace zun::app {

// The port box: a combo box that tells before its list opens, so that the system's serial
// devices are looked for only when the user is about to choose among them.
class PortComboBox final : public QComboBox {
public:
    using QComboBox::QComboBox;

    // Called each time before the list opens.
    void SetBeforePopup(std::function<void()> beforePopup) { beforePopup_ = std::move(beforePopup); }
    void showPopup() override;

private:
    std::function<void()> beforePopup_;
};

}  // namespace zun::app
