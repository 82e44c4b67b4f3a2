#pragma once

#include <string>

namespace zun {

// A shared library loaded by name at run time and released when this object goes (one
// implementation file per operating system).
class DynamicLibrary {
public:
    DynamicLibrary() = default;
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // False, with the system's reason in 'error', when the library cannot be loaded.
    bool Load(const std::string& name, std::string& error);
    // The address of an exported symbol, or null.
    void* Resolve(const char* symbol) const;
    void Unload();
    bool IsLoaded() const { return handle_ != nullptr; }

private:
    void* handle_ = nullptr;
};

}  // namespace zun
