#include "language_file_reader.h"

#include "zun/localisation/charsets.h"
#include "zun/localisation/language_file_error.h"

#include <utility>

namespace zun {

namespace {

int CodePageFor(const IniDocument& document, int charset)
{
    return document.HadUtf8Bom() ? kUtf8CodePage : CodePageOfCharset(charset);
}

}  // namespace

LanguageFileReader::LanguageFileReader(IniDocument document)
    : document_(std::move(document)),
      FCharset(CharsetFromName(document_.ReadString("Font", "CharSet", "DEFAULT_CHARSET"))),
      decoder_(CodePageFor(document_, FCharset))
{}

QString LanguageFileReader::ReadString(const char* section, const char* key,
                                       const QString& defaultValue) const
{
    const QByteArray address = QByteArray(section) + '\n' + key;
    auto found = values_.constFind(address);
    if (found == values_.constEnd()) {
        const std::optional<QByteArray> value = document_.Value(section, key);
        found =
            values_.insert(address, value ? std::optional<QString>(decoder_.Decode(*value)) : std::nullopt);
    }
    return found->value_or(defaultValue);
}

const QStringList& LanguageFileReader::SectionLines(const QString& section) const
{
    return SectionNamed(section).lines;
}

const std::vector<LanguageEntry>& LanguageFileReader::SectionEntries(const QString& section) const
{
    return SectionNamed(section).entries;
}

const LanguageFileReader::Section& LanguageFileReader::SectionNamed(const QString& name) const
{
    const auto found = sections_.find(name);
    if (found != sections_.end()) {
        return found->second;
    }
    // Section names are plain ASCII window names; the lines are decoded whole, so that a
    // double-byte character never gets split at a "." or "[".
    Section section;
    const QList<QByteArray> lines = document_.SectionLines(name.toLatin1());
    section.lines.reserve(lines.size());
    section.entries.reserve(static_cast<std::size_t>(lines.size()));
    for (const QByteArray& line : lines) {
        const QString decoded = decoder_.Decode(line);
        section.lines.append(decoded);
        section.entries.push_back(decoded.trimmed().isEmpty() ? LanguageEntry{}
                                                              : SplitLanguageEntry(decoded));
    }
    return sections_.emplace(name, std::move(section)).first->second;
}

int WholeNumber(const QString& text)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok, 10);
    if (!ok) {
        throw LanguageFileError::NotANumber(text);
    }
    return number;
}

}  // namespace zun
