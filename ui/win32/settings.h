// What the window keeps between runs (its size and place, the recent cartridges), as
// values under HKCU\Software\Loopcart: the user's own part of the registry, which every
// user may write and which roams with the profile, unlike the program's folder.
#pragma once
#include <cstddef>
#include <string>

constexpr wchar_t SETTINGS_KEY[] = L"Software\\Loopcart";

// A text value in UTF-8; false, and `text` untouched, when there is none.
bool read_setting_text(const char* name, std::string& text);
// Quietly does nothing when the registry refuses: a setting lost costs only comfort.
void write_setting_text(const char* name, const std::string& text);
// A binary value of exactly `count` bytes; false, and `bytes` untouched, otherwise.
bool read_setting_bytes(const char* name, void* bytes, size_t count);
void write_setting_bytes(const char* name, const void* bytes, size_t count);
void delete_setting(const char* name);
