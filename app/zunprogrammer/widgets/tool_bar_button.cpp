/*
 * Sets up a flat icon button that takes no keyboard focus and answers tooltip events with its
 * current caption.
 */
#include "tool_bar_button.h"

#include <QHelpEvent>
#include <QToolTip>

namespace zun::app {

ToolBarButton::ToolBarButton(QWidget* parent) : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
}

bool ToolBarButton::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        QString caption = text();
        // The ampersand marks a shortcut letter, so "&Open" is shown as "Open".
        caption.remove(QLatin1Char('&'));
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), caption, this);
        return true;
    }
    return QToolButton::event(event);
}

}  // namespace zun::app
