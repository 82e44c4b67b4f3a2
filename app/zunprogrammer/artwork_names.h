#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace zun::app {

// The program's artwork: drawn from the SVG sources under artwork/ into PNG files while building,
// at the sizes below and at twice them, and compiled in.
enum class ToolIcon {
    Open,
    Close,
    Update,
    Search,
    Print,
    PrintSetup,
    Exit,
    Language,
    Help,
    About,
    Read
};

QIcon ToolIconImage(ToolIcon icon);  // the menu and tool-bar icons (16 x 16)
QIcon ApplicationIcon();  // 16, 32 and 48 pixels square
QIcon WindowIcon(const QString& name);  // "language", "about", "help"; 16 and 32 pixels square
// Remote picture 0 TV, 1 SAT, 2 DVD, 3 VCR, 4 TV v.2, 5 SAT v.2, at its size of 121 x 430 for the
// screen it will be shown on.
QPixmap RemotePicture(int index, qreal devicePixelRatio);
inline constexpr QSize kRemotePictureSize{121, 430};

}  // namespace zun::app
