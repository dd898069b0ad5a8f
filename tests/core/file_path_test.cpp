// The folder part of a path, for narrow and wide paths.
#include <gtest/gtest.h>
#include <cstring>
#include <cwchar>
#include <string>
#include "text/file_path.h"

TEST(FilePath, FolderPartKeepsItsLastSeparator)
{
    struct { const char* path; const char* folder; } cases[] = {
        {"C:\\carts\\demo.mdr", "C:\\carts\\"},
        {"C:\\demo.mdr", "C:\\"},
        {"demo.mdr", ""},
        {"", ""},
        {"/work/samples/healthy.mdr", "/work/samples/"},
        {"C:\\mixed/slashes\\x", "C:\\mixed/slashes\\"},
        {"C:/mixed\\slashes/x", "C:/mixed\\slashes/"},
        {"folder\\", "folder\\"},
        {"\\\\server\\share\\f", "\\\\server\\share\\"},
    };
    for (auto c : cases) {
        size_t n = folder_part_length(c.path, std::strlen(c.path));
        EXPECT_EQ(std::string(c.path, n), c.folder) << c.path;
    }
}

TEST(FilePath, WidePathsSplitTheSameWay)
{
    const wchar_t* path = L"C:\\\x039A\x03B1\x03C3\x03AD\x03C4\x03B1\\loopcart.exe";
    size_t n = folder_part_length(path, std::wcslen(path));
    EXPECT_EQ(std::wstring(path, n), std::wstring(L"C:\\\x039A\x03B1\x03C3\x03AD\x03C4\x03B1\\"));
}

TEST(FilePath, ExtensionsCompareWithoutCase)
{
    struct { const char* path; bool tap; } cases[] = {
        {"C:\\games\\manic.tap", true}, {"MANIC.TAP", true}, {"x.Tap", true}, {"tap", false},
        {".tap", true}, {"manic.tap.mdr", false}, {"manic.tzx", false}, {"", false}, {"a.ta", false},
    };
    for (auto c : cases)
        EXPECT_EQ(has_extension(c.path, std::strlen(c.path), ".tap"), c.tap) << c.path;
}
