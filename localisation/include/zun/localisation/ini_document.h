#pragma once

#include <QByteArray>
#include <QList>

#include <optional>
#include <vector>

namespace zun {

// The contents of one INI file, read with the rules of the Windows private-profile functions.
// Everything is raw bytes: the language files are single-byte code-page text and are decoded
// only after the INI rules have been applied.
class IniDocument {
public:
    // GetPrivateProfileString hands back at most 2047 characters of a value (2048-byte buffer).
    static constexpr int kMaxValueLength = 2047;
    // The key names of one section are read into one 16384-byte block, each name followed
    // by a terminating byte and the block by one more; what does not fit is not seen.
    static constexpr int kKeyNameBlockSize = 16384;

    IniDocument() = default;
    // A leading UTF-8 byte-order mark is removed and remembered.
    static IniDocument Parse(const QByteArray& bytes);

    bool HadUtf8Bom() const { return hadUtf8Bom_; }
    bool HasSection(const QByteArray& section) const;

    // The value of the first entry named `key` in the first section named `section`
    // (both without regard to case), blanks dropped, one pair of enclosing quotes removed,
    // cut to kMaxValueLength; nullopt when there is no such entry.
    std::optional<QByteArray> Value(const QByteArray& section, const QByteArray& key) const;
    QByteArray ReadString(const QByteArray& section, const QByteArray& key,
                          const QByteArray& defaultValue) const;

    // The key names of the section in file order, as far as they fit in the key-name block.
    QList<QByteArray> KeyNames(const QByteArray& section) const;
    // One "key=value" line per key name, each value read as ReadString reads it.
    QList<QByteArray> SectionLines(const QByteArray& section) const;

    // The file's bytes after setting one entry; every other line is kept byte for byte.
    // Returns nullopt when a name or value cannot be stored in an INI line (line breaks,
    // an "=" in the key, a "]" in the section name, an empty name).
    std::optional<QByteArray> WithValue(const QByteArray& section, const QByteArray& key,
                                        const QByteArray& value) const;

private:
    enum class LineKind {
        Other,
        Section,
        Entry
    };
    struct Line {
        QByteArray raw;  // the line as it stands in the file, without its line end
        QByteArray end;  // "\r\n", "\n" or "\r"; empty for a last line without one
        LineKind kind = LineKind::Other;
        QByteArray name;  // section name or key name, trimmed
        QByteArray value;  // entry value, trimmed
    };

    static Line ParseLine(const QByteArray& raw);
    static Line NewLine(const QByteArray& raw, const QByteArray& end);
    int FindSection(const QByteArray& section) const;  // index of its header line, or -1
    int SectionEnd(int headerLine) const;  // index of the next header line, or the line count
    QByteArray LineEnd() const;  // new lines follow the file's own line ends
    QByteArray Serialized() const;

    std::vector<Line> lines_;
    bool hadUtf8Bom_ = false;
};

}  // namespace zun
