// "Recent cartridges" in the system menu: the last cartridges opened, newest first, kept
// in the settings across windows (and so across runs), opened from the menu, and one that
// has gone said plainly and taken off.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "resources/resource_ids.h"
#include "tests/ui/modal_steps.h"
#include "tests/ui/ui_test_support.h"
#include "ui/main/image_file.h"
#include "ui/main/program_state.h"
#include "ui/main/recent_files_model.h"
#include "ui/win32/settings.h"

namespace {

void forget_recent_settings()
{
    for (int i = 0; i < RECENT_FILES_MAX; ++i)
        delete_setting(recent_file_setting(i).c_str());
}

// The items of the system menu's "Recent cartridges", as the menu shows them.
std::vector<std::string> recent_items(HWND window)
{
    std::vector<std::string> items;
    HMENU system_menu = GetSystemMenu(window, FALSE);
    for (int i = 0; i < GetMenuItemCount(system_menu); ++i) {
        wchar_t text[300] = {};
        GetMenuStringW(system_menu, UINT(i), text, 300, MF_BYPOSITION);
        if (std::wstring(text) != L"Recen&t cartridges")
            continue;
        HMENU recent = GetSubMenu(system_menu, i);
        for (int k = 0; k < GetMenuItemCount(recent); ++k) {
            GetMenuStringW(recent, UINT(k), text, 300, MF_BYPOSITION);
            items.push_back(narrowed(text));
        }
    }
    return items;
}

class RecentFilesTest : public MainDialogTest {
protected:
    void SetUp() override
    {
        forget_recent_settings();
        MainDialogTest::SetUp();
        const std::string folder = test_folder();  // emptied at each call
        for (const char* name : {"a.mdr", "b.mdr"}) {
            paths.push_back(folder + "\\" + name);
            ASSERT_TRUE(write_file_bytes(paths.back(), read_file_bytes(sample_path("healthy.mdr"))));
        }
    }
    void TearDown() override
    {
        MainDialogTest::TearDown();
        forget_recent_settings();
    }
    std::vector<std::string> paths;
};

TEST_F(RecentFilesTest, the_menu_lists_what_was_opened_newest_first_and_keeps_it)
{
    EXPECT_EQ(recent_items(dialog), std::vector<std::string>{"(none yet)"});
    open_image_path(paths[0].c_str());
    open_image_path(paths[1].c_str());
    open_image_path(paths[0].c_str());
    const std::vector<std::string> expected = {"&1 " + paths[0], "&2 " + paths[1]};
    EXPECT_EQ(recent_items(dialog), expected);
    std::string kept;
    ASSERT_TRUE(read_setting_text("Recent1", kept));
    EXPECT_EQ(kept, paths[0]);

    // A new window, as at the next start, reads them back.
    HWND again = recreate_main_dialog();
    EXPECT_EQ(recent_items(again), expected);

    // Chosen from the menu, the second opens.
    SendMessageA(again, WM_SYSCOMMAND, IDM_RECENT_FIRST + IDM_RECENT_STEP, 0);
    pump_messages();
    EXPECT_EQ(std::string(image_path), paths[1]);
    EXPECT_EQ(recent_items(again)[0], "&1 " + paths[1]);
}

TEST_F(RecentFilesTest, a_cartridge_no_longer_there_is_said_and_taken_off)
{
    open_image_path(paths[0].c_str());
    open_image_path(paths[1].c_str());
    ASSERT_TRUE(DeleteFileW(widened(paths[0]).c_str()));
    answer_message_box(IDOK);
    SendMessageA(dialog, WM_SYSCOMMAND, IDM_RECENT_FIRST + IDM_RECENT_STEP, 0);
    pump_messages();
    ASSERT_EQ(seen_dialogs().size(), 1u);
    EXPECT_EQ(seen_dialogs()[0].owner, dialog);
    EXPECT_NE(seen_dialogs()[0].text.find(paths[0]), std::string::npos) << seen_dialogs()[0].text;
    EXPECT_NE(seen_dialogs()[0].text.find("no longer there"), std::string::npos) << seen_dialogs()[0].text;
    EXPECT_EQ(std::string(image_path), paths[1]) << "the open cartridge stays";
    EXPECT_EQ(recent_items(dialog), std::vector<std::string>{"&1 " + paths[1]});
    std::string second;
    EXPECT_FALSE(read_setting_text("Recent2", second)) << "gone from the settings too";
    expect_script_done();
}

// From the keyboard: Alt+Space opens the system menu, T its "Recent cartridges", 2 the second.
TEST_F(RecentFilesTest, alt_space_t_2_opens_the_one_before)
{
    open_image_path(paths[1].c_str());
    open_image_path(paths[0].c_str());
    open_image_path(paths[1].c_str());
    SetForegroundWindow(dialog);
    // Each key once the menu it goes to is up: the steps run inside the menu's loop.
    auto menus_shown = [] {
        int shown = 0;
        for (HWND menu = FindWindowExA(nullptr, nullptr, "#32768", nullptr); menu;
             menu = FindWindowExA(nullptr, menu, "#32768", nullptr))
            shown += IsWindowVisible(menu) ? 1 : 0;
        return shown;
    };
    then([&] {
        if (menus_shown() < 1)
            return false;
        send_key('T');
        return true;
    });
    then([&] {
        if (menus_shown() < 2)
            return false;
        send_key('2');
        return true;
    });
    send_key(VK_SPACE, {VK_MENU});
    for (int i = 0; i < 50 && steps_pending() > 0; ++i) {
        pump_messages();
        Sleep(20);
    }
    // The menu's choice comes as a posted WM_SYSCOMMAND once its loop has ended.
    for (int i = 0; i < 25 && std::string(image_path) != paths[0]; ++i) {
        pump_messages();
        Sleep(20);
    }
    EXPECT_EQ(steps_pending(), 0u);
    forget_steps();
    EXPECT_EQ(std::string(image_path), paths[0]);
}

}  // namespace
