#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QString>

namespace zun::app {

// Pieces the windows share: controls placed at fixed positions, carrying their names.

// The widget (or action) given its design name as its object name: language files address it by it.
template <typename Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLabel* PlacedLabel(QWidget* parent, const char* name, const QString& text, QRect place,
                    Qt::Alignment alignment = Qt::AlignCenter);
QFrame* BevelPanel(QWidget* parent, QRect place);
QLabel* ProgramIconLabel(QWidget* parent, const char* name, QPoint at);
QPushButton* OkButton(QWidget* parent, QRect place);
void MakeBold(QWidget* widget);
// Bold text in a colour of its own while enabled (the main window's command buttons and captions);
// disabled, the text is greyed as the style greys every control.
void SetColouredBold(QWidget* widget, const QColor& colour);
// A small window's frame, fixed in size: its name (the language files address it by it), its
// title and its window icon ("language", "about", "help"), a close button, the design's font.
void MakeFixedDialog(QWidget* dialog, const char* name, const QString& title, const QString& icon,
                     QSize size);
// The font every window is designed in.
QFont DesignFont();
// The maker's notice of the about and help windows.
QString MakersNotice();

}  // namespace zun::app
