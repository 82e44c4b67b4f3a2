#include "zun/engine/dynamic_library.h"

#include "system_error_text_win.h"

#include <windows.h>

namespace zun {

namespace {

HMODULE AsModule(void* handle)
{
    return static_cast<HMODULE>(handle);
}

}  // namespace

DynamicLibrary::~DynamicLibrary()
{
    Unload();
}

bool DynamicLibrary::Load(const std::string& name, std::string& error)
{
    Unload();
    // A missing library must come back as an error code, not as a system dialog box. The mode is
    // the process's, but only the user-interface thread loads libraries, and it is restored at once.
    const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = LoadLibraryA(name.c_str());
    const DWORD code = module == nullptr ? GetLastError() : 0;
    SetErrorMode(previousMode);
    if (module == nullptr) {
        error = name + ": " + SystemErrorText(code);
        return false;
    }
    handle_ = module;
    error.clear();
    return true;
}

void* DynamicLibrary::Resolve(const char* symbol) const
{
    if (handle_ == nullptr || symbol == nullptr)
        return nullptr;
    // GetProcAddress hands out every export as FARPROC; the caller casts to the real signature.
    return reinterpret_cast<void*>(GetProcAddress(AsModule(handle_), symbol));
}

void DynamicLibrary::Unload()
{
    if (handle_ == nullptr)
        return;
    // Nothing useful can be done when the system refuses to unload; the handle is given up either way.
    FreeLibrary(AsModule(handle_));
    handle_ = nullptr;
}

}  // namespace zun
