#pragma once

namespace zun::test {

// Whether the program still has the library at 'path' loaded (asked without loading it).
bool LibraryLoaded(const char* path);

}  // namespace zun::test
