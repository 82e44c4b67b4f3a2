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

void AppendEscaped(std::string& shown, unsigned char byte)
{
    constexpr const char* kHex = "0123456789ABCDEF";
    shown += "\\x";
    shown += kHex[byte >> 4];
    shown += kHex[byte & 0x0F];
}

}  // namespace

ArchiveError ArchiveError::CannotOpenFile(const std::string& path, const std::string& reason)
{
    return ArchiveError(Kind::CannotOpen, "Cannot open file " + QuotedPath(path) + ". " + reason);
}

ArchiveError ArchiveError::CannotCreateFile(const std::string& path, const std::string& reason)
{
    return ArchiveError(Kind::CannotCreate, "Cannot create file " + QuotedPath(path) + ". " + reason);
}

ArchiveError ArchiveError::CannotReadFolder(const std::string& path, const std::string& reason)
{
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
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool c0 = byte < 0x20 || byte == 0x7F;
        // U+0080 ... U+009F, encoded C2 80 ... C2 9F: a terminal may take them as controls too.
        const bool c1 = byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80
            && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (c0) {
            AppendEscaped(shown, byte);
        } else if (c1) {
            AppendEscaped(shown, byte);
            AppendEscaped(shown, static_cast<unsigned char>(text[++i]));
        } else {
            shown += text[i];
        }
    }
    return shown;
}

std::string ShownBytes(std::string_view bytes)
{
    std::string shown;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += c;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(byte));
            shown += escaped;
        }
    }
    return shown;
}

}  // namespace zun
