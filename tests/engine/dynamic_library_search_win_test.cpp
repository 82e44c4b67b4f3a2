// Where Windows looks for a driver library loaded by name: a DLL planted in the working folder is
// never loaded.
#include "zun/engine/dynamic_library.h"

#include <gtest/gtest.h>

#include <string>

#include <windows.h>

namespace zun {
namespace {

std::wstring ProgramFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

std::wstring Wide(const char* ascii)
{
    return std::wstring(ascii, ascii + std::string(ascii).size());
}

// A working folder holding a real DLL (the fake vendor driver) under the vendor's name, the
// situation of a user who opens a downloaded folder: the vendor's name is not loaded from it,
// while a library in the program's folder still is.
TEST(DynamicLibrarySearch, ALibraryPlantedInTheWorkingFolderIsNotLoaded)
{
    wchar_t temporary[MAX_PATH];
    ASSERT_NE(GetTempPathW(MAX_PATH, temporary), 0u);
    const std::wstring folder =
        std::wstring(temporary) + L"zun-planted-" + std::to_wstring(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr) != FALSE || GetLastError() == ERROR_ALREADY_EXISTS);
    const std::wstring planted = folder + L"\\FTD2XX.DLL";
    ASSERT_TRUE(
        CopyFileW((ProgramFolder() + Wide(ZUN_FAKE_FTD2XX_FILE_NAME)).c_str(), planted.c_str(), FALSE));
    wchar_t former[MAX_PATH];
    ASSERT_NE(GetCurrentDirectoryW(MAX_PATH, former), 0u);
    ASSERT_TRUE(SetCurrentDirectoryW(folder.c_str()));

    DynamicLibrary vendor;
    std::string error;
    const bool plantedLoaded = vendor.Load("FTD2XX.DLL", error);
    const bool plantedInProcess = GetModuleHandleW(planted.c_str()) != nullptr;
    DynamicLibrary beside;
    std::string besideError;
    const bool besideLoaded = beside.Load(ZUN_FAKE_FTD2XX_FILE_NAME, besideError);
    vendor.Unload();
    beside.Unload();

    SetCurrentDirectoryW(former);
    DeleteFileW(planted.c_str());
    RemoveDirectoryW(folder.c_str());
    EXPECT_FALSE(plantedLoaded) << "the planted FTD2XX.DLL was loaded";
    EXPECT_FALSE(plantedInProcess);
    EXPECT_NE(error.find("FTD2XX.DLL: "), std::string::npos) << error;
    EXPECT_TRUE(besideLoaded) << besideError;
}

}  // namespace
}  // namespace zun
