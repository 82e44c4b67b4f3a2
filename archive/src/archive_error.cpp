/*
 * Builds the archive's errors and makes text from outside printable. Each factory fixes an error's
 * kind and wording; paths pass through QuotedPath and so through ShownText, while stored bytes
 * that are not text pass through ShownBytes. ShownText walks its input one UTF-8 character at a
 * time: Utf8SequenceLength checks and measures it, and only a sequence it accepted may go to
 * Utf8Character. No state is kept between calls.
 */
#include "zun/archive/archive_error.h"

#include <cstdio>

namespace zun {

namespace {

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// A path in an error text: a package's stored names reach these texts through target paths.
std::string QuotedPath(const std::string& path)
{
    return Quoted(ShownText(path));
}

// Appends four characters, high half first, so 0x9B becomes \x9B. The byte must be unsigned: a
// negative char would shift to an index outside kHex.
void AppendEscaped(std::string& shown, unsigned char byte)
{
    constexpr const char* kHex = "0123456789ABCDEF";
    shown += "\\x";
    shown += kHex[byte >> 4];
    shown += kHex[byte & 0x0F];
}

// The length of the well-formed UTF-8 character at text[at] (RFC 3629: no overlong forms, no
// surrogates, nothing beyond U+10FFFF), or 0 when no character begins there.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at)
{
    const auto byteAt = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byteAt(at);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;  // the range of the second byte, narrowed for some leads
    unsigned char high = 0xBF;
    // 0x80 to 0xBF only continue a character, and 0xC0 and 0xC1 could only begin overlong forms,
    // so as leads they all end in the 0 below.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0 a second byte below 0xA0 would be overlong; after 0xED one above 0x9F would
        // give a surrogate, as ED A0 80 would give U+D800.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After 0xF0 a second byte below 0x90 would be overlong; after 0xF4 one above 0x8F would
        // pass U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // Has to come before the reads below, which would otherwise run past the end of a text cut off
    // inside a character.
    if (text.size() - at < length)
        return 0;
    if (byteAt(at + 1) < low || byteAt(at + 1) > high)
        return 0;
    for (std::size_t k = at + 2; k < at + length; ++k) {
        if (byteAt(k) < 0x80 || byteAt(k) > 0xBF)
            return 0;
    }
    return length;
}

// The code point of one well-formed character.
char32_t Utf8Character(std::string_view sequence)
{
    const auto lead = static_cast<unsigned char>(sequence[0]);
    if (sequence.size() == 1)
        return lead;
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for two, three or four bytes. For
    // C2 9B that leaves 2, and 2 shifted by 6 with 0x1B added gives 0x9B.
    char32_t character = lead & (0x7F >> sequence.size());
    for (std::size_t k = 1; k < sequence.size(); ++k)
        character = (character << 6) | (static_cast<unsigned char>(sequence[k]) & 0x3F);
    return character;
}

}  // namespace

ArchiveError ArchiveError::CannotOpenFile(const std::string& path, const std::string& reason)
{
    return ArchiveError(Kind::CannotOpen, "Cannot open file " + QuotedPath(path) + ". " + reason, reason);
}

ArchiveError ArchiveError::CannotCreateFile(const std::string& path, const std::string& reason)
{
    return ArchiveError(Kind::CannotCreate, "Cannot create file " + QuotedPath(path) + ". " + reason, reason);
}

ArchiveError ArchiveError::CannotReadFolder(const std::string& path, const std::string& reason)
{
    // The reason goes into the text only, so Reason() is empty for a folder.
    return ArchiveError(Kind::CannotOpen, "Cannot read folder " + QuotedPath(path) + ". " + reason);
}

ArchiveError ArchiveError::StreamReadError()
{
    return ArchiveError(Kind::DamagedPackage, "Stream read error");
}

ArchiveError ArchiveError::UnableToCreateDirectory()
{
    return ArchiveError(Kind::CannotCreate, "Unable to create directory");
}

ArchiveError ArchiveError::Zlib(int code)
{
    return ArchiveError(Kind::DamagedPackage, ZlibErrorText(code));
}

ArchiveError ArchiveError::NameNotStorable(const std::string& path, const std::string& reason)
{
    return ArchiveError(Kind::BadName,
                        "Cannot store the name of file " + QuotedPath(path) + " in a package: " + reason);
}

ArchiveError ArchiveError::NameNotReadable(const std::string& storedBytes, const std::string& codePage)
{
    return ArchiveError(Kind::DamagedPackage,
                        "The package holds the name " + Quoted(ShownBytes(storedBytes))
                            + ", which is not text in code page " + codePage);
}

ArchiveError ArchiveError::UnknownCodePage(const std::string& codePage)
{
    return ArchiveError(Kind::BadName, "Unknown code page " + Quoted(codePage) + " for package names");
}

ArchiveError ArchiveError::FileTooLarge(const std::string& path)
{
    return ArchiveError(Kind::BadName, "File " + QuotedPath(path) + " is too large for a package");
}

std::string ZlibErrorText(int code)
{
    switch (code) {
    case -1:
        return "zlib returned: ERRNO";
    case -2:
        return "zlib returned: Stream error";
    case -3:
        return "zlib returned: data error";
    case -4:
        return "zlib returned: memory error";
    case -5:
        return "zlib returned: buffer error";
    case -6:
        return "zlib returned: version error";
    default:
        return "zLib returned: unknown error (" + std::to_string(code) + ")";
    }
}

std::string ShownText(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            // Not part of a character: 0x80-0x9F is a control on a terminal that takes 8-bit C1.
            const auto byte = static_cast<unsigned char>(text[i]);
            if (byte >= 0x80 && byte <= 0x9F)
                AppendEscaped(shown, byte);
            else
                shown += text[i];
            // Steps over one byte only, so a well-formed character right behind a stray byte is
            // still recognised.
            ++i;
            continue;
        }
        const char32_t character = Utf8Character(text.substr(i, length));
        // Tests the decoded character, not its bytes: C4 85 contains 0x85 but is the letter
        // U+0105, so it stays.
        const bool control = character < 0x20 || (character >= 0x7F && character <= 0x9F);
        for (std::size_t k = i; k < i + length; ++k) {
            if (control)
                AppendEscaped(shown, static_cast<unsigned char>(text[k]));
            else
                shown += text[k];
        }
        i += length;
    }
    return shown;
}

std::string ShownBytes(std::string_view bytes)
{
    std::string shown;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Stricter than ShownText: bytes from 0x7F up are escaped even where they would form valid
        // UTF-8.
        if (byte >= 0x20 && byte < 0x7F) {
            shown += c;
        } else {
            // Room for the backslash, the x, two digits and the terminating NUL; a byte never
            // needs a third digit.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(byte));
            shown += escaped;
        }
    }
    return shown;
}

}  // namespace zun
