#pragma once

// What the packing tests of every system share: a package packed into a string, and the names a
// package cannot store (each system adds the names only it allows).

#include "archive_test_support.h"
#include "zun/archive/jv_zlib_multiple.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace zun::test {

inline std::string PackToString(TJvZlibMultiple& archiver, const std::string& folder, bool recursive)
{
    return ToString(archiver.PackFolderToStream(folder, recursive).Bytes());
}

struct UnstorableCase {
    const char* label;
    std::string relativePath;
    std::string reason;
};
inline void PrintTo(const UnstorableCase& value, std::ostream* out)
{
    *out << value.label;
}

// Packing stops at the first such name, with an error naming the file, before any record.
class UnstorableName : public ::testing::TestWithParam<UnstorableCase> {};

}  // namespace zun::test
