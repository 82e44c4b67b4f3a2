/*
 * Lists COM ports from the string values of a registry key, for the system's own list the
 * SERIALCOMM key. RegistrySerialDevices holds the key in an OpenKey, which closes it on every
 * return, sizes two buffers once for all values, then turns each value's data into a UTF-8 name
 * and a path and sorts the result.
 */
#include "zun/app/serial_devices_win.h"

namespace zun::app {

namespace {

std::string Utf8(const std::wstring& text)
{
    // The conversion call rejects a length of zero, so empty text returns early.
    if (text.empty()) {
        return {};
    }
    const int wide = static_cast<int>(text.size());
    // The first call only measures; with an explicit length no terminating NUL is counted or
    // written.
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, nullptr, 0, nullptr, nullptr);
    std::string converted(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, converted.data(), length, nullptr, nullptr);
    return converted;
}

class OpenKey {
public:
    OpenKey(HKEY root, const wchar_t* subKey)
    {
        if (RegOpenKeyExW(root, subKey, 0, KEY_QUERY_VALUE, &key_) != ERROR_SUCCESS) {
            key_ = nullptr;
        }
    }
    ~OpenKey()
    {
        if (key_) {
            RegCloseKey(key_);
        }
    }
    // A copy would close the same handle a second time.
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

}  // namespace

std::vector<SystemSerialDevice> RegistrySerialDevices(HKEY root, const wchar_t* subKey)
{
    std::vector<SystemSerialDevice> devices;
    const OpenKey key(root, subKey);
    DWORD valueCount = 0;
    DWORD longestName = 0;
    DWORD longestData = 0;
    if (!key.get()
        || RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &valueCount,
                            &longestName, &longestData, nullptr, nullptr)
            != ERROR_SUCCESS) {
        return devices;
    }
    std::wstring name(longestName + 1, L'\0');
    // The longest data is given in bytes: 10 for "COM3" with its NUL, which makes 10 / 2 + 1 = 6
    // characters.
    std::wstring data(longestData / sizeof(wchar_t) + 1, L'\0');
    for (DWORD index = 0; index < valueCount; ++index) {
        // RegEnumValueW overwrites both sizes with the lengths it found, so each round must set
        // them back to the full capacity.
        DWORD nameLength = static_cast<DWORD>(name.size());
        DWORD dataBytes = static_cast<DWORD>(data.size() * sizeof(wchar_t));
        DWORD type = 0;
        if (RegEnumValueW(key.get(), index, name.data(), &nameLength, nullptr, &type,
                          reinterpret_cast<LPBYTE>(data.data()), &dataBytes)
                != ERROR_SUCCESS
            || type != REG_SZ) {
            continue;
        }
        // The data may or may not end in its terminating NUL.
        std::wstring port(data.data(), dataBytes / sizeof(wchar_t));
        // A NUL left here would become part of the device's name and path.
        while (!port.empty() && port.back() == L'\0') {
            port.pop_back();
        }
        if (!port.empty()) {
            const std::string portName = Utf8(port);
            devices.push_back({portName, "\\\\.\\" + portName});
        }
    }
    SortSerialDevices(devices);
    return devices;
}

std::vector<SystemSerialDevice> SystemSerialDevices()
{
    return RegistrySerialDevices(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM");
}

}  // namespace zun::app
