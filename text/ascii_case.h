// Letters compared regardless of case, A to Z only: file names, archive
// members and patterns as Windows and zip tools compare them. Platform-free.
#pragma once
#include <string_view>

constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

inline bool same_ignoring_case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i]))
            return false;
    return true;
}

inline bool ends_with_ignoring_case(std::string_view text, std::string_view ending)
{
    return text.size() >= ending.size() && same_ignoring_case(text.substr(text.size() - ending.size()), ending);
}
