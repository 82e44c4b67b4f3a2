/*
 * Loads a file into memory in chunks and reports failure as an errno value, leaving the buffer
 * empty when it fails.
 */
#include "file_bytes.h"
#include "native_path.h"

#include <cerrno>
#include <exception>
#include <filesystem>
#include <fstream>

namespace zun::cli {

int ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    std::error_code ignored;
    if (std::filesystem::is_directory(NativePath(path), ignored))
        return EISDIR;
    // Cleared so that a value left by an earlier call is not taken for the reason this open
    // failed.
    errno = 0;
    std::ifstream in(NativePath(path), std::ios::binary);
    if (!in)
        return errno != 0 ? errno : ENOENT;
    try {
        char chunk[4096];
        // The last, shorter chunk makes read() fail although bytes arrived, so gcount() is asked
        // as well. A file of 10000 bytes comes as 4096, 4096 and 1808.
        while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
            const auto count = static_cast<std::size_t>(in.gcount());
            bytes.insert(bytes.end(), chunk, chunk + count);
        }
    } catch (const std::exception&) {
        // The stream library reports a failed read of the file as an exception.
        bytes.clear();
        return errno != 0 ? errno : EIO;
    }
    // Reaching the end sets only the eof and fail bits; the bad bit means a real read error.
    if (in.bad()) {
        bytes.clear();
        return EIO;
    }
    return 0;
}

}  // namespace zun::cli
