// zunprog diff: two images (or backups) compared as the memory would hold them, the way verify
// compares the memory with an image.
#include "commands.h"
#include "comparison_listing.h"
#include "file_bytes.h"
#include "zun/app/exit_status.h"
#include "zun/archive/archive_error.h"

#include "zun/engine/memory_comparison.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>

namespace zun::cli {

namespace {

constexpr const char* kDiffUsage = "usage: zunprog diff [--all] A.eep B.eep\n";
// The files differ, as a verify's memory that differs from its image.
constexpr int kDifferent = 3;

// The first six bytes of an image, its model's signature; fewer when it is shorter.
std::string StartOf(const std::vector<std::uint8_t>& bytes)
{
    return std::string(bytes.begin(),
                       bytes.begin()
                           + static_cast<std::ptrdiff_t>(
                               std::min<std::size_t>(bytes.size(), MemoryComparison::kSignatureLength)));
}

}  // namespace

int RunDiffCommand(const std::vector<std::string>& args, CommandIo& io)
{
    bool all = false;
    std::vector<std::string> files;
    for (const std::string& arg : args) {
        if (arg == "--all") {
            all = true;
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            io.err << "zunprog diff: unknown option " << ShownText(arg) << '\n' << kDiffUsage;
            return exit_status::kUsage;
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 2) {
        io.err << "zunprog diff: "
               << (files.size() < 2 ? "two files are needed" : "only two files are compared") << '\n'
               << kDiffUsage;
        return exit_status::kUsage;
    }
    std::vector<std::uint8_t> bytes[2];
    for (std::size_t i = 0; i < 2; ++i) {
        const int readError = ReadFileBytes(files[i], bytes[i]);
        if (readError != 0) {
            io.err << "zunprog diff: " << (readError == ENOENT ? "cannot open" : "cannot read") << " \""
                   << ShownText(files[i]) << "\": " << std::strerror(readError) << '\n';
            return exit_status::kNoInput;
        }
    }
    // Each file as writing it would leave the memory: its first 2048 bytes, 0xFF after a short one.
    const MemoryComparison comparison = CompareMemory(bytes[0], WrittenMemory(bytes[1]));
    PrintImageLine("A", files[0], bytes[0].size(), StartOf(bytes[0]), comparison.imageCrc, io.out);
    PrintImageLine("B", files[1], bytes[1].size(), StartOf(bytes[1]), comparison.memoryCrc, io.out);
    PrintDifferences(comparison, {"A", "B", "A", "B"}, all, io.out);
    return comparison.Equal() ? 0 : kDifferent;
}

}  // namespace zun::cli
