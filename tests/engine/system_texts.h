#pragma once

#include <string>

// The system's own words that error messages carry (one file per system): the tests look for
// them, not for another system's.
namespace zun::test {

// Opening a device or file that does not exist.
std::string MissingFileReason();
// Loading a shared library that does not exist.
std::string MissingLibraryReason();

}  // namespace zun::test
