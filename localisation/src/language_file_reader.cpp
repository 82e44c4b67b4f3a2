#include "language_file_reader.h"

#include "zun/localisation/charsets.h"
#include "zun/localisation/ini_file.h"
#include "zun/localisation/language_file_error.h"
#include "zun/localisation/path_case.h"

namespace zun {

namespace {

int CodePageFor(const IniDocument& document, int charset)
{
    return document.HadUtf8Bom() ? kUtf8CodePage : CodePageOfCharset(charset);
}

}  // namespace

LanguageFileReader::LanguageFileReader(const QString& path)
    : document_(IniFile(ResolvePathIgnoringCase(path)).Load()),
      FCharset(CharsetFromName(document_.ReadString("Font", "CharSet", "DEFAULT_CHARSET"))),
      decoder_(CodePageFor(document_, FCharset))
{}

QString LanguageFileReader::ReadString(const char* section, const char* key,
                                       const QString& defaultValue) const
{
    const std::optional<QByteArray> value = document_.Value(section, key);
    return value ? decoder_.Decode(*value) : defaultValue;
}

QStringList LanguageFileReader::SectionLines(const QString& section) const
{
    // Section names are plain ASCII window names; the lines are decoded whole, so that a
    // double-byte character never gets split at a "." or "[".
    const QList<QByteArray> lines = document_.SectionLines(section.toLatin1());
    QStringList decoded;
    decoded.reserve(lines.size());
    for (const QByteArray& line : lines) {
        decoded.append(decoder_.Decode(line));
    }
    return decoded;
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
