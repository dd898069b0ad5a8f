// The platform-free rules of patterns: what is one, its folder part, and the
// order its matches are listed in.
#include "io/file_patterns.h"
#include <algorithm>
#include <cstring>
#include "text/ascii_case.h"

namespace {

unsigned char folded(char c) { return static_cast<unsigned char>(ascii_lower(c)); }

// cmd.exe sorts with _wcsicmp, which lowers only A to Z; UTF-8's byte order is
// the code points'.
bool listed_before(const std::string& a, const std::string& b)
{
    size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        if (folded(a[i]) != folded(b[i]))
            return folded(a[i]) < folded(b[i]);
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

}  // namespace

bool is_file_pattern(const char* argument)
{
    // A long path's "\\?\C:\..." is no pattern for its own question mark.
    if (std::strncmp(argument, "\\\\?\\", 4) == 0)
        argument += 4;
    return std::strpbrk(argument, "*?") != nullptr;
}

size_t pattern_folder_length(const char* pattern)
{
    size_t length = 0;
    for (size_t i = 0; pattern[i]; ++i) {
        if (pattern[i] == '\\' || pattern[i] == '/' || (i == 1 && pattern[i] == ':'))
            length = i + 1;
    }
    return length;
}

void sort_file_names(std::vector<std::string>& names)
{
    std::sort(names.begin(), names.end(), listed_before);
}
