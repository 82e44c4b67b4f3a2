#pragma once

#include "zun/localisation/ini_document.h"
#include "zun/localisation/text_decoder.h"

#include <QString>
#include <QStringList>

namespace zun {

// One language file, read once from disk (the name found without regard to case) and
// decoded in the code page of its [Font] CharSet, or as UTF-8 when it begins with a
// byte-order mark. A missing file reads as empty, so every read gives its default.
class LanguageFileReader {
public:
    explicit LanguageFileReader(const QString& path);

    int Charset() const { return FCharset; }  // [Font] CharSet as a number
    int CodePage() const { return decoder_.CodePage(); }

    QString ReadString(const char* section, const char* key, const QString& defaultValue) const;
    // The section's entries as "key=value" lines, in file order.
    QStringList SectionLines(const QString& section) const;

private:
    IniDocument document_;
    int FCharset;
    TextDecoder decoder_;
};

// A whole number as the language files write it; throws LanguageFileError otherwise.
int WholeNumber(const QString& text);

}  // namespace zun
