#include "zun/localisation/hint_show_hook.h"

#include "zun/localisation/te_language.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QWidget>

namespace zun {

HintShowHook::HintShowHook()
{
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->installEventFilter(this);
    }
}

HintShowHook::~HintShowHook()
{
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->removeEventFilter(this);
    }
}

bool HintShowHook::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip && watched->isWidgetType()) {
        const auto* help = static_cast<QHelpEvent*>(event);
        QString hint = static_cast<QWidget*>(watched)->toolTip();
        bool canShow = true;
        HintInfo info{watched, help->globalPos()};
        TELanguage::HintShowHandler(hint, canShow, info);
    }
    return false;  // Qt shows the tool tip as usual
}

}  // namespace zun
