#include "language_file_cache.h"

#include "file_stamp.h"
#include "zun/localisation/ini_file.h"
#include "zun/localisation/language_file_cache.h"
#include "zun/localisation/path_case.h"

#include <QHash>

namespace zun {

namespace {

// A program uses a handful of language files; beyond this many the cache starts afresh.
constexpr int kCachedFiles = 16;

struct CachedFile {
    FileStamp stamp;  // of the file found for the path
    std::shared_ptr<const LanguageFileReader> file;
};

QHash<QString, CachedFile>& Cache()
{
    static QHash<QString, CachedFile> cache;  // by the path asked for
    return cache;
}

std::uint64_t gReads = 0;

// The file behind `path`: the path itself when it exists, otherwise the one whose name differs
// only in letter case. A name found that way is remembered, so that a language named in other
// letters ("english" for English.lng) does not list the folder at every paint.
FileStamp FindFile(const QString& path, const CachedFile* cached)
{
    FileStamp stamp = StampOf(path);
    if (stamp.exists || path.isEmpty()) {
        return stamp;
    }
    if (cached != nullptr && cached->stamp.exists && cached->stamp.path != path) {
        const FileStamp found = StampOf(cached->stamp.path);
        if (found.exists) {
            return found;
        }
    }
    const QString resolved = ResolvePathIgnoringCase(path);
    return resolved == path ? stamp : StampOf(resolved);
}

}  // namespace

std::uint64_t LanguageFileReadCount()
{
    return gReads;
}

std::shared_ptr<const LanguageFileReader> LoadLanguageFile(const QString& path)
{
    QHash<QString, CachedFile>& cache = Cache();
    const auto cached = cache.constFind(path);
    const FileStamp stamp = FindFile(path, cached == cache.constEnd() ? nullptr : &*cached);
    if (cached != cache.constEnd() && cached->stamp == stamp) {
        return cached->file;
    }
    ++gReads;
    // Stamped before reading: a change made while reading shows at the next request.
    auto file =
        std::make_shared<const LanguageFileReader>(stamp.exists ? IniFile(stamp.path).Load() : IniDocument());
    if (cached == cache.constEnd() && cache.size() >= kCachedFiles) {
        cache.clear();
    }
    cache.insert(path, CachedFile{stamp, file});
    return file;
}

}  // namespace zun
