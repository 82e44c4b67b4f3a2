#include "zun/engine/dynamic_library.h"

#include "system_error_text_win.h"

#include <string>

#include <windows.h>

namespace zun {

namespace {

HMODULE AsModule(void* handle)
{
    return static_cast<HMODULE>(handle);
}

std::wstring WideName(const std::string& utf8)
{
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), length);
    return wide;
}

// A library named without a folder is looked for in the program's folder and the system folder
// only, and so are the libraries it needs: never in the working folder or along PATH, where
// anyone who can drop a file (a downloaded package's folder) could plant a DLL of that name.
constexpr DWORD kLibrarySearch = LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32;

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
    const std::wstring wideName = WideName(name);
    HMODULE module = wideName.empty() ? nullptr : LoadLibraryExW(wideName.c_str(), nullptr, kLibrarySearch);
    const DWORD code = module != nullptr ? 0 : wideName.empty() ? ERROR_INVALID_NAME : GetLastError();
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
