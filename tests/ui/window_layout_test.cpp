// The main window made larger and smaller as the user does, in the real dialog: the
// list's visible rows, the map's cells read back from its pixels, the controls that keep
// their places, the smallest size, and maximising, at 96 and 144 dpi.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "resources/resource_ids.h"
#include "tests/ui/ui_test_support.h"
#include "ui/main/image_file.h"
#include "ui/main/program_state.h"
#include "ui/main/window_layout.h"

namespace {

int rows_per_page()
{
    return int(SendMessageA(main_window.catalogue_list, LVM_GETCOUNTPERPAGE, 0, 0));
}

SIZE window_size(HWND window)
{
    RECT r = {};
    GetWindowRect(window, &r);
    return {r.right - r.left, r.bottom - r.top};
}

void resize_by(HWND dialog, int wider, int taller)
{
    const SIZE now = window_size(dialog);
    SetWindowPos(dialog, nullptr, 0, 0, now.cx + wider, now.cy + taller, SWP_NOMOVE | SWP_NOZORDER);
    pump_messages();
}

// The grid lines the map's picture shows across the band from `from` to `to` (inclusive)
// of the other direction: the x of every column of pixels all dark in rows from..to
// (across), or the y of every row all dark in columns from..to. A label's strokes never
// cross a whole cell, so only the lines between cells count.
std::vector<int> grid_lines(const Picture& map, bool across, int from, int to)
{
    std::vector<int> lines;
    const int length = across ? map.width : map.height;
    for (int i = 0; i < length; ++i) {
        bool dark = true;
        for (int j = from; j <= to && dark; ++j)
            dark = is_dark(across ? map.at(i, j) : map.at(j, i));
        if (dark)
            lines.push_back(i);

    }
    return lines;
}

std::vector<int> every(int step, int count)
{
    std::vector<int> lines;
    for (int i = 0; i <= count; ++i)
        lines.push_back(i * step);
    return lines;
}

// A crowded map as the screen shows it: `columns` cells of `cell_width` across the first
// row, `rows` of `cell_height` down the first column, and nothing more.
void expect_cells(const Picture& map, int columns, int rows, int cell_width, int cell_height)
{
    EXPECT_EQ(map.width, columns * cell_width + 1);
    EXPECT_EQ(map.height, rows * cell_height + 1);
    EXPECT_EQ(grid_lines(map, true, 0, cell_height), every(cell_width, columns));
    EXPECT_EQ(grid_lines(map, false, 0, cell_width), every(cell_height, rows));
}

Picture map_picture()
{
    paint_now(main_window.main_dialog);
    return capture_window(main_window.sector_map);
}

// Controls that keep their places whatever the size: the top rows and the panel.
constexpr int STAYING[] = {IDC_OPEN, IDC_PATH_LABEL, IDC_SAVE, IDC_WRITE_PROTECTED, IDC_SECTOR_NUMBER,
                           IDC_HEADER_CHECKSUM, IDC_PANEL_FILE_NAME, IDC_DATA_CHECKSUM};
constexpr int BUTTON_ROW[] = {IDC_SAVE_FILE, IDC_SAVE_PAYLOAD, IDC_SAVE_TAP, IDC_VIEW_SECTOR};

struct Places {
    std::vector<RECT> staying;
    std::vector<RECT> buttons;
    RECT list;
};

Places places(HWND dialog)
{
    Places p;
    for (int id : STAYING)
        p.staying.push_back(child_rect(dialog, control(id)));
    for (int id : BUTTON_ROW)
        p.buttons.push_back(child_rect(dialog, control(id)));
    p.list = child_rect(dialog, main_window.catalogue_list);
    return p;
}

bool same(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// From `before` to now: the panel and the top rows stayed, the list grew by `taller`
// pixels downwards only, the buttons moved down as far; the map lies below them with
// the template's margin, centred, and above the status bar with the same margin.
void expect_moved(HWND dialog, const Places& before, int taller, int margin)
{
    const Places now = places(dialog);
    for (size_t i = 0; i < now.staying.size(); ++i)
        EXPECT_TRUE(same(now.staying[i], before.staying[i])) << "control " << STAYING[i];
    EXPECT_EQ(now.list.left, before.list.left);
    EXPECT_EQ(now.list.top, before.list.top);
    EXPECT_EQ(now.list.right, before.list.right);
    EXPECT_EQ(now.list.bottom, before.list.bottom + taller);
    for (size_t i = 0; i < now.buttons.size(); ++i) {
        EXPECT_EQ(now.buttons[i].left, before.buttons[i].left);
        EXPECT_EQ(now.buttons[i].top, before.buttons[i].top + taller);
    }
    RECT client = {};
    GetClientRect(dialog, &client);
    const RECT map = child_rect(dialog, main_window.sector_map);
    const RECT bar = child_rect(dialog, main_window.status_bar);
    EXPECT_EQ(map.top - now.buttons[0].bottom, margin);
    EXPECT_EQ(bar.top - map.bottom, margin);
    EXPECT_EQ(bar.bottom, client.bottom);
    EXPECT_LE(map.left - (client.right - map.right), 0);
    EXPECT_GE(map.left - (client.right - map.right), -1) << "centred";
}

// The window grown taller, then wider, maximised and restored, with crowded.mdr's 254
// entries in the list and cells in the map.
void grow_and_read_back()
{
    HWND dialog = main_window.main_dialog;
    open_image_path(sample_path("crowded.mdr").c_str());
    const MapGeometry start = sector_map_state.geometry;
    const int cw = start.cell_width, ch = start.cell_height;
    const Places first = places(dialog);
    const int margin = child_rect(dialog, main_window.sector_map).top - first.buttons[0].bottom;
    const int rows_first = rows_per_page();
    RECT item = {};
    item.left = LVIR_BOUNDS;
    SendMessageA(main_window.catalogue_list, LVM_GETITEMRECT, 0, LPARAM(&item));
    const int row_height = item.bottom - item.top;
    ASSERT_GT(row_height, 0);
    expect_cells(map_picture(), start.map_columns, start.map_rows, cw, ch);
    std::printf("smallest: %d rows in the list, %d x %d cells of %d x %d\n", rows_first, start.map_columns,
                start.map_rows, cw, ch);

    // Taller by ten rows of the list: the list takes them all; the map is as it was.
    resize_by(dialog, 0, 10 * row_height);
    EXPECT_EQ(rows_per_page(), rows_first + 10);
    expect_moved(dialog, first, 10 * row_height, margin);
    expect_cells(map_picture(), start.map_columns, start.map_rows, cw, ch);

    // Wider by ten cells: the map takes ten more columns, so fewer rows, which the list takes.
    resize_by(dialog, 10 * cw, 0);
    const int columns = start.map_columns + 10;
    const int rows = (254 + columns - 1) / columns;
    EXPECT_EQ(sector_map_state.geometry.map_columns, columns);
    expect_cells(map_picture(), columns, rows, cw, ch);
    const int shorter_map = (start.map_rows - rows) * ch;
    expect_moved(dialog, first, 10 * row_height + shorter_map, margin);
    EXPECT_GE(rows_per_page(), rows_first + 10 + shorter_map / row_height);
    // A click on a cell of the new grid selects the sector that the new grid puts there.
    click(main_window.sector_map, columns * cw - cw / 2, ch / 2);
    pump_messages();
    EXPECT_EQ(selection.selected_sector, columns - 1);

    // Maximised: the whole work area; then back to the size it had.
    const SIZE before = window_size(dialog);
    ShowWindow(dialog, SW_MAXIMIZE);
    pump_messages();
    RECT client = {};
    GetClientRect(dialog, &client);
    EXPECT_GT(client.right, first.list.right + 10 * cw);
    const MapGeometry& big = sector_map_state.geometry;
    EXPECT_EQ(big.map_columns, (client.right - 2 * first.buttons[0].left - 1) / cw);
    expect_cells(map_picture(), big.map_columns, big.map_rows, cw, ch);
    EXPECT_GT(rows_per_page(), rows_first + 10);
    std::printf("maximised to %ld x %ld: %d rows in the list, %d x %d cells\n", client.right, client.bottom,
                rows_per_page(), big.map_columns, big.map_rows);
    ShowWindow(dialog, SW_RESTORE);
    pump_messages();
    EXPECT_EQ(window_size(dialog).cx, before.cx);
    EXPECT_EQ(window_size(dialog).cy, before.cy);
    expect_cells(map_picture(), columns, rows, cw, ch);
}

// Made smaller than at the start, the window keeps its starting size, and its layout.
void keep_the_smallest_size()
{
    HWND dialog = main_window.main_dialog;
    const SIZE smallest = window_size(dialog);
    EXPECT_EQ(smallest.cx, smallest_main_window().cx);
    EXPECT_EQ(smallest.cy, smallest_main_window().cy);
    MINMAXINFO limits = {};
    SendMessageA(dialog, WM_GETMINMAXINFO, 0, LPARAM(&limits));
    EXPECT_EQ(limits.ptMinTrackSize.x, smallest.cx);
    EXPECT_EQ(limits.ptMinTrackSize.y, smallest.cy);
    const Places first = places(dialog);
    resize_by(dialog, 100, 100);
    resize_by(dialog, -200, -200);
    EXPECT_EQ(window_size(dialog).cx, smallest.cx);
    EXPECT_EQ(window_size(dialog).cy, smallest.cy);
    const Places now = places(dialog);
    EXPECT_TRUE(same(now.list, first.list));
    EXPECT_TRUE(same(now.buttons[3], first.buttons[3]));
}

// A picture for the README, taken only when LOOPCART_SCREENSHOT_DIR names a folder: the
// window half as large again as at the start, from the screen's top left corner, with
// crowded.mdr open and one entry selected.
void take_grown_screenshot(const char* name)
{
    const char* folder = std::getenv("LOOPCART_SCREENSHOT_DIR");
    if (!folder || !*folder)
        GTEST_SKIP() << "LOOPCART_SCREENSHOT_DIR is not set";
    start_dialog_script();
    HWND dialog = recreate_main_dialog();
    // Loaded from a plain Windows folder, so the path label shows no build directory.
    CreateDirectoryA("C:\\Cartridges", nullptr);
    const std::string path = "C:\\Cartridges\\crowded.mdr";
    ASSERT_TRUE(write_file_bytes(path, read_file_bytes(sample_path("crowded.mdr"))));
    open_image_path(path.c_str());
    const SIZE smallest = window_size(dialog);
    SetWindowPos(dialog, nullptr, 0, 0, smallest.cx * 3 / 2, smallest.cy * 5 / 4, SWP_NOZORDER);
    const int row = list_row_of(main_window.catalogue_list, 40);
    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(main_window.catalogue_list, LVM_SETITEMSTATE, WPARAM(row), LPARAM(&item));
    SetFocus(main_window.catalogue_list);
    pump_messages();
    RedrawWindow(dialog, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Picture picture = capture_window(dialog, true);
    EXPECT_TRUE(save_bitmap(picture, windows_path(folder) + "\\" + name)) << folder;
    expect_script_done();
    destroy_main_dialog();
}

using WindowLayoutTest = MainDialogTest;

}  // namespace

TEST_F(WindowLayoutTest, the_list_takes_the_height_and_the_map_the_width_in_cells_of_the_same_size)
{
    grow_and_read_back();
    expect_script_done();
}

TEST_F(WindowLayoutTest, is_never_smaller_than_at_the_start)
{
    keep_the_smallest_size();
}

TEST(WindowLayoutDpi144, the_list_and_the_map_grow_at_144_dpi)
{
    start_dialog_script();
    recreate_main_dialog();
    EXPECT_EQ(sector_map_state.geometry.cell_width, 27);
    EXPECT_EQ(sector_map_state.geometry.cell_height, 19);
    keep_the_smallest_size();
    grow_and_read_back();
    expect_script_done();
    destroy_main_dialog();
}

TEST(WindowLayoutScreenshot, grown) { take_grown_screenshot("main_window_grown-96.bmp"); }

TEST(WindowLayoutScreenshotDpi144, grown) { take_grown_screenshot("main_window_grown-144.bmp"); }
