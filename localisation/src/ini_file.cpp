#include "zun/localisation/ini_file.h"

#include "file_owner.h"

#include <QFile>
#include <QSaveFile>

#include <optional>
#include <utility>

namespace zun {

namespace {

std::optional<QByteArray> ReadWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

// For a file that the replacement would hand to another owner or group: the former file keeps
// both, at the price of the atomic replace. Nothing is truncated before the new content is there.
bool WriteInPlace(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) {
        return false;
    }
    return file.write(bytes) == bytes.size() && file.resize(bytes.size()) && file.flush();
}

bool ReplaceAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // Never fall back to writing the target in place because the folder cannot take a
    // temporary file: a half-written settings file is worse than a failed write.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // A settings file shared by a group (root:techs 0664 in the program's folder) must stay the
    // group's: a new file would be the writing user's, and the next user could not write it.
    if (!file_owner::KeepFormerOwner(file.handle(), path)) {
        file.cancelWriting();
        return WriteInPlace(path, bytes);
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace

IniWriteError::IniWriteError(const QString& path)
    : std::runtime_error(QStringLiteral("Unable to write to %1").arg(path).toStdString()), path_(path)
{}

IniFile::IniFile(QString path) : path_(std::move(path)) {}

IniDocument IniFile::Load() const
{
    return IniDocument::Parse(ReadWholeFile(path_).value_or(QByteArray()));
}

QByteArray IniFile::ReadString(const QByteArray& section, const QByteArray& key,
                               const QByteArray& defaultValue) const
{
    return Load().ReadString(section, key, defaultValue);
}

int IniFile::ReadInteger(const QByteArray& section, const QByteArray& key, int defaultValue) const
{
    bool ok = false;
    const int value = ReadString(section, key, QByteArray()).trimmed().toInt(&ok, 10);
    return ok ? value : defaultValue;
}

QList<QByteArray> IniFile::ReadSectionValues(const QByteArray& section) const
{
    return Load().SectionLines(section);
}

void IniFile::WriteString(const QByteArray& section, const QByteArray& key, const QByteArray& value)
{
    const std::optional<QByteArray> old = ReadWholeFile(path_);
    if (!old && QFile::exists(path_)) {
        throw IniWriteError(path_);  // rewriting a file we cannot read would lose its entries
    }
    const std::optional<QByteArray> updated =
        IniDocument::Parse(old.value_or(QByteArray())).WithValue(section, key, value);
    if (!updated) {
        throw IniWriteError(path_);
    }
    if (old && *old == *updated) {
        return;
    }
    if (!ReplaceAtomically(path_, *updated)) {
        throw IniWriteError(path_);
    }
}

void IniFile::WriteInteger(const QByteArray& section, const QByteArray& key, int value)
{
    WriteString(section, key, QByteArray::number(value));
}

}  // namespace zun
