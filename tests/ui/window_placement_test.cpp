// The main window's size and place kept between runs: saved from one dialog and restored
// by the next one that the program opens, maximised or not; a remembered place on no
// monitor of today, or a size below the smallest, is fitted to the screen.
#include <windows.h>
#include <gtest/gtest.h>
#include "resources/resource_ids.h"
#include "tests/ui/ui_test_support.h"
#include "tests/support/win32/same_rect.h"
#include "ui/main/main_dialog.h"
#include "ui/main/program_state.h"
#include "ui/main/window_layout.h"
#include "ui/main/window_placement.h"
#include "ui/win32/settings.h"

namespace {

// The dialog made again as the program opens it, at the place of its last run.
HWND start_again()
{
    destroy_main_dialog();
    reset_program_state();
    prepare_main_window(GetModuleHandleA(nullptr));
    HWND dialog = create_main_dialog(true);
    pump_messages();
    return dialog;
}

RECT window_rect(HWND window)
{
    RECT r = {};
    GetWindowRect(window, &r);
    return r;
}

RECT normal_rect(HWND window)
{
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    GetWindowPlacement(window, &placement);
    return placement.rcNormalPosition;
}

RECT work_area(HWND window)
{
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

class WindowPlacementTest : public MainDialogTest {
protected:
    void SetUp() override
    {
        delete_setting("WindowPlacement");
        MainDialogTest::SetUp();
    }
    void TearDown() override
    {
        MainDialogTest::TearDown();
        delete_setting("WindowPlacement");
    }
};

}  // namespace

TEST_F(WindowPlacementTest, the_size_and_place_of_the_last_run_come_back)
{
    const RECT smallest = window_rect(dialog);
    const RECT moved = {120, 90, 120 + (smallest.right - smallest.left) + 150, 90 + (smallest.bottom - smallest.top) + 80};
    SetWindowPos(dialog, nullptr, moved.left, moved.top, moved.right - moved.left, moved.bottom - moved.top,
                 SWP_NOZORDER);
    pump_messages();
    ASSERT_TRUE(same_rect(window_rect(dialog), moved));
    save_window_placement(dialog);

    dialog = start_again();
    EXPECT_TRUE(same_rect(window_rect(dialog), moved));
    EXPECT_FALSE(IsZoomed(dialog));
    // Laid out for that size, not the template's.
    RECT client = {};
    GetClientRect(dialog, &client);
    EXPECT_EQ(child_rect(dialog, main_window.status_bar).bottom, client.bottom);
    const int margin = child_rect(dialog, control(IDC_SAVE_FILE)).left;
    EXPECT_EQ(sector_map_state.geometry.map_columns, (client.right - 2 * margin - 1) / sector_map_state.geometry.cell_width);

    // Maximised at the end: maximised again, and restored to the size it had before.
    ShowWindow(dialog, SW_MAXIMIZE);
    pump_messages();
    save_window_placement(dialog);
    dialog = start_again();
    EXPECT_TRUE(IsZoomed(dialog));
    EXPECT_TRUE(same_rect(normal_rect(dialog), moved));
    ShowWindow(dialog, SW_RESTORE);
    pump_messages();
    EXPECT_TRUE(same_rect(window_rect(dialog), moved));

    // Minimised at the end: opened normally.
    ShowWindow(dialog, SW_MINIMIZE);
    pump_messages();
    save_window_placement(dialog);
    dialog = start_again();
    EXPECT_FALSE(IsIconic(dialog));
    EXPECT_TRUE(same_rect(window_rect(dialog), moved));
}

TEST_F(WindowPlacementTest, a_place_off_every_monitor_or_a_size_below_the_smallest_is_fitted_to_the_screen)
{
    const SIZE smallest = smallest_main_window();
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    placement.showCmd = SW_SHOWNORMAL;
    placement.rcNormalPosition = {-3000, 5000, -3000 + 100, 5000 + 100};
    write_setting_bytes("WindowPlacement", &placement, sizeof placement);
    dialog = start_again();
    const RECT r = window_rect(dialog);
    const RECT work = work_area(dialog);
    EXPECT_EQ(r.right - r.left, smallest.cx);
    EXPECT_EQ(r.bottom - r.top, smallest.cy);
    EXPECT_EQ(r.left, work.left);
    EXPECT_EQ(r.bottom, work.bottom);
}

TEST_F(WindowPlacementTest, without_a_remembered_place_or_with_a_spoilt_one_the_template_decides)
{
    const RECT first = window_rect(dialog);
    dialog = start_again();
    EXPECT_TRUE(same_rect(window_rect(dialog), first));
    const char spoilt[] = "not a placement";
    write_setting_bytes("WindowPlacement", spoilt, sizeof spoilt);
    dialog = start_again();
    EXPECT_TRUE(same_rect(window_rect(dialog), first));
}
