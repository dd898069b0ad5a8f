// The keyboard focus never falls into nothing: whenever an event disables the button that
// holds the focus, the focus moves on to an enabled control of the main window.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <string>
#include "resources/resource_ids.h"
#include "tests/ui/data_window_driver.h"
#include "tests/ui/ui_test_support.h"
#include "ui/main/image_file.h"
#include "ui/main/program_state.h"

namespace {

enum Event { LOAD, DESELECT_ROW, DOUBLE_CLICK_FREE_CELL, OK_IN_DATA_WINDOW };

const char* event_name(Event e)
{
    switch (e) {
    case LOAD: return "a load";
    case DESELECT_ROW: return "a click below the rows";
    case DOUBLE_CLICK_FREE_CELL: return "a double click on a free cell";
    case OK_IN_DATA_WINDOW: return "OK in the Data window";
    }
    return "?";
}

struct FocusCase {
    int button;
    Event event;
};

// Every event that disables each of the four buttons of the selection. OK in the Data
// window forgets the selected file but keeps the sector, and so "View sector"; a double
// click on a free cell keeps the clicked sector selected.
const FocusCase FOCUS_CASES[] = {
    {IDC_SAVE_FILE, LOAD},           {IDC_SAVE_FILE, DESELECT_ROW},
    {IDC_SAVE_FILE, DOUBLE_CLICK_FREE_CELL}, {IDC_SAVE_FILE, OK_IN_DATA_WINDOW},
    {IDC_SAVE_PAYLOAD, LOAD},        {IDC_SAVE_PAYLOAD, DESELECT_ROW},
    {IDC_SAVE_PAYLOAD, DOUBLE_CLICK_FREE_CELL}, {IDC_SAVE_PAYLOAD, OK_IN_DATA_WINDOW},
    {IDC_SAVE_TAP, LOAD},            {IDC_SAVE_TAP, DESELECT_ROW},
    {IDC_SAVE_TAP, DOUBLE_CLICK_FREE_CELL}, {IDC_SAVE_TAP, OK_IN_DATA_WINDOW},
    {IDC_VIEW_SECTOR, LOAD},         {IDC_VIEW_SECTOR, DESELECT_ROW},
};

std::string healthy()
{
    return sample_path("healthy.mdr");
}

RECT row_rect(int row)
{
    RECT r = {};
    r.left = LVIR_BOUNDS;
    SendMessageA(main_window.catalogue_list, LVM_GETITEMRECT, WPARAM(row), LPARAM(&r));
    return r;
}

// As the user selects a file: a click on its row.
void select_row(int row)
{
    RECT r = row_rect(row);
    click(main_window.catalogue_list, r.left + 60, (r.top + r.bottom) / 2);
    paint_now(main_window.main_dialog);
}

int first_free_sector()
{
    for (int s = 0; s < cartridge_image.sector_count; ++s)
        if (catalogue.sector_status[s] & SECTOR_FREE)
            return s;
    return -1;
}

void cause(Event event)
{
    switch (event) {
    case LOAD:
        SendMessageA(main_window.main_dialog, WM_DROPFILES, WPARAM(make_drop({healthy()})), 0);
        break;
    case DESELECT_ROW: {
        int count = int(SendMessageA(main_window.catalogue_list, LVM_GETITEMCOUNT, 0, 0));
        RECT last = row_rect(count - 1);
        click(main_window.catalogue_list, last.left + 60, last.bottom + 2);
        break;
    }
    case DOUBLE_CLICK_FREE_CELL: {
        const MapGeometry& g = sector_map_state.geometry;
        CellOrigin cell = cell_origin(g, first_free_sector());
        double_click(main_window.sector_map, cell.x + g.cell_width / 2, cell.y + g.cell_height / 2);
        break;
    }
    case OK_IN_DATA_WINDOW:
        // By its command, as the default button gives it, so the focus stays on the button.
        EXPECT_TRUE(run_data_window([](HWND window) {
            HWND grid = GetDlgItem(window, IDC_HEX_GRID);
            SendMessageA(GetDlgItem(window, IDC_HIDE_CHECKSUM), BM_CLICK, 0, 0);
            SendMessageA(grid, WM_CHAR, '4', 1);
        }, IDOK, START_BY_COMMAND));
        break;
    }
    pump_messages();
    paint_now(main_window.main_dialog);  // the map's paint decides the buttons
}

}  // namespace

class FocusTest : public MainDialogTest {};

TEST_F(FocusTest, disabling_the_focused_button_hands_the_focus_to_an_enabled_control)
{
    for (const FocusCase& c : FOCUS_CASES) {
        start_dialog_script();
        recreate_main_dialog();
        HWND button = control(c.button);
        SCOPED_TRACE(window_text(button) + " and " + event_name(c.event));
        open_image_path(healthy().c_str());
        paint_now(main_window.main_dialog);
        select_row(1);  // "screen": every button of the selection enabled
        ASSERT_TRUE(IsWindowEnabled(button));
        SetFocus(button);
        ASSERT_EQ(GetFocus(), button);

        cause(c.event);

        EXPECT_FALSE(IsWindowEnabled(button)) << "the event did not disable the button";
        HWND focus = GetFocus();
        EXPECT_NE(focus, nullptr) << "the focus fell into nothing";
        if (!focus)
            continue;
        EXPECT_TRUE(IsChild(main_window.main_dialog, focus));
        EXPECT_TRUE(IsWindowEnabled(focus)) << window_text(focus);
        EXPECT_TRUE(IsWindowVisible(focus)) << window_text(focus);
        expect_script_done();
    }
}
