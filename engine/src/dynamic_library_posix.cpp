#include "zun/engine/dynamic_library.h"

#include <dlfcn.h>

namespace zun {

DynamicLibrary::~DynamicLibrary()
{
    Unload();
}

bool DynamicLibrary::Load(const std::string& name, std::string& error)
{
    Unload();
    dlerror();  // forget any earlier failure so that the text below is this load's own
    // RTLD_NOW: a library whose own dependencies cannot be resolved fails here, not in the middle
    // of a bus transaction. RTLD_LOCAL: its symbols stay out of the program's global namespace.
    handle_ = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* reason = dlerror();
        error = reason != nullptr ? reason : "cannot load " + name;
        return false;
    }
    error.clear();
    return true;
}

void* DynamicLibrary::Resolve(const char* symbol) const
{
    if (handle_ == nullptr || symbol == nullptr)
        return nullptr;
    return dlsym(handle_, symbol);
}

void DynamicLibrary::Unload()
{
    if (handle_ == nullptr)
        return;
    // Nothing useful can be done when the system refuses to unload; the handle is given up either way.
    dlclose(handle_);
    handle_ = nullptr;
}

}  // namespace zun
