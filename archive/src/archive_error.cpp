#include "zun/archive/archive_error.h"

#include <cstdio>

namespace zun {

namespace {

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

}  // namespace

ArchiveError ArchiveError::CannotOpenFile(const std::string& path, const std::string& reason)
{
    return ArchiveError(Kind::CannotOpen, "Cannot open file " + Quoted(path) + ". " + reason);
}

ArchiveError ArchiveError::CannotCreateFile(const std::string& path, const std::string& reason)
{
    return ArchiveError(Kind::CannotCreate, "Cannot create file " + Quoted(path) + ". " + reason);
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
                        "Cannot store the name of file " + Quoted(path) + " in a package: " + reason);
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
    return ArchiveError(Kind::BadName, "File " + Quoted(path) + " is too large for a package");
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
