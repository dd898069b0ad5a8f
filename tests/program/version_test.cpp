// The version both Windows programs carry in their VERSIONINFO: the one that
// loopcart-cli --version prints, which CMake's project version sets.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tests/program/program_driver.h"

namespace {

struct VersionInfo {
    bool found = false;
    DWORD file_ms = 0;  // major << 16 | minor
    DWORD file_ls = 0;  // patch << 16 | build
    std::wstring product_version;
    std::wstring original_filename;
};

VersionInfo version_info(const std::wstring& program)
{
    VersionInfo info;
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
    if (size == 0)
        return info;
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfoW(program.c_str(), 0, size, block.data()))
        return info;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || !fixed)
        return info;
    info.found = true;
    info.file_ms = fixed->dwFileVersionMS;
    info.file_ls = fixed->dwFileVersionLS;
    wchar_t* text = nullptr;
    if (VerQueryValueW(block.data(), L"\\StringFileInfo\\040904B0\\ProductVersion", reinterpret_cast<void**>(&text),
                       &length))
        info.product_version = text;
    if (VerQueryValueW(block.data(), L"\\StringFileInfo\\040904B0\\OriginalFilename",
                       reinterpret_cast<void**>(&text), &length))
        info.original_filename = text;
    return info;
}

}  // namespace

TEST(Version, both_programs_carry_the_version_the_command_line_prints)
{
    std::string printed = program_output(own_folder() + L"loopcart-cli.exe", L"--version");
    while (!printed.empty() && (printed.back() == '\n' || printed.back() == '\r'))
        printed.pop_back();
    unsigned major = 0, minor = 0, patch = 0;
    ASSERT_EQ(std::sscanf(printed.c_str(), "%u.%u.%u", &major, &minor, &patch), 3) << printed;
    const std::wstring expected(printed.begin(), printed.end());
    for (const wchar_t* name : {L"loopcart.exe", L"loopcart-cli.exe"}) {
        SCOPED_TRACE(std::string(name, name + wcslen(name)));
        VersionInfo info = version_info(own_folder() + name);
        ASSERT_TRUE(info.found);
        EXPECT_EQ(info.product_version, expected);
        EXPECT_EQ(info.original_filename, name);
        EXPECT_EQ(info.file_ms, DWORD(major << 16 | minor));
        EXPECT_EQ(info.file_ls, DWORD(patch << 16));
    }
}
