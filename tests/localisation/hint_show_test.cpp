#include "zun/localisation/hint_show_hook.h"
#include "zun/localisation/te_language.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPushButton>

#include <gtest/gtest.h>

namespace zun {
namespace {

TEST(HintShowHandler, GivesHintWindowsTheCurrentCharsetAndChangesNothingElse)
{
    CurrentCharset = 204;
    QString empty;
    bool canShow = true;
    HintInfo info;
    const int before = HintWindowCharset();
    TELanguage::HintShowHandler(empty, canShow, info);
    EXPECT_EQ(HintWindowCharset(), before);  // no hint, nothing to do

    QString hint = QStringLiteral("Otwórz");
    TELanguage::HintShowHandler(hint, canShow, info);
    EXPECT_EQ(HintWindowCharset(), 204);
    EXPECT_EQ(hint, QStringLiteral("Otwórz"));
    EXPECT_TRUE(canShow);
    CurrentCharset = 1;
}

TEST(HintShowHook, SeesTheApplicationsToolTips)
{
    CurrentCharset = 161;
    QPushButton button;
    button.setToolTip(QStringLiteral("tip"));
    QHelpEvent toolTip(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
    {
        HintShowHook hook;
        QApplication::sendEvent(&button, &toolTip);
        EXPECT_EQ(HintWindowCharset(), 161);
    }
    CurrentCharset = 238;
    QApplication::sendEvent(&button, &toolTip);  // the hook is gone
    EXPECT_EQ(HintWindowCharset(), 161);
    CurrentCharset = 1;
}

}  // namespace
}  // namespace zun
