#include "dialog_parts.h"

#include "artwork_names.h"

namespace zun::app {

QLabel* PlacedLabel(QWidget* parent, const char* name, const QString& text, QRect place,
                    Qt::Alignment alignment)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setAlignment(alignment);
    return label;
}

QFrame* BevelPanel(QWidget* parent, QRect place)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(place);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    return panel;
}

QLabel* ProgramIconLabel(QWidget* parent, const char* name, QPoint at)
{
    auto* icon = new QLabel(parent);
    icon->setObjectName(QLatin1String(name));
    icon->setGeometry(QRect(at, QSize(32, 32)));
    icon->setPixmap(ApplicationIcon().pixmap(QSize(32, 32), parent->devicePixelRatioF()));
    return icon;
}

QPushButton* OkButton(QWidget* parent, QRect place)
{
    auto* button = new QPushButton(QStringLiteral("OK"), parent);
    button->setObjectName(QStringLiteral("OKButton"));
    button->setGeometry(place);
    button->setDefault(true);
    return button;
}

void MakeBold(QWidget* widget)
{
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

void SetColouredBold(QWidget* widget, const QColor& colour)
{
    MakeBold(widget);
    // The colour only while the control is enabled: disabled, it is greyed like every other one.
    QPalette palette = widget->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::ButtonText, colour);
        palette.setColor(group, QPalette::WindowText, colour);
    }
    widget->setPalette(palette);
}

void MakeFixedDialog(QWidget* dialog, const char* name, const QString& title, const QString& icon, QSize size)
{
    dialog->setObjectName(QLatin1String(name));
    dialog->setWindowTitle(title);
    dialog->setWindowIcon(WindowIcon(icon));
    dialog->setFont(DesignFont());
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    dialog->setFixedSize(size);
}

QFont DesignFont()
{
    return QFont(QStringLiteral("MS Sans Serif"), 8);
}

QString MakersNotice()
{
    return QStringLiteral("Copyright © ZUN. Wszelkie prawa zastrzeżone.");
}

}  // namespace zun::app
