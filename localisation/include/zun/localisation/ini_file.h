#pragma once

#include "zun/localisation/ini_document.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <stdexcept>

namespace zun {

// Raised when an INI file cannot be written; what() is the user-facing text
// "Unable to write to <path>" (UTF-8).
class IniWriteError : public std::runtime_error {
public:
    explicit IniWriteError(const QString& path);
    const QString& Path() const { return path_; }

private:
    QString path_;
};

// An INI file on disk, used like the Windows private-profile functions: every read opens
// the file anew, every write reads, changes one entry and writes the file back.
// A file that is missing or cannot be read reads as empty, so every read gives its default.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString& Path() const { return path_; }

    // One read of the whole file, for callers that look up many entries at once.
    IniDocument Load() const;

    QByteArray ReadString(const QByteArray& section, const QByteArray& key,
                          const QByteArray& defaultValue) const;
    // A missing entry, and a value that is not a whole decimal number, give the default.
    int ReadInteger(const QByteArray& section, const QByteArray& key, int defaultValue) const;
    QList<QByteArray> ReadSectionValues(const QByteArray& section) const;

    // Sets one entry and keeps every other line. The file is created by the first write and
    // replaced atomically (temporary file + rename), so an interrupted write leaves the old
    // file whole; the replacement keeps the former file's mode, owner and group, and where
    // this process may not give it the owner or group the file is written in place instead.
    // When the contents would not change nothing is written at all.
    // Throws IniWriteError.
    void WriteString(const QByteArray& section, const QByteArray& key, const QByteArray& value);
    void WriteInteger(const QByteArray& section, const QByteArray& key, int value);

private:
    QString path_;
};

}  // namespace zun
