#include "zun/localisation/ini_document.h"

#include <QHash>

namespace zun {

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names are compared byte for byte with ASCII letters folded, whatever the file's code page.
bool SameName(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

QByteArray FoldedName(const QByteArray& name)
{
    QByteArray folded = name;
    for (char& c : folded) {
        c = LowerAscii(c);
    }
    return folded;
}

// The private-profile reader removes one pair of matching quotes around a value, which is
// also the only way to keep blanks at either end of a text.
QByteArray Unquoted(const QByteArray& value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
        && value.back() == value.front()) {
        return value.mid(1, value.size() - 2);
    }
    return value;
}

QByteArray ForWriting(const QByteArray& value)
{
    const bool losesBlanks = value != value.trimmed();
    const bool looksQuoted = Unquoted(value).size() != value.size();
    return (losesBlanks || looksQuoted) ? '"' + value + '"' : value;
}

bool HasLineBreak(const QByteArray& text)
{
    return text.contains('\n') || text.contains('\r') || text.contains('\0');
}

}  // namespace

IniDocument IniDocument::Parse(const QByteArray& bytes)
{
    IniDocument document;
    QByteArray text = bytes;
    if (text.startsWith(kUtf8Bom)) {
        document.hadUtf8Bom_ = true;
        text.remove(0, kUtf8Bom.size());
    }
    // As the Windows functions read them: CR LF, LF and CR alone each end a line.
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') {
            ++end;
        }
        Line line = ParseLine(text.mid(start, end - start));
        const qsizetype endLength = text.mid(end, 2) == "\r\n" ? 2 : (end < text.size() ? 1 : 0);
        line.end = text.mid(end, endLength);
        document.lines_.push_back(std::move(line));
        start = end + endLength;
    }
    return document;
}

IniDocument::Line IniDocument::ParseLine(const QByteArray& raw)
{
    Line line;
    line.raw = raw;
    const QByteArray trimmed = raw.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(';')) {
        return line;  // blank or comment
    }
    if (trimmed.startsWith('[')) {
        const qsizetype close = trimmed.lastIndexOf(']');
        if (close > 0) {
            line.kind = LineKind::Section;
            line.name = trimmed.mid(1, close - 1).trimmed();
        }
        return line;  // a "[" without "]" opens nothing
    }
    line.kind = LineKind::Entry;
    const qsizetype equals = trimmed.indexOf('=');
    if (equals < 0) {
        line.name = trimmed;  // a key without a value
    } else {
        line.name = trimmed.left(equals).trimmed();
        line.value = trimmed.mid(equals + 1).trimmed();
    }
    return line;
}

IniDocument::Line IniDocument::NewLine(const QByteArray& raw, const QByteArray& end)
{
    Line line = ParseLine(raw);
    line.end = end;
    return line;
}

int IniDocument::FindSection(const QByteArray& section) const
{
    const QByteArray wanted = section.trimmed();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == LineKind::Section && SameName(lines_[i].name, wanted)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int IniDocument::SectionEnd(int headerLine) const
{
    auto i = static_cast<std::size_t>(headerLine) + 1;
    while (i < lines_.size() && lines_[i].kind != LineKind::Section) {
        ++i;
    }
    return static_cast<int>(i);
}

bool IniDocument::HasSection(const QByteArray& section) const
{
    return FindSection(section) >= 0;
}

std::optional<QByteArray> IniDocument::Value(const QByteArray& section, const QByteArray& key) const
{
    const int header = FindSection(section);
    if (header < 0) {
        return std::nullopt;
    }
    const QByteArray wanted = key.trimmed();
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        const Line& line = lines_[static_cast<std::size_t>(i)];
        if (line.kind == LineKind::Entry && SameName(line.name, wanted)) {
            return Unquoted(line.value).left(kMaxValueLength);
        }
    }
    return std::nullopt;
}

QByteArray IniDocument::ReadString(const QByteArray& section, const QByteArray& key,
                                   const QByteArray& defaultValue) const
{
    return Value(section, key).value_or(defaultValue);
}

QList<QByteArray> IniDocument::KeyNames(const QByteArray& section) const
{
    QList<QByteArray> names;
    const int header = FindSection(section);
    if (header < 0) {
        return names;
    }
    qsizetype used = 1;  // the block's closing terminator
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        const Line& line = lines_[static_cast<std::size_t>(i)];
        if (line.kind != LineKind::Entry || line.name.isEmpty()) {
            continue;
        }
        used += line.name.size() + 1;
        if (used > kKeyNameBlockSize) {
            break;
        }
        names.append(line.name);
    }
    return names;
}

QList<QByteArray> IniDocument::SectionLines(const QByteArray& section) const
{
    QList<QByteArray> lines;
    const int header = FindSection(section);
    if (header < 0) {
        return lines;
    }
    QHash<QByteArray, QByteArray> firstValues;  // a repeated key reads as its first value
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        const Line& line = lines_[static_cast<std::size_t>(i)];
        const QByteArray folded = FoldedName(line.name);
        if (line.kind == LineKind::Entry && !firstValues.contains(folded)) {
            firstValues.insert(folded, line.value);
        }
    }
    const QList<QByteArray> names = KeyNames(section);
    lines.reserve(names.size());
    for (const QByteArray& name : names) {
        const QByteArray value = Unquoted(firstValues.value(FoldedName(name)));
        lines.append(name + '=' + value.left(kMaxValueLength));
    }
    return lines;
}

QByteArray IniDocument::LineEnd() const
{
    return lines_.empty() || lines_.front().end.isEmpty() ? QByteArray("\n") : lines_.front().end;
}

std::optional<QByteArray> IniDocument::WithValue(const QByteArray& section, const QByteArray& key,
                                                 const QByteArray& value) const
{
    const QByteArray sectionName = section.trimmed();
    const QByteArray keyName = key.trimmed();
    if (sectionName.isEmpty() || keyName.isEmpty() || HasLineBreak(section) || HasLineBreak(key)
        || HasLineBreak(value) || sectionName.contains(']') || keyName.contains('=')
        || keyName.startsWith('[') || keyName.startsWith(';')) {
        return std::nullopt;
    }
    IniDocument result = *this;
    const QByteArray lineEnd = LineEnd();
    if (!result.lines_.empty() && result.lines_.back().end.isEmpty()) {
        // Lines may be added after the last one, so it gets its line end now.
        result.lines_.back().end = lineEnd;
    }
    const QByteArray entryText = keyName + '=' + ForWriting(value);
    const int header = FindSection(sectionName);
    if (header >= 0) {
        const int end = SectionEnd(header);
        int insertAt = header + 1;
        for (int i = header + 1; i < end; ++i) {
            Line& line = result.lines_[static_cast<std::size_t>(i)];
            if (line.kind == LineKind::Entry && SameName(line.name, keyName)) {
                line.raw = line.name + '=' + ForWriting(value);
                return result.Serialized();
            }
            if (!line.raw.trimmed().isEmpty()) {
                insertAt = i + 1;
            }
        }
        result.lines_.insert(result.lines_.begin() + insertAt, NewLine(entryText, lineEnd));
        return result.Serialized();
    }
    if (!result.lines_.empty() && !result.lines_.back().raw.trimmed().isEmpty()) {
        result.lines_.push_back(NewLine(QByteArray(), lineEnd));
    }
    result.lines_.push_back(NewLine('[' + sectionName + ']', lineEnd));
    result.lines_.push_back(NewLine(entryText, lineEnd));  // a new file gets its last line end too
    return result.Serialized();
}

QByteArray IniDocument::Serialized() const
{
    QByteArray bytes = hadUtf8Bom_ ? kUtf8Bom : QByteArray();
    for (const Line& line : lines_) {
        bytes.append(line.raw).append(line.end);
    }
    return bytes;
}

}  // namespace zun
