#pragma once

#include <QString>

namespace zun {

// One line "key=value" of a language file, taken apart:
// "MainForm.cbCom.Items[0]=USB" -> window "MainForm", component "cbCom",
// property "Items[0]", key "cbCom.Items[0]", index text "0", text "USB".
struct LanguageEntry {
    QString windowPart;  // the key up to its first full stop; empty without one
    QString componentPart;  // the rest up to its next full stop; empty without one
    QString propertyPart;  // what follows; brackets stay in it
    QString key;  // the key after the window part: the key an "OTHER" entry is kept under
    bool hasIndex = false;  // "[" and a later "]" with at least one character between
    QString indexText;  // the characters between them
    QString text;  // the value, escapes applied
};

// "~~" and then "<br>" become "\r\n"; pairs of "~" are taken from the left, not overlapping.
QString ApplyTextEscapes(QString text);

LanguageEntry SplitLanguageEntry(const QString& line);

// The entry's item index, or -1 when it has none. Throws LanguageFileError when the
// bracketed text is not a whole number.
int ItemIndexOf(const LanguageEntry& entry);

}  // namespace zun
