#pragma once

#include <QToolButton>

namespace zun::app {

// An icon-only tool button whose hint is its caption, so a language file that translates the
// caption translates what the user reads when pointing at the button.
class ToolBarButton final : public QToolButton {
    Q_OBJECT

public:
    explicit ToolBarButton(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
};

}  // namespace zun::app
