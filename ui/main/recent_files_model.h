// The cartridges opened last, newest first, for the window's "Recent cartridges" menu.
// Platform-free.
#pragma once
#include <string>
#include <vector>

constexpr int RECENT_FILES_MAX = 10;

// `path` (UTF-8) at the front; an earlier mention of the same file (the same path in any
// letter case, as Windows names it) goes, and the list keeps its RECENT_FILES_MAX newest.
void add_recent_file(std::vector<std::string>& recent, const std::string& path);
// A path that no longer opens is taken off.
void remove_recent_file(std::vector<std::string>& recent, const std::string& path);
// "&1 path" .. "1&0 path": the menu item of entry `index` (0-based), its number its key.
std::string recent_file_item(int index, const std::string& path);
// The settings' value names, "Recent1" .. "Recent10".
std::string recent_file_setting(int index);
