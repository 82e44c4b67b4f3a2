#include "zun/localisation/language_entry.h"

#include "zun/localisation/language_file_error.h"

namespace zun {

QString ApplyTextEscapes(QString text)
{
    text.replace(QLatin1String("~~"), QLatin1String("\r\n"));
    text.replace(QLatin1String("<br>"), QLatin1String("\r\n"));
    return text;
}

LanguageEntry SplitLanguageEntry(const QString& line)
{
    LanguageEntry entry;
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    const QString key = equals < 0 ? line : line.left(equals);
    entry.text = equals < 0 ? QString() : ApplyTextEscapes(line.mid(equals + 1));

    const qsizetype firstStop = key.indexOf(QLatin1Char('.'));
    entry.windowPart = firstStop < 0 ? QString() : key.left(firstStop);
    entry.key = firstStop < 0 ? key : key.mid(firstStop + 1);

    const qsizetype secondStop = entry.key.indexOf(QLatin1Char('.'));
    entry.componentPart = secondStop < 0 ? QString() : entry.key.left(secondStop);
    entry.propertyPart = secondStop < 0 ? entry.key : entry.key.mid(secondStop + 1);

    const qsizetype open = entry.key.indexOf(QLatin1Char('['));
    const qsizetype close = entry.key.indexOf(QLatin1Char(']'));
    if (open >= 0 && close > open + 1) {
        entry.hasIndex = true;
        entry.indexText = entry.key.mid(open + 1, close - open - 1);
    }
    return entry;
}

int ItemIndexOf(const LanguageEntry& entry)
{
    if (!entry.hasIndex) {
        return -1;
    }
    bool ok = false;
    const int index = entry.indexText.trimmed().toInt(&ok, 10);
    if (!ok) {
        throw LanguageFileError::NotANumber(entry.indexText);
    }
    return index;
}

}  // namespace zun
