#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace zun {

// The one error of package and file work. Its text is the user-facing message that the
// caller's error report shows unchanged; the factories below hold every text the archive raises.
class ArchiveError : public std::runtime_error {
public:
    // What went wrong, for callers that answer differently (the command line's exit status).
    enum class Kind {
        CannotOpen,
        CannotCreate,
        DamagedPackage,
        BadName
    };

    ArchiveError(Kind kind, const std::string& text, std::string reason = {})
        : std::runtime_error(text), kind_(kind), reason_(std::move(reason))
    {}
    Kind ErrorKind() const { return kind_; }
    // The system's reason a file could not be opened or created, as in the text; else empty.
    const std::string& Reason() const { return reason_; }

    // The texts that carry a path show it through ShownText.
    // "Cannot open file "<path>". <reason>"
    static ArchiveError CannotOpenFile(const std::string& path, const std::string& reason);
    // "Cannot create file "<path>". <reason>"
    static ArchiveError CannotCreateFile(const std::string& path, const std::string& reason);
    // "Cannot read folder "<path>". <reason>": a folder that packing cannot list.
    static ArchiveError CannotReadFolder(const std::string& path, const std::string& reason);
    // A package that ends inside a record, or whose record sizes cannot be true.
    static ArchiveError StreamReadError();
    // Unpacking with neither a target folder nor a stored folder.
    static ArchiveError UnableToCreateDirectory();
    // The zlib wrapper's text for a negative zlib result code.
    static ArchiveError Zlib(int code);
    // A name the package's code page cannot hold, or one longer than a length byte can count.
    static ArchiveError NameNotStorable(const std::string& path, const std::string& reason);
    // A stored name that is not valid text in the package's code page.
    static ArchiveError NameNotReadable(const std::string& storedBytes, const std::string& codePage);
    static ArchiveError UnknownCodePage(const std::string& codePage);
    // A file too large for a record's 31-bit block length.
    static ArchiveError FileTooLarge(const std::string& path);

private:
    Kind kind_;
    std::string reason_;
};

// The zlib wrapper's text for a result code, e.g. -3 -> "zlib returned: data error".
std::string ZlibErrorText(int code);

// Bytes of a name that is not text, shown with every byte outside printable ASCII as \xNN.
std::string ShownBytes(std::string_view bytes);

// Text from outside (a name stored in a package, a file's name, a port name, an argument) made
// safe to show: control characters (C0, DEL, and C1 as UTF-8) become \xNN for each of their
// bytes, and so does every byte 0x80-0x9F that is not part of a well-formed UTF-8 character (an
// 8-bit C1 control to a terminal that takes them), so that a name can neither move a terminal's
// cursor, clear its screen or set its title, nor fake a line of output. Every other character,
// Polish letters included, stays as it is. Shown twice it stays the same.
std::string ShownText(std::string_view text);

}  // namespace zun
