#pragma once

#include <cstdint>

namespace zun {

// Language files are read from disk and parsed once, and read again only when the file on
// disk has changed (its name, size or modification time), so that re-applying the language
// on every paint costs no file work. The count of such reads in this process, for tests and
// benchmarks.
std::uint64_t LanguageFileReadCount();

}  // namespace zun
