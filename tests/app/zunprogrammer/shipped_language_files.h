#pragma once

#include <QDir>
#include <QStringList>

#include <string>
#include <vector>

namespace zun::test {

// The language files shipped in lang/, by name ("English.lng"), in name order.
inline std::vector<std::string> ShippedLanguageFileNames()
{
    std::vector<std::string> names;
    const QStringList found = QDir(QStringLiteral(ZUN_LANG_SOURCE_DIR))
                                  .entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name);
    for (const QString& name : found) {
        names.push_back(name.toStdString());
    }
    return names;
}

}  // namespace zun::test
