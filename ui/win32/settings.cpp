// The settings' values read and written through the registry's wide functions.
#include "ui/win32/settings.h"
#include <windows.h>
#include <cstring>
#include <vector>
#include "io/wide_text.h"

namespace {

HKEY open_settings(bool create)
{
    HKEY key = nullptr;
    const LONG result = create ? RegCreateKeyExW(HKEY_CURRENT_USER, SETTINGS_KEY, 0, nullptr, 0,
                                                 KEY_READ | KEY_WRITE, nullptr, &key, nullptr)
                               : RegOpenKeyExW(HKEY_CURRENT_USER, SETTINGS_KEY, 0, KEY_READ, &key);
    return result == ERROR_SUCCESS ? key : nullptr;
}

// The value's bytes when it has `type`; empty otherwise.
std::vector<BYTE> read_value(const char* name, DWORD wanted_type)
{
    std::vector<BYTE> bytes;
    HKEY key = open_settings(false);
    if (!key)
        return bytes;
    const std::wstring value = wide_text(name);
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key, value.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        type == wanted_type && size > 0) {
        bytes.resize(size);
        if (RegQueryValueExW(key, value.c_str(), nullptr, &type, bytes.data(), &size) != ERROR_SUCCESS)
            bytes.clear();
        bytes.resize(size);
    }
    RegCloseKey(key);
    return bytes;
}

void write_value(const char* name, DWORD type, const void* bytes, size_t count)
{
    HKEY key = open_settings(true);
    if (!key)
        return;
    RegSetValueExW(key, wide_text(name).c_str(), 0, type, static_cast<const BYTE*>(bytes), DWORD(count));
    RegCloseKey(key);
}

}  // namespace

bool read_setting_text(const char* name, std::string& text)
{
    std::vector<BYTE> bytes = read_value(name, REG_SZ);
    if (bytes.size() < sizeof(wchar_t))
        return false;
    std::wstring wide(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    // A stored string may or may not end in its terminator.
    while (!wide.empty() && wide.back() == L'\0')
        wide.pop_back();
    text = utf8_text(wide.c_str());
    return true;
}

void write_setting_text(const char* name, const std::string& text)
{
    const std::wstring wide = wide_text(text.c_str());
    write_value(name, REG_SZ, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
}

bool read_setting_bytes(const char* name, void* bytes, size_t count)
{
    std::vector<BYTE> value = read_value(name, REG_BINARY);
    if (value.size() != count)
        return false;
    std::memcpy(bytes, value.data(), count);
    return true;
}

void write_setting_bytes(const char* name, const void* bytes, size_t count)
{
    write_value(name, REG_BINARY, bytes, count);
}

void delete_setting(const char* name)
{
    if (HKEY key = open_settings(true)) {
        RegDeleteValueW(key, wide_text(name).c_str());
        RegCloseKey(key);
    }
}
