// The main window as built at start-up: dialog 1000 with every control, the
// map grown below the buttons at the screen's resolution, the list's columns,
// the label colours, the command dispatch, closing, and labels that really empty.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include "resources/resource_ids.h"
#include "tests/support/cartridge_builder.h"
#include "tests/ui/ui_test_support.h"
#include "ui/main/details_panel.h"
#include "ui/main/image_file.h"
#include "ui/main/label_text.h"
#include "ui/main/main_dialog.h"
#include "ui/main/program_state.h"
#include "ui/main/sector_map.h"
#include "ui/main/write_protect_command.h"

namespace {

struct ControlRow {
    int id;
    const char* class_name;
    const char* text;  // null: not compared (the placeholder's wording is free)
    RECT units;        // x, y, width, height in dialog units
    bool visible;
    bool enabled;
    LONG style;  // bits that must be set
};

constexpr LONG LABEL = SS_SIMPLE | SS_NOPREFIX;

const ControlRow CONTROLS[] = {
    {IDC_OPEN, "Button", "&Open...", {5, 5, 33, 14}, true, true, WS_TABSTOP | WS_GROUP},
    {IDC_PATH_LABEL, "Static", "", {42, 5, 190, 14}, true, true, SS_NOPREFIX | SS_CENTERIMAGE | SS_PATHELLIPSIS},
    {IDC_SAVE, "Button", "&Save...", {236, 5, 36, 14}, true, false, WS_TABSTOP | WS_GROUP},
    {IDC_CARTRIDGE_LABEL, "Static", nullptr, {5, 23, 196, 9}, true, true, LABEL},
    {IDC_WRITE_PROTECTED, "Button", "&Write protected", {203, 23, 69, 9}, true, true,
     BS_OWNERDRAW | WS_TABSTOP | WS_GROUP},
    {IDC_CATALOGUE_LIST, "SysListView32", "", {5, 35, 140, 136}, true, true,
     LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP | WS_GROUP},
    {IDC_SAVE_FILE, "Button", "Save &file...", {5, 176, 42, 14}, true, false, WS_TABSTOP | WS_GROUP},
    {IDC_SAVE_PAYLOAD, "Button", "Save file &payload...", {51, 176, 68, 14}, true, false, WS_TABSTOP},
    {IDC_SAVE_TAP, "Button", "Save file to &TAP...", {123, 176, 64, 14}, true, false, WS_TABSTOP},
    {IDC_VIEW_SECTOR, "Button", "&View sector", {220, 176, 52, 14}, true, false, WS_TABSTOP | WS_GROUP},
    {IDC_WRONG_HEADER_FLAG, "Static", "Wrong header flag", {152, 35, 61, 9}, false, true, LABEL},
    {IDC_NUMBER_REPEATED, "Static", "Sector number repeated", {152, 35, 80, 9}, false, true, LABEL},
    {IDC_SECTOR_NUMBER, "Static", "", {152, 46, 66, 9}, true, true, LABEL},
    {IDC_CARTRIDGE_NAME_CAPTION, "Static", "Cartridge name:", {152, 57, 49, 9}, false, true, LABEL},
    {IDC_PANEL_CARTRIDGE_NAME, "Edit", "", {204, 57, 68, 9}, true, true, ES_READONLY | ES_AUTOHSCROLL},
    {IDC_HEADER_CHECKSUM, "Static", "", {152, 68, 78, 9}, true, true, LABEL},
    {IDC_WRONG_RECORD_FLAG, "Static", "Wrong record flag", {152, 82, 59, 9}, false, true, LABEL},
    {IDC_FILE_NAME_CAPTION, "Static", "File name:", {152, 93, 32, 9}, false, true, LABEL},
    {IDC_PANEL_FILE_NAME, "Edit", "", {187, 93, 85, 9}, true, true, ES_READONLY | ES_AUTOHSCROLL},
    {IDC_TYPE, "Static", "", {152, 104, 49, 9}, true, true, LABEL},
    {IDC_RECORD_NUMBER, "Static", "", {152, 115, 69, 9}, true, true, LABEL},
    {IDC_DATA_LENGTH, "Static", "", {152, 126, 64, 9}, true, true, LABEL},
    {IDC_END_OF_FILE, "Static", "End of file", {152, 137, 34, 9}, false, true, LABEL},
    {IDC_RECORD_CHECKSUM, "Static", "", {152, 148, 77, 9}, true, true, LABEL},
    {IDC_DATA_CHECKSUM, "Static", "", {152, 162, 120, 9}, true, true, LABEL},
};

std::string class_of(HWND window)
{
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

bool same_rect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string describe(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// The layout the template gives before the map is added.
struct TemplateLayout {
    int width;          // W: client width
    int height;         // H: client height
    int left_margin;    // L: left edge of "Save file..."
    int button_bottom;  // B: bottom edge of "Save file..."
};

TemplateLayout template_layout(HWND dialog)
{
    RECT client = dialog_units_to_pixels(dialog, {0, 0, 277, 195});
    RECT button = dialog_units_to_pixels(dialog, {5, 176, 42, 14});
    return {client.right, client.bottom, button.left, button.bottom};
}

int expected_cell(int dpi, int cells_at_120)
{
    return (cells_at_120 * dpi + dpi / 2) / 120;
}

// The map sits centred below the buttons, as high as its grid, and the dialog
// grew by the map plus the template's margin below the button row, and the status bar.
void expect_map_below_buttons(HWND dialog)
{
    HDC screen = GetDC(nullptr);
    int dpi_x = GetDeviceCaps(screen, LOGPIXELSX);
    int dpi_y = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(main_window.screen_dpi_x, dpi_x);
    EXPECT_EQ(main_window.screen_dpi_y, dpi_y);
    const MapGeometry& g = sector_map_state.geometry;
    EXPECT_EQ(g.cell_width, expected_cell(dpi_x, 22));
    EXPECT_EQ(g.cell_height, expected_cell(dpi_y, 16));

    TemplateLayout t = template_layout(dialog);
    EXPECT_EQ(g.map_columns, (t.width - 2 * t.left_margin - 1) / g.cell_width);
    EXPECT_GE(g.map_columns * g.map_rows, CARTRIDGE_MAX_SECTORS);
    EXPECT_EQ(g.map_width, g.map_columns * g.cell_width);
    EXPECT_EQ(g.map_height, g.map_rows * g.cell_height);

    HWND map = main_window.sector_map;
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(class_of(map), "S");
    EXPECT_EQ(GetParent(map), dialog);
    EXPECT_TRUE(IsWindowVisible(map));
    const int x = (t.width - g.map_width - 1) / 2;
    RECT expected = {x, t.height, x + g.map_width + 1, t.height + g.map_height + 1};
    RECT actual = child_rect(dialog, map);
    EXPECT_TRUE(same_rect(actual, expected)) << describe(actual) << " instead of " << describe(expected);

    RECT client = {};
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, t.width);
    // Then the status bar along the foot, which the window grew by as well.
    HWND bar = main_window.status_bar;
    ASSERT_NE(bar, nullptr);
    RECT status = child_rect(dialog, bar);
    EXPECT_EQ(status.top, t.height + (t.height - t.button_bottom) + g.map_height + 1);
    EXPECT_EQ(client.bottom, status.bottom);
}

}  // namespace

using MainWindowTest = MainDialogTest;

TEST_F(MainWindowTest, dialog_has_every_control_of_the_template)
{
    for (const ControlRow& row : CONTROLS) {
        SCOPED_TRACE("control " + std::to_string(row.id));
        HWND c = control(row.id);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(class_of(c), row.class_name);
        if (row.text) {
            EXPECT_EQ(window_text(c), row.text);
        }
        EXPECT_EQ(is_visible(c), row.visible);
        EXPECT_EQ(IsWindowEnabled(c) != 0, row.enabled);
        LONG style = LONG(GetWindowLongPtrA(c, GWL_STYLE));
        EXPECT_EQ(style & row.style, row.style);
        if (std::strcmp(row.class_name, "Static") == 0) {
            EXPECT_EQ(style & SS_TYPEMASK, row.style & SS_TYPEMASK);  // SS_LEFT is 0, SS_SIMPLE holds SS_RIGHT's bit
        }
        RECT expected = dialog_units_to_pixels(dialog, row.units);
        RECT actual = child_rect(dialog, c);
        EXPECT_TRUE(same_rect(actual, expected)) << describe(actual) << " instead of " << describe(expected);
    }
    // The list view turns its WS_BORDER into a client edge when it is created.
    HWND list = control(IDC_CATALOGUE_LIST);
    EXPECT_TRUE((GetWindowLongPtrA(list, GWL_STYLE) & WS_BORDER) ||
                (GetWindowLongPtrA(list, GWL_EXSTYLE) & WS_EX_CLIENTEDGE));
    // The two borderless read-only edits take no tab stop.
    for (int id : {IDC_PANEL_CARTRIDGE_NAME, IDC_PANEL_FILE_NAME}) {
        LONG style = LONG(GetWindowLongPtrA(control(id), GWL_STYLE));
        EXPECT_EQ(style & (WS_BORDER | WS_TABSTOP), 0) << id;
    }
    EXPECT_FALSE(window_text(control(IDC_CARTRIDGE_LABEL)).empty()) << "the placeholder shows until a load";
}

// A sizing border and a maximise box: the list and the map grow with the window.
TEST_F(MainWindowTest, dialog_is_a_sizable_window_that_accepts_files)
{
    EXPECT_EQ(window_text(dialog), "Loopcart");
    LONG style = LONG(GetWindowLongPtrA(dialog, GWL_STYLE));
    LONG ex_style = LONG(GetWindowLongPtrA(dialog, GWL_EXSTYLE));
    EXPECT_TRUE(style & WS_VISIBLE);
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX), WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MAXIMIZEBOX), WS_THICKFRAME | WS_MAXIMIZEBOX);
    EXPECT_TRUE(ex_style & WS_EX_ACCEPTFILES);
    EXPECT_EQ(GetParent(dialog), nullptr);
}

TEST_F(MainWindowTest, two_separator_lines_cross_the_panel)
{
    int separators = 0;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (class_of(c) != "Static" || (GetWindowLongPtrA(c, GWL_STYLE) & SS_TYPEMASK) != SS_ETCHEDHORZ)
            continue;
        RECT r = child_rect(dialog, c);
        RECT first = dialog_units_to_pixels(dialog, {152, 79, 120, 1});
        RECT second = dialog_units_to_pixels(dialog, {152, 159, 120, 1});
        EXPECT_TRUE(r.top == first.top || r.top == second.top) << describe(r);
        EXPECT_EQ(r.left, first.left);
        ++separators;
    }
    EXPECT_EQ(separators, 2);
}

TEST_F(MainWindowTest, map_is_grown_below_the_buttons)
{
    expect_map_below_buttons(dialog);
    // At the 96 dots per inch of this run: 18 x 13 pixel cells.
    const char* dpi = std::getenv("LOOPCART_DPI");
    if (dpi && std::strcmp(dpi, "96") == 0) {
        EXPECT_EQ(sector_map_state.geometry.cell_width, 18);
        EXPECT_EQ(sector_map_state.geometry.cell_height, 13);
    }
}

TEST(MainWindowDpi144, map_is_grown_below_the_buttons_at_144_dpi)
{
    start_dialog_script();
    HWND dialog = recreate_main_dialog();
    ASSERT_NE(dialog, nullptr);
    expect_map_below_buttons(dialog);
    EXPECT_EQ(sector_map_state.geometry.cell_width, 27);
    EXPECT_EQ(sector_map_state.geometry.cell_height, 19);
    expect_script_done();
    destroy_main_dialog();
}

TEST_F(MainWindowTest, list_has_four_columns_measured_in_the_dialog_font)
{
    HWND list = main_window.catalogue_list;
    struct Column {
        const char* heading;
        int format;
        const char* measure;  // null: the rest of the width
    };
    const Column columns[] = {
        {"E", LVCFMT_RIGHT, "00E"}, {"T", LVCFMT_RIGHT, "00T"}, {"Name", LVCFMT_LEFT, nullptr},
        {"Size", LVCFMT_RIGHT, "00000000"}};
    HDC dc = GetDC(dialog);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)));
    auto ext = [dc](const char* text) {
        SIZE size = {};
        GetTextExtentPoint32A(dc, text, int(std::strlen(text)), &size);
        return int(size.cx);
    };
    RECT client = {};
    GetClientRect(list, &client);
    const int name_width = client.right - GetSystemMetrics(SM_CXVSCROLL) - ext("00E") - ext("00T") - ext("00000000");
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(columns[i].heading);
        char heading[32] = {};
        LVCOLUMNA column = {};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
        column.pszText = heading;
        column.cchTextMax = sizeof heading;
        ASSERT_TRUE(SendMessageA(list, LVM_GETCOLUMNA, WPARAM(i), LPARAM(&column)));
        EXPECT_STREQ(heading, columns[i].heading);
        EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, columns[i].format);
        EXPECT_EQ(column.cx, columns[i].measure ? ext(columns[i].measure) : name_width);
    }
    LVCOLUMNA fifth = {};
    fifth.mask = LVCF_FMT;
    EXPECT_FALSE(SendMessageA(list, LVM_GETCOLUMNA, 4, LPARAM(&fifth)));
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    EXPECT_EQ(SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
}

// The question about unsaved changes has tests of its own.
TEST_F(MainWindowTest, closing_an_unmodified_image_posts_quit_with_code_0_and_asks_nothing)
{
    ASSERT_FALSE(image_modified);
    SendMessageA(dialog, WM_CLOSE, 0, 0);
    MSG message = {};
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 0u);
    EXPECT_TRUE(IsWindow(dialog)) << "the loop ends the program; the dialog is not destroyed first";
    EXPECT_TRUE(seen_dialogs().empty());
}

// ---------------------------------------------------------------------------
// Label colours

// The rule itself is a plain function with its own table; here the handler is shown to
// apply each of its answers to the label's device context.
namespace {

enum Colouring { DEFAULT_COLOURS, RED };

struct ColourCase {
    const char* name;
    int id;
    void (*arrange)();
    Colouring expected;
};

void nothing() {}
void data_checksum_bad() { panel_flags.data_checksum_bad = true; }

const ColourCase COLOUR_CASES[] = {
    {"data checksum red when bad", IDC_DATA_CHECKSUM, data_checksum_bad, RED},
    {"data checksum default when good", IDC_DATA_CHECKSUM, nothing, DEFAULT_COLOURS},
};

}  // namespace

TEST_F(MainWindowTest, ctlcolorstatic_applies_red_or_default)
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF marker = RGB(1, 2, 3);  // what no answer writes
    for (const ColourCase& c : COLOUR_CASES) {
        SCOPED_TRACE(c.name);
        panel_flags = {};
        c.arrange();
        HDC dc = CreateCompatibleDC(nullptr);
        SetTextColor(dc, marker);
        SetBkColor(dc, marker);
        LRESULT brush = SendMessageA(dialog, WM_CTLCOLORSTATIC, WPARAM(dc), LPARAM(control(c.id)));
        switch (c.expected) {
        case DEFAULT_COLOURS:
            // Left to the dialog manager, which gives the system's colours.
            EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_WINDOWTEXT));
            break;
        case RED:
            EXPECT_EQ(brush, LRESULT(GetSysColorBrush(COLOR_BTNFACE)));
            EXPECT_EQ(GetTextColor(dc), RGB(255, 0, 0));
            EXPECT_EQ(GetBkColor(dc), face);
            break;
        }
        DeleteDC(dc);
    }
}

// ---------------------------------------------------------------------------
// Commands

TEST_F(MainWindowTest, commands_act_only_with_notification_code_0)
{
    HWND label = control(IDC_WRITE_PROTECTED);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_WRITE_PROTECTED, STN_DBLCLK), LPARAM(label));
    EXPECT_EQ(write_protect(cartridge_image), 0);
    EXPECT_FALSE(image_modified);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_WRITE_PROTECTED, STN_CLICKED), LPARAM(label));
    EXPECT_EQ(write_protect(cartridge_image), 1);
    EXPECT_TRUE(image_modified);
    // Notifications of the buttons other than clicks open nothing.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_OPEN, BN_SETFOCUS), LPARAM(control(IDC_OPEN)));
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_SAVE, BN_SETFOCUS), LPARAM(control(IDC_SAVE)));
    pump_messages();
    EXPECT_TRUE(seen_dialogs().empty());
}

TEST_F(MainWindowTest, a_double_click_on_write_protected_toggles_it_once)
{
    HWND label = control(IDC_WRITE_PROTECTED);
    double_click(label, 5, 5);
    pump_messages();
    EXPECT_EQ(write_protect(cartridge_image), 1);
    double_click(label, 5, 5);
    pump_messages();
    EXPECT_EQ(write_protect(cartridge_image), 0);
}

TEST_F(MainWindowTest, a_click_on_open_asks_for_a_file)
{
    cancel_file_dialog();
    click(control(IDC_OPEN), 5, 5);
    pump_messages();
    ASSERT_EQ(seen_dialogs().size(), 1u);
    EXPECT_EQ(seen_dialogs()[0].kind, DIALOG_FILE);
    EXPECT_EQ(seen_dialogs()[0].owner, dialog);
}

TEST_F(MainWindowTest, notifications_of_the_list_reach_the_catalogue_list)
{
    // Two one-record files: "B" on sector 0, "A" on sector 1.
    format_cartridge(cartridge_image, 4, "NOTIFY");
    write_record(cartridge_image, 0, "B", RECORD_FLAG_FILE | RECORD_FLAG_EOF, 0, 20);
    write_record(cartridge_image, 1, "A", RECORD_FLAG_FILE | RECORD_FLAG_EOF, 0, 10);
    std::string path = test_folder() + "\\two.mdr";
    ASSERT_TRUE(write_file_bytes(path, mdr_bytes(cartridge_image)));
    open_image_path(path.c_str());
    HWND list = main_window.catalogue_list;
    ASSERT_EQ(list_rows(list).size(), 2u);
    EXPECT_EQ(list_rows(list)[0][2], "B         ");

    // A click on the "Name" heading, as the header control reports it.
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    RECT name = {};
    SendMessageA(header, HDM_GETITEMRECT, 2, LPARAM(&name));
    click(header, (name.left + name.right) / 2, (name.top + name.bottom) / 2);
    pump_messages();
    EXPECT_EQ(list_rows(list)[0][2], "A         ");

    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, 0, LPARAM(&item));
    EXPECT_EQ(selection.selected_file, 1);
    EXPECT_EQ(selection.selected_sector, 1);
}

// ---------------------------------------------------------------------------
// Labels that are emptied

TEST_F(MainWindowTest, an_emptied_label_disappears_from_the_screen)
{
    for (int id : {IDC_CARTRIDGE_LABEL, IDC_SECTOR_NUMBER, IDC_DATA_CHECKSUM, IDC_PATH_LABEL}) {
        SCOPED_TRACE(id);
        HWND label = control(id);
        set_label_text(label, "MMMMMMMM");
        paint_now(dialog);
        const RECT area = child_rect(dialog, label);
        ASSERT_GT(count_pixels(capture_window(dialog), area, is_dark), 0) << "the text is drawn";

        set_label_text(label, "");
        paint_now(dialog);
        EXPECT_EQ(window_text(label), "");
        EXPECT_EQ(count_pixels(capture_window(dialog), area, is_dark), 0) << "no trace of the text is left";
    }
}

// What the helper is for: without it Wine leaves an emptied SS_SIMPLE label's
// text on the screen. Should Wine change, this says the helper could go.
TEST_F(MainWindowTest, wine_leaves_an_emptied_simple_label_on_the_screen)
{
    HWND label = control(IDC_SECTOR_NUMBER);
    SetWindowTextA(label, "MMMMMMMM");
    paint_now(dialog);
    const RECT area = child_rect(dialog, label);
    SetWindowTextA(label, "");
    paint_now(dialog);
    EXPECT_GT(count_pixels(capture_window(dialog), area, is_dark), 0);
}
