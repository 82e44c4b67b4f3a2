// libFuzzer target for the package reader: every input is unpacked as a package into a fresh
// folder, and nothing may appear outside that folder, nor any temporary file inside it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <ftw.h>
#include <unistd.h>

#include "zun/archive/archive_error.h"
#include "zun/archive/jv_zlib_multiple.h"

namespace {

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return ::remove(path);
}

void RemoveTree(const std::string& root)
{
    ::nftw(root.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

std::vector<std::string> entries;

int CollectEntry(const char* path, const struct stat*, int, struct FTW*)
{
    entries.emplace_back(path);
    return 0;
}

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "package reader fuzzer: %s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* base = std::getenv("TMPDIR");
    std::string sandbox = std::string(base != nullptr ? base : "/tmp") + "/zun-fuzz-XXXXXX";
    if (::mkdtemp(sandbox.data()) == nullptr)
        Fail("mkdtemp failed");
    const std::string target = sandbox + "/in/target";

    zun::TJvZlibMultiple archiver;
    // The first byte chooses the flags, so both ways through the reader are fuzzed.
    const bool overwrite = size > 0 && (data[0] & 1) != 0;
    const bool useStoredPaths = size == 0 || (data[0] & 2) == 0;
    zun::MemoryStream package(std::vector<std::uint8_t>(data, data + size));
    try {
        archiver.UnpackStream(package, target, overwrite, useStoredPaths);
    } catch (const zun::ArchiveError&) {
        // Damaged packages are expected; they must only stop cleanly.
    }

    entries.clear();
    ::nftw(sandbox.c_str(), CollectEntry, 16, FTW_PHYS);
    const std::string inside = target + "/";
    for (const std::string& path : entries) {
        if (path == sandbox || path == sandbox + "/in" || path == target)
            continue;
        if (path.compare(0, inside.size(), inside) != 0)
            Fail("created outside the target folder: " + path);
        if (path.find("/.zun-") != std::string::npos)
            Fail("temporary file left behind: " + path);
    }
    RemoveTree(sandbox);
    return 0;
}
