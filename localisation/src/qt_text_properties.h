#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QObject;

namespace zun::qt_text {

// How the published property names of the language files land on Qt objects:
//   Caption  visible text: button, label, menu action, menu title, group box title, tab text
//            of a tab page
//   Hint     tool tip of a widget or action
//   Text     line edit, combo box edit text, markup label (a QLabel with Qt::RichText),
//            plain-text and rich-text edits
//   Filter   name filters of a QFileDialog ("Description|*.ext|..." as on Windows)
//   Title    window title of a QFileDialog
// Any other name reaches a declared, writable QString property of the same name (not
// objectName, which the translator must not rename). Nothing else is ever set, and no
// dynamic property is created. A text equal to the one shown is not set again, so that
// re-applying a language on every paint leaves the widgets alone.
using TextSetter = std::function<void(const QString&)>;
std::optional<TextSetter> TextSetterFor(QObject& object, const QString& propertyName);

// Whether the object publishes the property under the names above, or as "Font" (widgets
// and actions), "Items" (combo boxes) or any declared Qt property.
bool HasPublishedProperty(QObject& object, const QString& propertyName);

// A declared, writable int property of that name.
bool WriteIntegerProperty(QObject& object, const QString& propertyName, int value);

// "All File (*.eez)|*.eez|Images|*.eep;*.eez" -> {"All File (*.eez)", "Images (*.eep *.eez)"}
QStringList NameFiltersFromWindowsFilter(const QString& filter);

}  // namespace zun::qt_text
