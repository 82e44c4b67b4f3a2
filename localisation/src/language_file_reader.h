#pragma once

#include "zun/localisation/ini_document.h"
#include "zun/localisation/language_entry.h"
#include "zun/localisation/text_decoder.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace zun {

// One language file as read from disk, decoded in the code page of its [Font] CharSet, or as
// UTF-8 when it begins with a byte-order mark. A missing file reads as empty, so every read
// gives its default. What is asked for is decoded once and kept, so a file applied again
// (on every paint) is not worked through again.
class LanguageFileReader {
public:
    explicit LanguageFileReader(IniDocument document);

    int Charset() const { return FCharset; }  // [Font] CharSet as a number
    int CodePage() const { return decoder_.CodePage(); }

    QString ReadString(const char* section, const char* key, const QString& defaultValue) const;
    // The section's entries as "key=value" lines, in file order.
    const QStringList& SectionLines(const QString& section) const;
    // The same lines taken apart (SplitLanguageEntry); a blank line gives an empty entry.
    const std::vector<LanguageEntry>& SectionEntries(const QString& section) const;

private:
    struct Section {
        QStringList lines;
        std::vector<LanguageEntry> entries;
    };
    const Section& SectionNamed(const QString& name) const;

    IniDocument document_;
    int FCharset;
    TextDecoder decoder_;
    // Filled on first use; the user-interface thread is the only reader. A map, so that what
    // SectionEntries handed out stays in place when further sections are added.
    mutable std::map<QString, Section> sections_;
    mutable QHash<QByteArray, std::optional<QString>> values_;
};

// A whole number as the language files write it; throws LanguageFileError otherwise.
int WholeNumber(const QString& text);

}  // namespace zun
