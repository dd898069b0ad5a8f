// The program's icon: the first icon group of the program's resources (the one Explorer
// shows) with the four sizes of the picture source, and both dialogs' title-bar icons.
#include <windows.h>
#include <gtest/gtest.h>
#include <vector>
#include "resources/resource_ids.h"
#include "tests/ui/data_window_driver.h"
#include "tests/ui/ui_test_support.h"
#include "ui/main/program_state.h"

namespace {

// The sizes a GRPICONDIR lists: a 6-byte header, then 14-byte entries whose first byte
// is the width (0 for 256).
std::vector<int> icon_group_sizes(LPCSTR name)
{
    std::vector<int> sizes;
    // Null module means the running test executable itself. A missing group gives an empty list,
    // which can't equal the expected sizes.
    HRSRC found = FindResourceA(nullptr, name, MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
    if (!found)
        return sizes;
    const BYTE* bytes = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
    const DWORD length = SizeofResource(nullptr, found);
    if (!bytes || length < 6)
        return sizes;
    // The count is a little-endian word at offset 4: bytes 04 00 make 4.
    const int count = bytes[4] | bytes[5] << 8;
    // The second condition stops at the resource's end even if the count claims more entries; four
    // entries need 6 + 14 * 4 = 62 bytes.
    for (int i = 0; i < count && 6 + 14 * (i + 1) <= int(length); ++i)
        sizes.push_back(bytes[6 + 14 * i] == 0 ? 256 : bytes[6 + 14 * i]);
    return sizes;
}

// Returning FALSE ends the enumeration at once, so a later group can't overwrite the stored name.
// Only the pointer's value is kept: the test compares it as a number and never reads through it.
BOOL CALLBACK keep_first_name(HMODULE, LPCSTR, LPSTR name, LONG_PTR first)
{
    *reinterpret_cast<LPSTR*>(first) = name;
    return FALSE;
}

struct IconSize {
    int width = 0;
    int height = 0;
};

// Measures the icon through its bitmaps. GetIconInfo makes new bitmaps that must be deleted here,
// while the icon itself stays the caller's. On failure the size is 0 by 0, which fails the
// callers' comparisons.
IconSize size_of(HICON icon)
{
    ICONINFO info = {};
    if (!GetIconInfo(icon, &info))
        return {};
    BITMAP bitmap = {};
    GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    // Without a colour bitmap the mask holds two pictures, one above the other, so a mask 64 high
    // means an icon 32 high.
    IconSize size = {bitmap.bmWidth, info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2};
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return size;
}

// The icons a window reports at the system's small and large sizes.
void expect_program_icons(HWND window)
{
    struct Kind {
        WPARAM which;
        int width_metric;
        int height_metric;
    };
    for (Kind kind : {Kind{ICON_SMALL, SM_CXSMICON, SM_CYSMICON}, Kind{ICON_BIG, SM_CXICON, SM_CYICON}}) {
        // The window keeps ownership of this handle, so it isn't destroyed here.
        HICON icon = reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, kind.which, 0));
        ASSERT_NE(icon, nullptr) << (kind.which == ICON_SMALL ? "ICON_SMALL" : "ICON_BIG");
        IconSize size = size_of(icon);
        EXPECT_EQ(size.width, GetSystemMetrics(kind.width_metric));
        EXPECT_EQ(size.height, GetSystemMetrics(kind.height_metric));
    }
}

}  // namespace

TEST(ProgramIcon, is_the_first_icon_group_with_the_four_sizes)
{
    LPSTR first = nullptr;
    EnumResourceNamesA(nullptr, MAKEINTRESOURCEA(14), keep_first_name, reinterpret_cast<LONG_PTR>(&first));
    ASSERT_TRUE(IS_INTRESOURCE(first)) << "a named icon group would come before every numbered one";
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(first), ULONG_PTR(IDI_LOOPCART));
    EXPECT_EQ(icon_group_sizes(MAKEINTRESOURCEA(IDI_LOOPCART)), (std::vector<int>{16, 32, 48, 256}));

    // LoadImageA stretches another image when a size is absent, so these loads alone don't prove
    // that all four exist; the directory check above does.
    for (int size : {16, 32, 48, 256}) {
        HICON icon = static_cast<HICON>(
            LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_LOOPCART), IMAGE_ICON, size, size, 0));
        ASSERT_NE(icon, nullptr) << size << " pixels";
        IconSize loaded = size_of(icon);
        EXPECT_EQ(loaded.width, size);
        EXPECT_EQ(loaded.height, size);
        // Loaded without LR_SHARED, so the icon belongs to the test.
        DestroyIcon(icon);
    }
}

using WindowIconTest = MainDialogTest;

TEST_F(WindowIconTest, main_dialog_shows_the_program_icon)
{
    expect_program_icons(dialog);
}

TEST_F(WindowIconTest, data_window_shows_the_program_icon)
{
    open_sample_sector("healthy.mdr", 0);
    bool ran = run_data_window([](HWND window) { expect_program_icons(window); }, IDCANCEL);
    EXPECT_TRUE(ran);
}
