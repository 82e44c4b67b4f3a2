// zunprog pack / unpack / list: the package archiver from the command line.
#include "commands.h"
#include "zun/app/archive_exit_status.h"
#include "zun/app/exit_status.h"

#include "zun/archive/archive_error.h"
#include "zun/archive/code_page.h"
#include "zun/archive/file_stream.h"
#include "zun/archive/file_system.h"
#include "zun/archive/jv_zlib_multiple.h"
#include "zun/archive/package_reader.h"

#include <optional>
#include <ostream>

namespace zun::cli {

namespace {

struct Arguments {
    std::vector<std::string> positional;
    bool recursive = false;
};

// Splits the arguments into positional ones and --recursive (where allowed); false with a
// message for an unknown option or a wrong number of positional arguments.
bool Parse(const std::vector<std::string>& args, std::size_t required, std::size_t maximum,
           bool allowRecursive, Arguments& parsed, std::string& error)
{
    for (const std::string& arg : args) {
        if (arg == "--recursive" && allowRecursive)
            parsed.recursive = true;
        else if (arg.size() > 1 && arg[0] == '-')
            error = "unknown option " + arg;
        else
            parsed.positional.push_back(arg);
    }
    if (error.empty() && parsed.positional.size() < required)
        error = "missing argument";
    else if (error.empty() && parsed.positional.size() > maximum)
        error = "unexpected argument " + parsed.positional[maximum];
    return error.empty();
}

int UsageError(CommandIo& io, const std::string& error, const char* usage)
{
    io.err << "zunprog: " << ShownText(error) << "\nusage: zunprog " << usage << '\n';
    return exit_status::kUsage;
}

int Report(CommandIo& io, const ArchiveError& error)
{
    io.err << "zunprog: " << ShownText(error.what()) << '\n';
    return exit_status::ForArchiveError(error);
}

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind(fs::kPathDelimiter);
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Stored names shown as text; bytes the code page does not define, and control characters, are
// shown as \xNN.
std::string Shown(const std::string& stored, const CodePageConverter& codePage)
{
    std::optional<std::string> text = codePage.FromCodePage(stored);
    return ShownText(text ? *text : ShownBytes(stored));
}

}  // namespace

int RunPackCommand(const std::vector<std::string>& args, CommandIo& io)
{
    static constexpr const char* kUsage = "pack FOLDER [PACKAGE] [--recursive]";
    Arguments parsed;
    std::string error;
    if (!Parse(args, 1, 2, true, parsed, error))
        return UsageError(io, error, kUsage);
    const std::string& folder = parsed.positional[0];
    const std::string package = parsed.positional.size() > 1 ? parsed.positional[1] : std::string();
    // The archiver packs a missing folder as an empty one; here that is surely a typing error.
    if (!fs::FolderExists(folder)) {
        io.err << "zunprog: the folder \"" << ShownText(folder) << "\" does not exist\n";
        return exit_status::kNoInput;
    }
    TJvZlibMultiple archiver;
    std::optional<std::string> message;
    archiver.ShowErrorMessage = [&message](const std::string& text) { message = text; };
    int files = 0;
    archiver.OnCompressedFile = [&files](TJvZlibMultiple&, const std::string&) { ++files; };
    try {
        archiver.PackFolderToFile(folder, parsed.recursive, package);
    } catch (const ArchiveError& failure) {
        return Report(io, failure);
    }
    if (message) {
        io.err << "zunprog: " << *message << '\n';
        return exit_status::kNoInput;
    }
    io.out << "zunprog: packed " << files << (files == 1 ? " file" : " files") << " into "
           << ShownText(archiver.ResultFileName) << '\n';
    return 0;
}

int RunUnpackCommand(const std::vector<std::string>& args, CommandIo& io)
{
    static constexpr const char* kUsage = "unpack PACKAGE [FOLDER]";
    Arguments parsed;
    std::string error;
    if (!Parse(args, 1, 2, false, parsed, error))
        return UsageError(io, error, kUsage);
    const std::string& package = parsed.positional[0];
    // Like opening a package in the window: by default it unpacks into its own folder.
    const std::string folder = parsed.positional.size() > 1 ? parsed.positional[1] : FolderOf(package);
    TJvZlibMultiple archiver;
    int files = 0;
    archiver.OnDecompressedFile = [&files, &io](TJvZlibMultiple&, const std::string& name, std::uint32_t) {
        io.out << ShownText(name) << '\n';
        ++files;
    };
    try {
        archiver.UnpackFile(package, folder, true, true);
    } catch (const ArchiveError& failure) {
        return Report(io, failure);
    }
    io.out << "zunprog: unpacked " << files << (files == 1 ? " file" : " files") << " into "
           << ShownText(folder);
    // Records that would land outside the folder or plant hidden files are never unpacked; a
    // package that holds them is worth a second look.
    if (archiver.Skipped.Total() > 0)
        io.out << " (" << SkippedRecordsText(archiver.Skipped) << ')';
    io.out << '\n';
    return 0;
}

int RunListCommand(const std::vector<std::string>& args, CommandIo& io)
{
    static constexpr const char* kUsage = "list PACKAGE";
    Arguments parsed;
    std::string error;
    if (!Parse(args, 1, 1, false, parsed, error))
        return UsageError(io, error, kUsage);
    try {
        const CodePageConverter codePage(TJvZlibMultiple().CodePage);
        ReadOnlyFileStream package(parsed.positional[0], ReadOnlyFileStream::Sharing::DenyWrite);
        PackageReader reader(package);
        package_format::RecordHeader header;
        while (reader.NextHeader(header)) {
            io.out << Shown(header.storedFolder, codePage) << '\t' << Shown(header.storedName, codePage)
                   << '\t' << header.uncompressedSize << '\t' << header.compressedSize << '\n';
            reader.SkipBlock();
        }
    } catch (const ArchiveError& failure) {
        return Report(io, failure);
    }
    return 0;
}

}  // namespace zun::cli
