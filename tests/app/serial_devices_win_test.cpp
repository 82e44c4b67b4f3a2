// The COM ports read from a registry key laid out as the system's SERIALCOMM map.
#include "zun/app/serial_devices_win.h"

#include <gtest/gtest.h>

#include <string>

namespace zun::app {
namespace {

const wchar_t* const kTestKey = L"Software\\ZUN Programmer tests\\SERIALCOMM";

class RegistrySerialDevicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\ZUN Programmer tests");
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kTestKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key_,
                                  nullptr),
                  ERROR_SUCCESS);
    }
    void TearDown() override
    {
        RegCloseKey(key_);
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\ZUN Programmer tests");
    }

    void Port(const wchar_t* device, const std::wstring& port)
    {
        const auto bytes = static_cast<DWORD>((port.size() + 1) * sizeof(wchar_t));
        ASSERT_EQ(RegSetValueExW(key_, device, 0, REG_SZ, reinterpret_cast<const BYTE*>(port.c_str()), bytes),
                  ERROR_SUCCESS);
    }

    HKEY key_ = nullptr;
};

TEST_F(RegistrySerialDevicesTest, EveryNamedPortInNumberOrder)
{
    Port(L"\\Device\\Serial0", L"COM10");
    Port(L"\\Device\\Serial1", L"COM2");
    Port(L"\\Device\\VCP0", L"COM3");
    Port(L"\\Device\\Empty", L"");
    const DWORD number = 7;
    ASSERT_EQ(RegSetValueExW(key_, L"\\Device\\Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                             sizeof number),
              ERROR_SUCCESS);

    const std::vector<SystemSerialDevice> devices = RegistrySerialDevices(HKEY_CURRENT_USER, kTestKey);
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[0].name, "COM2");
    EXPECT_EQ(devices[0].path, "\\\\.\\COM2");
    EXPECT_EQ(devices[1].name, "COM3");
    EXPECT_EQ(devices[2].name, "COM10");
    EXPECT_EQ(devices[2].path, "\\\\.\\COM10");
}

TEST_F(RegistrySerialDevicesTest, NoKeyNoPorts)
{
    EXPECT_TRUE(RegistrySerialDevices(HKEY_CURRENT_USER, L"Software\\ZUN Programmer tests\\None").empty());
}

}  // namespace
}  // namespace zun::app
