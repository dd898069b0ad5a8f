// "About Loopcart..." in the main window's system menu and the box it opens: owned by
// the main window, with the version, LICENSE's first lines and where the README lies.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "loopcart_version.h"
#include "resources/resource_ids.h"
#include "tests/ui/ui_test_support.h"

namespace {

std::string licence_line(bool copyright)
{
    std::vector<uint8_t> bytes = read_file_bytes(LOOPCART_SOURCE_DIR "/LICENSE");
    std::string text(bytes.begin(), bytes.end());
    size_t start = copyright ? text.find("\nCopyright") + 1 : 0;
    size_t end = text.find_first_of("\r\n", start);
    return text.substr(start, end - start);
}

}  // namespace

using AboutBoxTest = MainDialogTest;

TEST_F(AboutBoxTest, system_menu_ends_with_a_separator_and_the_about_item)
{
    HMENU menu = GetSystemMenu(dialog, FALSE);
    ASSERT_NE(menu, nullptr);
    const int count = GetMenuItemCount(menu);
    ASSERT_GE(count, 2);
    EXPECT_EQ(GetMenuItemID(menu, count - 1), UINT(IDM_ABOUT));
    char text[64] = {};
    EXPECT_GT(GetMenuStringA(menu, IDM_ABOUT, text, sizeof text, MF_BYCOMMAND), 0);
    EXPECT_STREQ(text, "About Loopcart...");
    MENUITEMINFOA separator = {};
    separator.cbSize = sizeof separator;
    separator.fMask = MIIM_FTYPE;
    ASSERT_TRUE(GetMenuItemInfoA(menu, UINT(count - 2), TRUE, &separator));
    EXPECT_TRUE(separator.fType & MFT_SEPARATOR);
}

// The system may set the command's low four bits; the item is still the item.
TEST_F(AboutBoxTest, the_item_shows_the_box_with_version_licence_and_readme)
{
    for (WPARAM command : {WPARAM(IDM_ABOUT), WPARAM(IDM_ABOUT | 0x2)}) {
        SCOPED_TRACE(command);
        start_dialog_script();
        answer_message_box(IDOK);
        SendMessageA(dialog, WM_SYSCOMMAND, command, 0);
        expect_script_done();
        ASSERT_EQ(seen_dialogs().size(), 1u);
        const SeenDialog& box = seen_dialogs()[0];
        EXPECT_EQ(box.caption, "About Loopcart");
        EXPECT_EQ(box.owner, dialog);
        EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
        EXPECT_NE(box.text.find(std::string("Loopcart ") + LOOPCART_VERSION), std::string::npos) << box.text;
        EXPECT_NE(box.text.find(licence_line(false)), std::string::npos) << box.text;
        EXPECT_NE(box.text.find(licence_line(true)), std::string::npos) << box.text;
        EXPECT_NE(box.text.find("README.txt beside loopcart.exe"), std::string::npos) << box.text;
        EXPECT_TRUE(IsWindowEnabled(dialog)) << "the main window is usable again";
    }
}

TEST_F(AboutBoxTest, other_system_commands_open_no_box)
{
    start_dialog_script();
    SendMessageA(dialog, WM_SYSCOMMAND, IDM_ABOUT + 0x10, 0);
    expect_script_done();
    EXPECT_TRUE(seen_dialogs().empty());
}
