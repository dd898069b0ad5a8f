// The files a collection command (find, index) takes from a path: a folder's
// cartridges and archives below it, or the path itself.
#pragma once
#include <string>
#include <utility>
#include <vector>

// Adds `path`'s files to `files`. A folder below it that cannot be listed
// gets its line on stderr ("<folder>: cannot read: <reason>") and, when
// `unreadable` is given, its path and reason there.
void add_collection_files(const std::string& path, std::vector<std::string>& files,
                          std::vector<std::pair<std::string, std::string>>* unreadable = nullptr);
