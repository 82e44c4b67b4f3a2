#pragma once

#include <QString>

namespace zun {

// Qt's own texts (the file dialog's "Look in:", the buttons' "Cancel", the message box's
// "Show Details...") follow the language of the language file applied last: the translation
// Qt ships for its abbreviation, qtbase_<Abbr>.qm in Qt's translations folder, is installed on
// the application in place of the one before. An abbreviation Qt has no translation for, one
// that is no language code, and a system without Qt's translations leave Qt's texts in
// English. The language component calls this after every translation; it works only when the
// abbreviation (or the application) has changed. User-interface thread only.
void FollowQtTranslations(const QString& abbreviation);
void FollowQtTranslations(const QString& abbreviation, const QString& folder);

// Where Qt's translations are looked for (Debian: /usr/share/qt6/translations, from the
// package qt6-translations-l10n).
QString QtTranslationsFolder();

// The file name of Qt's translation for a language abbreviation ("pl" -> "qtbase_pl",
// "pt-br" -> "qtbase_pt_BR"); empty when the abbreviation is no language code.
QString QtTranslationName(const QString& abbreviation);

// The abbreviation whose Qt translation is installed; empty when Qt speaks English.
QString InstalledQtTranslation();

}  // namespace zun
