// The Data window opened through "View sector" on a sample's sector: its controls and the
// widening, the font, the views and "Hide checksum byte", the red checksum status line,
// "Save data...", OK's write-back and rebuild, Cancel, and a missing cse.fon.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "resources/resource_ids.h"
#include "tests/ui/data_window_driver.h"
#include "tests/ui/modal_steps.h"
#include "tests/ui/ui_test_support.h"
#include "ui/editor/data_window.h"
#include "ui/editor/hex_grid.h"
#include "ui/main/image_file.h"
#include "ui/main/program_state.h"
#include "ui/main/sector_map.h"

// ---------------------------------------------------------------------------
// Driving the modal Data window (also used by hex_grid_test.cpp)

namespace {

std::function<void(HWND)> pending_actions;
int pending_ending = IDCANCEL;
bool data_window_appeared = false;
UINT_PTR driver_timer = 0;

// The Data window is found by what the user sees: a dialog captioned "... - Data window" owned
// by the main dialog.
HWND find_data_window()
{
    for (HWND window : dialogs_named("Data window"))
        if (GetWindow(window, GW_OWNER) == main_window.main_dialog)
            return window;
    return nullptr;
}

// A thread timer fires inside whichever modal loop runs, once it is idle: here the Data
// window's own loop, after its initialisation.
void CALLBACK drive_data_window(HWND, UINT, UINT_PTR, DWORD)
{
    HWND window = find_data_window();
    if (!window)
        return;
    KillTimer(nullptr, driver_timer);
    driver_timer = 0;
    data_window_appeared = true;
    if (pending_actions)
        pending_actions(window);
    HWND button = GetDlgItem(window, pending_ending);
    if (!IsWindowEnabled(button)) {
        ADD_FAILURE() << "the button to end the Data window with is disabled; ending with Cancel";
        button = GetDlgItem(window, IDCANCEL);
    }
    SendMessageA(button, BM_CLICK, 0, 0);
}

}  // namespace

bool run_data_window(const std::function<void(HWND)>& actions, int ending, DataWindowStart start)
{
    HWND button = main_window.view_sector_button;
    EXPECT_TRUE(IsWindowEnabled(button)) << "\"View sector\" is disabled";
    return run_data_window_from(
        [=] {
            if (start == START_BY_CLICK)
                SendMessageA(button, BM_CLICK, 0, 0);
            else
                SendMessageA(main_window.main_dialog, WM_COMMAND, IDC_VIEW_SECTOR, LPARAM(button));
        },
        actions, ending);
}

bool run_data_window_from(const std::function<void()>& start, const std::function<void(HWND)>& actions, int ending)
{
    pending_actions = actions;
    pending_ending = ending;
    data_window_appeared = false;
    driver_timer = SetTimer(nullptr, 0, 10, drive_data_window);
    start();
    if (driver_timer)
        KillTimer(nullptr, driver_timer);
    driver_timer = 0;
    pending_actions = nullptr;
    pump_messages();
    return data_window_appeared;
}

int sector_viewed_after_key(WORD key, const std::vector<WORD>& held)
{
    int viewed = -1;
    run_data_window_from(
        [&] {
            send_key(key, held);
            pump_messages();
        },
        [&](HWND) {
            viewed = selection.selected_sector;
            EXPECT_EQ(std::memcmp(edit_copy, sector_at(cartridge_image, viewed), SECTOR_SIZE), 0)
                << "the Data window holds a copy of sector " << viewed;
        },
        IDCANCEL);
    return viewed;
}

void open_sample_sector(const char* sample, int sector)
{
    std::string path = sample_path(sample);
    open_image_path(path.c_str());
    pump_messages();
    ASSERT_GT(cartridge_image.sector_count, sector) << path;
    const MapGeometry& g = sector_map_state.geometry;
    CellOrigin cell = cell_origin(g, sector);
    click(main_window.sector_map, cell.x + g.cell_width / 2, cell.y + g.cell_height / 2);
    pump_messages();
    paint_now(main_window.sector_map);
    ASSERT_EQ(selection.selected_sector, sector);
    ASSERT_TRUE(IsWindowEnabled(main_window.view_sector_button));
}

namespace {

constexpr int HEALTHY_SECTOR = 4;  // healthy.mdr: record 0 of the BASIC program "demo", all sums right

int sum_mod_255_of(const uint8_t* bytes, int count)
{
    int sum = 0;
    for (int i = 0; i < count; ++i)
        sum = (sum + bytes[i]) % 255;
    return sum;
}

std::string expected_status(int sum)
{
    char text[32];
    std::snprintf(text, sizeof text, "Checksum should be 0x%02X (%d)", sum, sum);
    return text;
}

void press_key(HWND list, int key)
{
    SendMessageA(list, WM_KEYDOWN, WPARAM(key), 1);
}

void type_text(HWND list, const char* text)
{
    for (const char* c = text; *c; ++c)
        SendMessageA(list, WM_CHAR, WPARAM(static_cast<unsigned char>(*c)), 1);
}

// A click on a control as the user makes it: the button sends its notification itself.
void click_control(HWND dialog, int id)
{
    SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

// The row shows whole in the list box.
bool row_in_view(HWND list, int row)
{
    RECT client = {};
    GetClientRect(list, &client);
    int top = int(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
    return row >= top && row < top + client.bottom / hex_grid.row_height;
}

bool status_shown(HWND dialog)
{
    return IsWindowVisible(GetDlgItem(dialog, IDC_CHECKSUM_STATUS)) != FALSE;
}

std::string status_text(HWND dialog)
{
    return window_text(GetDlgItem(dialog, IDC_CHECKSUM_STATUS));
}

class DataWindowTest : public MainDialogTest {
protected:
    void SetUp() override
    {
        MainDialogTest::SetUp();
        if (HasFatalFailure())
            return;
        open_sample_sector("healthy.mdr", HEALTHY_SECTOR);
        if (HasFatalFailure())
            return;
        std::memcpy(original, sector_at(cartridge_image, HEALTHY_SECTOR), SECTOR_SIZE);
    }
    uint8_t original[SECTOR_SIZE];
};

// ---------------------------------------------------------------------------
// The window as it opens

struct ControlRow {
    int id;
    const char* class_name;
    const char* text;
    RECT units;  // x, y, width, height in dialog units
    bool enabled;
    bool widened;   // the widening makes it wider
    bool moved;     // the widening moves it right
    LONG style;     // bits that must be set
};

const ControlRow DATA_WINDOW_CONTROLS[] = {
    {-1, "Static", "Show:", {5, 5, 21, 9}, true, false, false, SS_SIMPLE | SS_NOPREFIX},
    // Auto radio buttons keep WS_TABSTOP only on the checked one of their group.
    {IDC_VIEW_SECTOR_HEADER, "Button", "Sector header", {29, 5, 59, 9}, true, false, false,
     BS_AUTORADIOBUTTON | WS_GROUP},
    {IDC_VIEW_RECORD_HEADER, "Button", "Record header", {92, 5, 62, 8}, true, false, false, BS_AUTORADIOBUTTON},
    {IDC_VIEW_DATA, "Button", "Data", {158, 5, 31, 8}, true, false, false, BS_AUTORADIOBUTTON | WS_TABSTOP},
    {IDC_HIDE_CHECKSUM, "Button", "Hide checksum byte", {228, 5, 77, 9}, true, false, true,
     BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP},
    // WS_BORDER shows as a sunken edge, WS_VSCROLL only while the scroll bar is needed.
    {IDC_HEX_GRID, "ListBox", "", {5, 18, 300, 260}, true, true, false,
     LBS_OWNERDRAWFIXED | LBS_NODATA | LBS_NOSEL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY | WS_GROUP | WS_TABSTOP},
    {IDC_READ_ONLY_HINT, "Static", "Read only: clear \"Hide checksum byte\" to edit", {5, 282, 300, 9}, true, false,
     false, SS_SIMPLE | SS_NOPREFIX},
    {IDC_CHECKSUM_STATUS, "Static", nullptr, {60, 296, 157, 9}, true, false, false, SS_SIMPLE | SS_NOPREFIX},
    {IDC_SAVE_DATA, "Button", "Save data...", {5, 294, 51, 14}, true, false, false, WS_GROUP | WS_TABSTOP},
    {IDOK, "Button", "OK", {221, 294, 40, 14}, false, false, true, WS_GROUP | WS_TABSTOP},
    {IDCANCEL, "Button", "Cancel", {265, 294, 40, 14}, true, false, true, WS_TABSTOP},
};

bool has_class(HWND window, const char* name)
{
    char class_name[64] = {};
    GetClassNameA(window, class_name, sizeof class_name);
    return lstrcmpiA(class_name, name) == 0;
}

TEST_F(DataWindowTest, opens_with_every_control_of_the_template_widened_for_the_grid)
{
    bool ran = run_data_window([&](HWND window) {
        // The title names the sector, as the map's tip does.
        const uint8_t* sector = sector_at(cartridge_image, HEALTHY_SECTOR);
        EXPECT_EQ(window_text(window), "Sector " + std::to_string(HEALTHY_SECTOR) + " (number " +
                                           std::to_string(sector[SECTOR_NUMBER]) + ") - Data window");
        LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
        EXPECT_TRUE(style & WS_CAPTION);
        EXPECT_FALSE(style & WS_SYSMENU) << "no system menu, hence no close box";
        EXPECT_FALSE(IsWindowEnabled(main_window.main_dialog)) << "modal: the main dialog is disabled";

        // The widening: 75 cells of the font and a scroll bar, less the template's client width.
        RECT grid_units = {5, 18, 5 + 300, 18 + 260};
        MapDialogRect(window, &grid_units);
        // The list box's edges are measured: the dialog manager turns WS_BORDER into a
        // sunken edge, and the scroll bar comes and goes with the rows.
        HWND grid = GetDlgItem(window, IDC_HEX_GRID);
        RECT grid_window = {};
        RECT grid_client = {};
        GetWindowRect(grid, &grid_window);
        GetClientRect(grid, &grid_client);
        SCROLLBARINFO bar = {};
        bar.cbSize = sizeof bar;
        GetScrollBarInfo(grid, OBJID_VSCROLL, &bar);
        int bar_width = (bar.rgstate[0] & STATE_SYSTEM_INVISIBLE) ? 0 : GetSystemMetrics(SM_CXVSCROLL);
        int edges = (grid_window.right - grid_window.left) - grid_client.right - bar_width;
        int template_client_width = (grid_units.right - grid_units.left) - edges;
        int needed = 75 * hex_grid.char_width + GetSystemMetrics(SM_CXVSCROLL);
        int extra = needed - template_client_width;
        ASSERT_GT(extra, 0) << "the template's list box is narrower than a row at every resolution served";

        RECT client_template = {0, 0, 310, 313};
        MapDialogRect(window, &client_template);
        RECT client = {};
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, client_template.right + extra);
        EXPECT_EQ(client.bottom, client_template.bottom) << "the height is kept";

        // Controls in template order (the tab order).
        HWND child = GetWindow(window, GW_CHILD);
        for (const ControlRow& row : DATA_WINDOW_CONTROLS) {
            SCOPED_TRACE(row.id);
            ASSERT_NE(child, nullptr);
            EXPECT_EQ(GetDlgCtrlID(child) & 0xFFFF, row.id & 0xFFFF);
            EXPECT_TRUE(has_class(child, row.class_name));
            if (row.text) {
                EXPECT_EQ(window_text(child), row.text);
            }
            EXPECT_EQ(IsWindowEnabled(child) != FALSE, row.enabled);
            LONG_PTR child_style = GetWindowLongPtrA(child, GWL_STYLE);
            EXPECT_EQ(child_style & row.style, row.style);
            EXPECT_TRUE(child_style & WS_CHILD);
            if (has_class(child, "Button")) {
                EXPECT_NE(child_style & 0x0F, BS_DEFPUSHBUTTON) << "no default push button";
            }
            RECT units = dialog_units_to_pixels(window, row.units);
            if (row.moved)
                OffsetRect(&units, extra, 0);
            if (row.widened)
                units.right += extra;
            RECT actual = child_rect(window, child);
            EXPECT_EQ(actual.left, units.left);
            EXPECT_EQ(actual.top, units.top);
            EXPECT_EQ(actual.right, units.right);
            EXPECT_EQ(actual.bottom, units.bottom);
            child = GetWindow(child, GW_HWNDNEXT);
        }
        EXPECT_EQ(child, nullptr) << "no other control";

        // The initial state: data view, checksum byte hidden, read-only, row 0 current.
        EXPECT_EQ(IsDlgButtonChecked(window, IDC_VIEW_DATA), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(window, IDC_VIEW_SECTOR_HEADER), BST_UNCHECKED);
        EXPECT_EQ(IsDlgButtonChecked(window, IDC_VIEW_RECORD_HEADER), BST_UNCHECKED);
        EXPECT_EQ(IsDlgButtonChecked(window, IDC_HIDE_CHECKSUM), BST_CHECKED);
        EXPECT_EQ(hex_grid.view_start, DATA);
        EXPECT_EQ(hex_grid.view_length, SECTOR_DATA_SIZE);
        EXPECT_EQ(hex_grid.cursor_index, 0);
        EXPECT_EQ(hex_grid.edit_mode, GRID_MODE_READ_ONLY);
        HWND list = GetDlgItem(window, IDC_HEX_GRID);
        EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 32);
        EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0);
        RECT list_client = {};
        GetClientRect(list, &list_client);
        EXPECT_EQ(hex_grid.rows_per_page, list_client.bottom / hex_grid.row_height);
        EXPECT_FALSE(status_shown(window)) << "all three sums of the sector are right";
        EXPECT_EQ(std::memcmp(edit_copy, original, SECTOR_SIZE), 0) << "the EditCopy is the sector";
    }, IDCANCEL);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(IsWindowEnabled(main_window.main_dialog));
}

// The face must really be chosen: on a failed match CreateFontA silently substitutes
// another fixed-pitch font, whose metrics would still look plausible.
void expect_grid_font(int height, int width)
{
    bool ran = run_data_window([&](HWND window) {
        HWND list = GetDlgItem(window, IDC_HEX_GRID);
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(list, WM_GETFONT, 0, 0)), spectrum_font);
        HDC dc = GetDC(list);
        HGDIOBJ old = SelectObject(dc, spectrum_font);
        char face[LF_FACESIZE] = {};
        GetTextFaceA(dc, LF_FACESIZE, face);
        TEXTMETRICA tm = {};
        GetTextMetricsA(dc, &tm);
        SIZE extent = {};
        GetTextExtentPoint32A(dc, "0000 | 00", 9, &extent);
        SelectObject(dc, old);
        ReleaseDC(list, dc);
        EXPECT_STREQ(face, "Vavuved Ivizuz");
        EXPECT_EQ(tm.tmHeight, height);
        EXPECT_EQ(tm.tmAveCharWidth, width);
        EXPECT_EQ(extent.cx, 9 * width) << "fixed pitch";
        EXPECT_EQ(hex_grid.char_width, width);
        EXPECT_EQ(hex_grid.row_height, height);
        EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0), height) << "WM_MEASUREITEM answers row_height";
    }, IDCANCEL);
    EXPECT_TRUE(ran);
}

// The font is requested (13 * dpi + dpi / 2) / 96 pixels high: 13 at 96 dpi, 20 at 144.
TEST_F(DataWindowTest, grid_font_is_the_face_of_cse_fon_13_pixels_high_at_96_dpi)
{
    ASSERT_EQ(main_window.screen_dpi_y, 96) << "this entry runs at 96 dpi";
    spectrum_font = nullptr;  // measured afresh at this resolution
    expect_grid_font(13, 8);
}

class DataWindowDpi144Test : public DataWindowTest {};

TEST_F(DataWindowDpi144Test, grid_font_is_20_pixels_high_and_the_window_widens)
{
    ASSERT_EQ(main_window.screen_dpi_y, 144) << "this entry runs at 144 dpi";
    spectrum_font = nullptr;
    expect_grid_font(20, 16);
    bool ran = run_data_window([&](HWND window) {
        HWND list = GetDlgItem(window, IDC_HEX_GRID);
        RECT client = {};
        GetClientRect(list, &client);
        // 32 rows fit with the scroll bar shown: the row needs 74 cells and 2 pixels.
        EXPECT_GE(client.right, 74 * 16 + 2);
    }, IDCANCEL);
    EXPECT_TRUE(ran);
}

// ---------------------------------------------------------------------------
// The font file

// Keeps cse.fon away from beside the executable for the length of a test, and puts it
// back however the test ends.
class FontAway {
public:
    FontAway()
    {
        char path[MAX_PATH];
        DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
        std::string exe(path, length);
        font = exe.substr(0, exe.find_last_of("\\/") + 1) + "cse.fon";
        away = font + ".away";
        moved = MoveFileExA(font.c_str(), away.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    }
    void put_back()
    {
        if (moved)
            MoveFileExA(away.c_str(), font.c_str(), MOVEFILE_REPLACE_EXISTING);
        moved = false;
    }
    ~FontAway() { put_back(); }
    std::string font;
    std::string away;
    bool moved = false;
};

TEST_F(DataWindowTest, missing_font_shows_its_message_and_a_later_view_sector_works)
{
    spectrum_font = nullptr;
    FontAway font_away;
    ASSERT_TRUE(font_away.moved) << font_away.font;
    answer_message_box(IDOK);
    EXPECT_FALSE(run_data_window(nullptr, IDCANCEL));
    ASSERT_EQ(seen_dialogs().size(), 1u);
    EXPECT_EQ(seen_dialogs()[0].text, "Unable to load font cse.fon!");
    EXPECT_EQ(seen_dialogs()[0].caption, "Error") << "no caption of its own";
    EXPECT_EQ(seen_dialogs()[0].icon, UINT(MB_ICONERROR));
    EXPECT_EQ(seen_dialogs()[0].owner, main_window.main_dialog);
    EXPECT_EQ(spectrum_font, nullptr);
    EXPECT_EQ(selection.selected_sector, HEALTHY_SECTOR);
    EXPECT_FALSE(image_modified);

    font_away.put_back();
    EXPECT_TRUE(run_data_window(nullptr, IDCANCEL));
    EXPECT_NE(spectrum_font, nullptr);
}

// The font beside the executable is found whatever the current folder is; a bare name
// would be looked up only in the current folder and the system fonts folder, and a stray
// cse.fon there (here one that is no font at all) would be taken instead.
TEST_F(DataWindowTest, font_is_found_beside_the_program_from_another_current_folder)
{
    spectrum_font = nullptr;
    char previous[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, previous);
    std::string elsewhere = test_folder();
    ASSERT_TRUE(write_file_bytes(elsewhere + "\\cse.fon", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}));
    ASSERT_TRUE(SetCurrentDirectoryA(elsewhere.c_str()));
    bool ran = run_data_window([](HWND window) {
        HWND list = GetDlgItem(window, IDC_HEX_GRID);
        HDC dc = GetDC(list);
        HGDIOBJ old = SelectObject(dc, spectrum_font);
        char face[LF_FACESIZE] = {};
        GetTextFaceA(dc, LF_FACESIZE, face);
        SelectObject(dc, old);
        ReleaseDC(list, dc);
        EXPECT_STREQ(face, "Vavuved Ivizuz");
    }, IDCANCEL);
    SetCurrentDirectoryA(previous);
    EXPECT_TRUE(ran);
}

// ---------------------------------------------------------------------------
// Views and "Hide checksum byte"

struct ViewRow {
    int radio;
    int view_start;
    int length_hidden;  // box ticked
    int rows_shown;     // rows with the box clear
};

const ViewRow VIEWS[] = {
    {IDC_VIEW_SECTOR_HEADER, 0, 14, 1},
    {IDC_VIEW_RECORD_HEADER, 15, 14, 1},
    {IDC_VIEW_DATA, 30, 512, 33},
};

TEST_F(DataWindowTest, each_view_shows_its_run_with_or_without_the_checksum_byte)
{
    bool ran = run_data_window([&](HWND window) {
        HWND list = GetDlgItem(window, IDC_HEX_GRID);
        for (const ViewRow& view : VIEWS) {
            SCOPED_TRACE(view.radio);
            // Box ticked: read-only, checksum byte hidden.
            press_key(list, VK_END);
            click_control(window, view.radio);
            EXPECT_EQ(IsDlgButtonChecked(window, view.radio), BST_CHECKED);
            EXPECT_EQ(hex_grid.view_start, view.view_start);
            EXPECT_EQ(hex_grid.view_length, view.length_hidden);
            EXPECT_EQ(hex_grid.cursor_index, 0) << "a view choice moves the cursor to its first byte";
            EXPECT_EQ(hex_grid.edit_mode, GRID_MODE_READ_ONLY);
            EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), (view.length_hidden + 15) / 16);

            // Box clear: one byte more, editable.
            click_control(window, IDC_HIDE_CHECKSUM);
            EXPECT_EQ(IsDlgButtonChecked(window, IDC_HIDE_CHECKSUM), BST_UNCHECKED);
            EXPECT_EQ(hex_grid.view_length, view.length_hidden + 1);
            EXPECT_EQ(hex_grid.edit_mode, GRID_MODE_HIGH_NIBBLE);
            EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), view.rows_shown);

            // Choosing the view again with the box clear: editable from its first byte.
            press_key(list, VK_TAB);
            EXPECT_EQ(hex_grid.edit_mode, GRID_MODE_CHARACTER);
            click_control(window, view.radio);
            EXPECT_EQ(hex_grid.edit_mode, GRID_MODE_HIGH_NIBBLE) << "GRID_MODE_CHARACTER is not kept";
            EXPECT_EQ(hex_grid.view_length, view.length_hidden + 1);
            click_control(window, IDC_HIDE_CHECKSUM);  // ticked again for the next view
        }
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, IDOK))) << "no keystroke was accepted";
    }, IDCANCEL);
    EXPECT_TRUE(ran);
}

TEST_F(DataWindowTest, hiding_the_checksum_byte_under_the_cursor_moves_it_back_and_keeps_the_status)
{
    bool ran = run_data_window([&](HWND window) {
        HWND list = GetDlgItem(window, IDC_HEX_GRID);
        click_control(window, IDC_HIDE_CHECKSUM);
        press_key(list, VK_END);
        ASSERT_EQ(hex_grid.cursor_index, 512);
        type_text(list, "00");  // data_checksum 0 is wrong for this sector
        ASSERT_TRUE(status_shown(window));
        std::string status = status_text(window);
        press_key(list, VK_TAB);
        ASSERT_EQ(hex_grid.edit_mode, GRID_MODE_CHARACTER);
        press_key(list, VK_END);

        click_control(window, IDC_HIDE_CHECKSUM);
        EXPECT_EQ(hex_grid.view_length, 512);
        EXPECT_EQ(hex_grid.cursor_index, 511) << "the last shown byte";
        EXPECT_EQ(hex_grid.edit_mode, GRID_MODE_READ_ONLY);
        EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 32);
        EXPECT_TRUE(row_in_view(list, 31));
        EXPECT_TRUE(status_shown(window));
        EXPECT_EQ(status_text(window), status);

        click_control(window, IDC_HIDE_CHECKSUM);
        EXPECT_EQ(hex_grid.view_length, 513);
        EXPECT_EQ(hex_grid.cursor_index, 511) << "the cursor stays";
        EXPECT_EQ(hex_grid.edit_mode, GRID_MODE_HIGH_NIBBLE) << "not GRID_MODE_CHARACTER";
        EXPECT_TRUE(status_shown(window));
    }, IDCANCEL);
    EXPECT_TRUE(ran);
}

// ---------------------------------------------------------------------------
// The checksum status line

TEST_F(DataWindowTest, status_line_names_the_data_sum_until_the_checksum_byte_holds_it)
{
    bool ran = run_data_window([&](HWND window) {
        HWND list = GetDlgItem(window, IDC_HEX_GRID);
        click_control(window, IDC_HIDE_CHECKSUM);
        EXPECT_FALSE(status_shown(window));
        // Byte 0 of the data from 00 to 5A.
        type_text(list, "5a");
        EXPECT_EQ(edit_copy[DATA], 0x5A);
        int sum = sum_mod_255_of(edit_copy + DATA, SECTOR_DATA_SIZE);
        ASSERT_NE(sum, edit_copy[DATA_CHECKSUM]);
        EXPECT_TRUE(status_shown(window));
        EXPECT_EQ(status_text(window), expected_status(sum));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, IDOK)));

        // The line is red on the button face.
        HWND line = GetDlgItem(window, IDC_CHECKSUM_STATUS);
        RedrawWindow(line, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        Picture picture = capture_window(line);
        RECT all = {0, 0, picture.width, picture.height};
        EXPECT_GT(count_pixels(picture, all, [](COLORREF c) { return c == RGB(255, 0, 0); }), 20);
        EXPECT_GT(count_pixels(picture, all, [](COLORREF c) { return c == GetSysColor(COLOR_BTNFACE); }), 20);
        // Smoothed edges blend red into the face; nothing is drawn in the default black.
        EXPECT_EQ(count_pixels(picture, all, [](COLORREF c) { return GetRValue(c) < 0xC0; }), 0);

        // Typing the named value into the data_checksum hides the line again.
        press_key(list, VK_END);
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", sum);
        type_text(list, digits);
        EXPECT_EQ(edit_copy[DATA_CHECKSUM], sum);
        EXPECT_FALSE(status_shown(window));
    }, IDCANCEL);
    EXPECT_TRUE(ran);
}

TEST_F(DataWindowTest, header_view_status_follows_the_header_checksum)
{
    bool ran = run_data_window([&](HWND window) {
        HWND list = GetDlgItem(window, IDC_HEX_GRID);
        click_control(window, IDC_VIEW_SECTOR_HEADER);
        click_control(window, IDC_HIDE_CHECKSUM);
        EXPECT_FALSE(status_shown(window));
        press_key(list, VK_RIGHT);
        type_text(list, "7");  // sector number from 4C to 7C
        EXPECT_EQ(edit_copy[SECTOR_NUMBER], 0x7C);
        int sum = sum_mod_255_of(edit_copy, 14);
        EXPECT_TRUE(status_shown(window));
        EXPECT_EQ(status_text(window), expected_status(sum));
        // A checksum of FF is never right: the line stays with a value from 00 to FE.
        press_key(list, VK_END);
        ASSERT_EQ(hex_grid.cursor_index, 14);
        type_text(list, "ff");
        EXPECT_EQ(edit_copy[HEADER_CHECKSUM], 0xFF);
        EXPECT_EQ(status_text(window), expected_status(sum));
        EXPECT_TRUE(status_shown(window));
        press_key(list, VK_END);
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", sum);
        type_text(list, digits);
        EXPECT_FALSE(status_shown(window));

        // The record header view judges bytes 15 to 28 against byte 29, under offset 0000.
        click_control(window, IDC_VIEW_RECORD_HEADER);
        EXPECT_FALSE(status_shown(window));
        ASSERT_LT(original[RECORD_FLAG], 0x10);
        type_text(list, "0");  // the high nibble of record_flag is 0 already: no change
        EXPECT_FALSE(status_shown(window));
        press_key(list, VK_HOME);
        type_text(list, "1");
        EXPECT_EQ(edit_copy[RECORD_FLAG], 0x10 | original[RECORD_FLAG]);
        EXPECT_EQ(status_text(window), expected_status(sum_mod_255_of(edit_copy + RECORD_FLAG, 14)));
    }, IDCANCEL);
    EXPECT_TRUE(ran);
}

// Sums are modulo 255: data adding up to 255 needs a checksum of 00.
TEST_F(DataWindowTest, data_summing_to_255_needs_a_checksum_of_00)
{
    bool ran = run_data_window([&](HWND window) {
        HWND list = GetDlgItem(window, IDC_HEX_GRID);
        click_control(window, IDC_HIDE_CHECKSUM);
        // Every data byte 00 except the first, FF; then the checksum 00.
        for (int i = 0; i < SECTOR_DATA_SIZE; ++i)
            type_text(list, i == 0 ? "ff" : "00");
        ASSERT_EQ(hex_grid.cursor_index, 512);
        EXPECT_EQ(status_text(window), expected_status(0));
        type_text(list, "00");
        EXPECT_EQ(edit_copy[DATA_CHECKSUM], 0);
        EXPECT_FALSE(status_shown(window));
    }, IDCANCEL);
    EXPECT_TRUE(ran);
}

TEST_F(DataWindowTest, a_sector_with_a_wrong_data_sum_opens_with_the_line_shown)
{
    open_sample_sector("damaged.mdr", 16);  // "badsum": one data byte changed
    ASSERT_FALSE(HasFatalFailure());
    const uint8_t* sector = sector_at(cartridge_image, 16);
    int sum = sum_mod_255_of(sector + DATA, SECTOR_DATA_SIZE);
    ASSERT_NE(sum, sector[DATA_CHECKSUM]);
    bool ran = run_data_window([&](HWND window) {
        EXPECT_TRUE(status_shown(window));
        EXPECT_EQ(status_text(window), expected_status(sum));
    }, IDCANCEL);
    EXPECT_TRUE(ran);
}

// ---------------------------------------------------------------------------
// The read-only hint

namespace {

constexpr char READ_ONLY_HINT[] = "Read only: clear \"Hide checksum byte\" to edit";

// The line under the grid as the user sees it: the read-only hint, or the keys that lead
// out of the grid while it takes every key; shown and drawn either way.
void expect_hint(HWND window, bool read_only)
{
    HWND hint = GetDlgItem(window, IDC_READ_ONLY_HINT);
    EXPECT_TRUE(IsWindowVisible(hint));
    EXPECT_EQ(window_text(hint), read_only ? READ_ONLY_HINT : GRID_EDIT_KEYS_TEXT);
    paint_now(window);
    EXPECT_GT(count_pixels(capture_window(window), child_rect(window, hint), is_dark), 0) << "the line is drawn";
}

// The whole of `text` fits the control in its own font at the screen's resolution.
void expect_text_fits(HWND control, const std::string& text)
{
    HDC dc = GetDC(control);
    HGDIOBJ old_font = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
    SIZE size = {};
    GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
    SelectObject(dc, old_font);
    ReleaseDC(control, dc);
    RECT line = {};
    GetClientRect(control, &line);
    EXPECT_LE(size.cx, line.right) << text;
    EXPECT_LE(size.cy, line.bottom) << text;
}

// Typing does nothing and OK stays grey while "Hide checksum byte" is ticked: the line
// under the grid says so in every view, and names the ways out of the grid while the box
// is clear. The checksum status line says what it always said, beside it.
void expect_read_only_hint()
{
    open_sample_sector("damaged.mdr", 16);  // "badsum": the status line has something to say
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const uint8_t* sector = sector_at(cartridge_image, 16);
    const std::string status = expected_status(sum_mod_255_of(sector + DATA, SECTOR_DATA_SIZE));
    bool ran = run_data_window([&](HWND window) {
        HWND hint = GetDlgItem(window, IDC_READ_ONLY_HINT);
        expect_text_fits(hint, READ_ONLY_HINT);
        expect_text_fits(hint, GRID_EDIT_KEYS_TEXT);
        // Every sum the status line can name.
        for (int sum = 0; sum < 255; ++sum)
            expect_text_fits(GetDlgItem(window, IDC_CHECKSUM_STATUS), expected_status(sum));

        HWND list = GetDlgItem(window, IDC_HEX_GRID);
        struct Step {
            const char* name;
            int control;  // clicked; 0: none
            bool read_only;
        };
        const Step steps[] = {
            {"as it opens", 0, true},
            {"box cleared", IDC_HIDE_CHECKSUM, false},
            {"record header, box clear", IDC_VIEW_RECORD_HEADER, false},
            {"box ticked", IDC_HIDE_CHECKSUM, true},
            {"sector header, box ticked", IDC_VIEW_SECTOR_HEADER, true},
            {"data, box ticked", IDC_VIEW_DATA, true},
            {"box cleared again", IDC_HIDE_CHECKSUM, false},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            if (step.control)
                click_control(window, step.control);
            ASSERT_EQ(hex_grid.edit_mode == GRID_MODE_READ_ONLY, step.read_only);
            expect_hint(window, step.read_only);
        }
        // In the data view again, as it opened, with the status line it opened with.
        EXPECT_TRUE(status_shown(window));
        EXPECT_EQ(status_text(window), status);
        type_text(list, "4");
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, IDOK))) << "clear, the grid takes typing";
    }, IDCANCEL);
    EXPECT_TRUE(ran);
}

}  // namespace

TEST_F(DataWindowTest, says_it_is_read_only_while_the_checksum_byte_is_hidden) { expect_read_only_hint(); }

TEST_F(DataWindowDpi144Test, says_it_is_read_only_while_the_checksum_byte_is_hidden) { expect_read_only_hint(); }

// ---------------------------------------------------------------------------
// "Save data..."

TEST_F(DataWindowTest, save_data_writes_the_512_edited_data_bytes_from_any_view)
{
    std::string folder = test_folder();
    std::string path = folder + "\\sector.bin";
    answer_file_dialog(path);
    std::vector<uint8_t> expected;
    bool ran = run_data_window([&](HWND window) {
        HWND list = GetDlgItem(window, IDC_HEX_GRID);
        click_control(window, IDC_HIDE_CHECKSUM);
        type_text(list, "ab");
        press_key(list, VK_END);
        type_text(list, "cd");  // the data_checksum is not saved
        click_control(window, IDC_VIEW_SECTOR_HEADER);
        expected.assign(edit_copy + DATA, edit_copy + DATA + SECTOR_DATA_SIZE);
        click_control(window, IDC_SAVE_DATA);
        ASSERT_EQ(seen_dialogs().size(), 1u);
        EXPECT_EQ(seen_dialogs()[0].kind, DIALOG_FILE);
        EXPECT_EQ(seen_dialogs()[0].owner, window) << "owned by the Data window";
        EXPECT_EQ(seen_dialogs()[0].file_name, "sector-76.bin") << "the number in the sector's header";
        EXPECT_TRUE(IsWindowVisible(window)) << "the Data window stays open";
        EXPECT_EQ(hex_grid.view_start, 0) << "the view is kept";
    }, IDCANCEL);
    EXPECT_TRUE(ran);
    std::vector<uint8_t> saved = read_file_bytes(path);
    ASSERT_EQ(saved.size(), 512u);
    EXPECT_EQ(saved, expected);
    EXPECT_EQ(saved[0], 0xAB);
    EXPECT_EQ(files_in(folder), std::vector<std::string>{"sector.bin"}) << "no temporary file is left";
    // Cancel after the save: the image is as it was, the file keeps the edited data.
    EXPECT_EQ(std::memcmp(sector_at(cartridge_image, HEALTHY_SECTOR), original, SECTOR_SIZE), 0);
    EXPECT_FALSE(image_modified);
}

TEST_F(DataWindowTest, save_data_cancelled_writes_nothing)
{
    std::string folder = test_folder();
    cancel_file_dialog();
    bool ran = run_data_window([&](HWND window) { click_control(window, IDC_SAVE_DATA); }, IDCANCEL);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(files_in(folder).empty());
}

// A file that another program holds without sharing cannot be replaced: the box names the
// path, the old file stays whole and the Data window stays open.
TEST_F(DataWindowTest, save_data_over_a_held_file_names_it_and_changes_nothing)
{
    std::string folder = test_folder();
    std::string path = folder + "\\sector.bin";
    ASSERT_TRUE(write_file_bytes(path, {1, 2, 3}));
    bool ran;
    HWND data_window = nullptr;
    {
        HeldFile holder(path, 0);
        ASSERT_TRUE(holder.held());
        answer_file_dialog(path);
        answer_message_box(IDYES);  // the file dialog's own question: replace it?
        answer_message_box(IDOK);
        ran = run_data_window([&](HWND window) {
            data_window = window;
            click_control(window, IDC_SAVE_DATA);
            EXPECT_TRUE(IsWindowVisible(window));
        }, IDCANCEL);
    }
    EXPECT_TRUE(ran);
    ASSERT_EQ(seen_dialogs().size(), 3u);
    const SeenDialog& box = seen_dialogs()[2];
    EXPECT_EQ(box.kind, DIALOG_MESSAGE_BOX);
    EXPECT_EQ(box.text, path);
    EXPECT_EQ(box.caption, "Error: cannot open file for saving!");
    EXPECT_EQ(box.icon, UINT(MB_ICONERROR));
    EXPECT_EQ(box.owner, data_window);
    EXPECT_EQ(read_file_bytes(path), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(files_in(folder), std::vector<std::string>{"sector.bin"});
}

// While the Data window is open the main window stays disabled, whatever "Save data..."
// ends in: a box or file dialog re-enables only its owner when it closes, and each is owned
// by the Data window. A "View sector" that reaches the main window all the same opens no
// second window, and OK then writes the right sector of the image that was open.
TEST_F(DataWindowTest, the_main_window_stays_disabled_through_save_data_and_ok_writes_the_right_sector)
{
    std::string folder = test_folder();
    std::string held_path = folder + "\\held.bin";
    ASSERT_TRUE(write_file_bytes(held_path, {9}));
    const std::vector<uint8_t> image_before = image_bytes();
    struct Outcome {
        const char* name;
        std::function<void()> script;
        DWORD held_sharing;  // of held.bin while this runs; -1: not held
    };
    const Outcome outcomes[] = {
        {"cancelled", [] { cancel_file_dialog(); }, DWORD(-1)},
        {"completed", [&] { answer_file_dialog(folder + "\\saved.bin"); }, DWORD(-1)},
        {SAVE_FAILURES[0].name, [&] { answer_file_dialog(held_path); answer_message_box(IDYES); answer_message_box(); },
         SAVE_FAILURES[0].holder_sharing},
        {SAVE_FAILURES[1].name, [&] { answer_file_dialog(held_path); answer_message_box(IDYES); answer_message_box(); },
         SAVE_FAILURES[1].holder_sharing},
    };
    int data_windows_seen = 0;
    bool ran = run_data_window([&](HWND window) {
        for (const Outcome& o : outcomes) {
            SCOPED_TRACE(o.name);
            o.script();
            {
                std::unique_ptr<HeldFile> holder;
                if (o.held_sharing != DWORD(-1))
                    holder = std::make_unique<HeldFile>(held_path, o.held_sharing);
                click_control(window, IDC_SAVE_DATA);
                pump_messages();
            }
            EXPECT_FALSE(IsWindowEnabled(main_window.main_dialog)) << "the main window came back to life";
            EXPECT_TRUE(IsWindowEnabled(window));
            expect_script_done();
            start_dialog_script();
        }
        SendMessageA(main_window.main_dialog, WM_COMMAND, IDC_VIEW_SECTOR, 0);
        pump_messages();
        data_windows_seen += int(dialogs_named("Data window").size());
        HWND list = GetDlgItem(window, IDC_HEX_GRID);
        click_control(window, IDC_HIDE_CHECKSUM);
        type_text(list, "5");
    }, IDOK);
    ASSERT_TRUE(ran);
    EXPECT_EQ(data_windows_seen, 1) << "a second Data window opened";
    EXPECT_TRUE(IsWindowEnabled(main_window.main_dialog));
    std::vector<uint8_t> expected = image_before;
    size_t edited = size_t(SECTOR_SIZE) * HEALTHY_SECTOR + DATA;
    expected[edited] = uint8_t(0x50 | (expected[edited] & 0x0F));
    EXPECT_EQ(image_bytes(), expected) << "only the data byte typed into the viewed sector changed";
    EXPECT_EQ(read_file_bytes(folder + "\\saved.bin").size(), 512u);
}

namespace {

// The widened window lies inside the work area of the main window's monitor, OK and
// Cancel included, wherever the main window stands.
void expect_data_window_on_screen(int main_x, int main_y)
{
    SetWindowPos(main_window.main_dialog, nullptr, main_x, main_y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    pump_messages();
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(main_window.main_dialog, MONITOR_DEFAULTTONEAREST), &monitor));
    const RECT work = monitor.rcWork;
    auto inside = [&](HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        return r.left >= work.left && r.top >= work.top && r.right <= work.right && r.bottom <= work.bottom;
    };
    RECT placed = {};
    bool ran = run_data_window([&](HWND window) {
        GetWindowRect(window, &placed);
        EXPECT_TRUE(inside(window)) << "window " << placed.left << "," << placed.top << " - " << placed.right << ","
                                    << placed.bottom << " on a work area ending at " << work.right << ","
                                    << work.bottom;
        EXPECT_TRUE(inside(GetDlgItem(window, IDOK)));
        EXPECT_TRUE(inside(GetDlgItem(window, IDCANCEL)));
    }, IDCANCEL);
    EXPECT_TRUE(ran);
}

}  // namespace

TEST_F(DataWindowTest, stays_on_the_screen_from_a_main_window_at_the_far_corner)
{
    expect_data_window_on_screen(900, 700);
}

// At 144 dots per inch the widened window is about 1260 pixels wide: from its template
// position it would run off a 1280-pixel screen.
TEST_F(DataWindowDpi144Test, stays_on_the_screen_at_its_template_position_and_from_the_far_corner)
{
    RECT main_frame;
    GetWindowRect(main_window.main_dialog, &main_frame);
    expect_data_window_on_screen(main_frame.left, main_frame.top);
    expect_data_window_on_screen(900, 700);
}

// ---------------------------------------------------------------------------
// OK and Cancel

TEST_F(DataWindowTest, ok_writes_the_copy_back_marks_the_image_modified_and_rebuilds)
{
    // The sector's file selected too (a double click on its cell): the rebuild must forget
    // the file and keep the sector.
    ASSERT_EQ(catalogue.sector_owner[HEALTHY_SECTOR], 1);
    const MapGeometry& g = sector_map_state.geometry;
    CellOrigin cell = cell_origin(g, HEALTHY_SECTOR);
    double_click(main_window.sector_map, cell.x + g.cell_width / 2, cell.y + g.cell_height / 2);
    pump_messages();
    paint_now(main_window.main_dialog);
    ASSERT_EQ(selection.selected_file, 0);
    ASSERT_EQ(selected_list_row(main_window.catalogue_list), 0);
    ASSERT_EQ(selection.selected_sector, HEALTHY_SECTOR);
    bool ran = run_data_window([&](HWND window) {
        HWND list = GetDlgItem(window, IDC_HEX_GRID);
        click_control(window, IDC_HIDE_CHECKSUM);
        press_key(list, VK_END);
        type_text(list, "00");  // a wrong data_checksum
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, IDOK)));
    }, IDOK);
    ASSERT_TRUE(ran);
    uint8_t expected[SECTOR_SIZE];
    std::memcpy(expected, original, SECTOR_SIZE);
    expected[DATA_CHECKSUM] = 0;
    EXPECT_EQ(std::memcmp(sector_at(cartridge_image, HEALTHY_SECTOR), expected, SECTOR_SIZE), 0);
    EXPECT_TRUE(image_modified);
    EXPECT_TRUE(IsWindowEnabled(main_window.save_button));
    EXPECT_EQ(selection.selected_file, -1);
    EXPECT_EQ(selected_list_row(main_window.catalogue_list), -1);
    EXPECT_EQ(SendMessageA(main_window.catalogue_list, LVM_GETITEMCOUNT, 0, 0), catalogue.file_count);
    EXPECT_EQ(selection.selected_sector, HEALTHY_SECTOR);
    EXPECT_EQ(catalogue.sector_status[HEALTHY_SECTOR] & SECTOR_BAD, SECTOR_BAD) << "recatalogued";
    paint_now(main_window.main_dialog);
    EXPECT_EQ(sector_map_state.framed_sector, HEALTHY_SECTOR) << "the map framed the sector again";
    EXPECT_EQ(window_text(GetDlgItem(main_window.main_dialog, IDC_DATA_CHECKSUM)), "Data checksum: 0");
    // The path label is red now.
    Picture label = capture_window(main_window.path_label);
    RECT all = {0, 0, label.width, label.height};
    EXPECT_GT(count_pixels(label, all, is_red), 0);
}

TEST_F(DataWindowTest, ok_without_a_change_still_marks_and_rebuilds_and_once_modified_repeats_nothing)
{
    bool ran = run_data_window([&](HWND window) {
        HWND list = GetDlgItem(window, IDC_HEX_GRID);
        click_control(window, IDC_HIDE_CHECKSUM);
        type_text(list, "00");  // byte 0 of the data is 00 already: accepted all the same
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, IDOK)));
    }, IDOK);
    ASSERT_TRUE(ran);
    EXPECT_EQ(std::memcmp(sector_at(cartridge_image, HEALTHY_SECTOR), original, SECTOR_SIZE), 0);
    EXPECT_TRUE(image_modified);
    EXPECT_EQ(selection.selected_file, -1);
    EXPECT_EQ(selection.selected_sector, HEALTHY_SECTOR);

    // A second OK with image_modified already set: the list is refilled all the same.
    paint_now(main_window.main_dialog);
    ASSERT_GT(SendMessageA(main_window.catalogue_list, LVM_GETITEMCOUNT, 0, 0), 0);
    SendMessageA(main_window.catalogue_list, LVM_DELETEALLITEMS, 0, 0);
    ran = run_data_window([&](HWND window) {
        HWND list = GetDlgItem(window, IDC_HEX_GRID);
        click_control(window, IDC_HIDE_CHECKSUM);
        type_text(list, "0");
    }, IDOK);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(image_modified);
    EXPECT_EQ(SendMessageA(main_window.catalogue_list, LVM_GETITEMCOUNT, 0, 0), catalogue.file_count);
    EXPECT_EQ(catalogue.file_count, 6);
}

TEST_F(DataWindowTest, cancel_after_edits_changes_nothing)
{
    int files = int(SendMessageA(main_window.catalogue_list, LVM_GETITEMCOUNT, 0, 0));
    int selected_file = selection.selected_file;
    bool ran = run_data_window([&](HWND window) {
        HWND list = GetDlgItem(window, IDC_HEX_GRID);
        click_control(window, IDC_HIDE_CHECKSUM);
        type_text(list, "1234");
        EXPECT_EQ(edit_copy[DATA], 0x12);
    }, IDCANCEL);
    ASSERT_TRUE(ran);
    EXPECT_EQ(std::memcmp(sector_at(cartridge_image, HEALTHY_SECTOR), original, SECTOR_SIZE), 0);
    EXPECT_FALSE(image_modified);
    EXPECT_TRUE(IsWindowEnabled(main_window.save_button)) << "the loaded cartridge can still be saved";
    EXPECT_EQ(selection.selected_file, selected_file);
    EXPECT_EQ(selection.selected_sector, HEALTHY_SECTOR);
    EXPECT_EQ(SendMessageA(main_window.catalogue_list, LVM_GETITEMCOUNT, 0, 0), files);
}

// ---------------------------------------------------------------------------
// The ways out of the grid from the keyboard, pressed as real keys through the Data
// window's own loop (the dialog manager asks the grid what it wants of each key).

namespace {

// Plans the keys' steps, then opens the Data window with "View sector"; returns once
// the window has gone, by a key or, when no key closed it, by the steps giving up.
void open_and_plan(const std::function<void()>& plan)
{
    plan();
    SendMessageA(main_window.view_sector_button, BM_CLICK, 0, 0);
    EXPECT_EQ(steps_pending(), 0u) << "the Data window closed before every step had run";
    forget_steps();
    pump_messages();
}

HWND open_data_window()
{
    std::vector<HWND> windows = dialogs_named("Data window");
    return windows.empty() ? nullptr : windows[0];
}

// The grid made editable and given the focus, as the user does with a click on the box
// and one on the grid.
void edit_in_grid(HWND window)
{
    if (SendMessageA(GetDlgItem(window, IDC_HIDE_CHECKSUM), BM_GETCHECK, 0, 0) == BST_CHECKED)
        click_control(window, IDC_HIDE_CHECKSUM);
    SendMessageA(window, WM_NEXTDLGCTL, WPARAM(GetDlgItem(window, IDC_HEX_GRID)), TRUE);
}

HWND focused_in(HWND window, int id) { return GetFocus() == GetDlgItem(window, id) ? GetFocus() : nullptr; }

}  // namespace

TEST_F(DataWindowTest, ctrl_tab_leaves_the_grid_and_escape_on_the_hex_side_cancels)
{
    open_and_plan([] {
        then([] {
            HWND window = open_data_window();
            if (!window)
                return false;
            edit_in_grid(window);
            EXPECT_EQ(GetWindowTextLengthA(GetDlgItem(window, IDC_READ_ONLY_HINT)), int(sizeof GRID_EDIT_KEYS_TEXT) - 1);
            send_key(VK_TAB, {VK_CONTROL});
            return true;
        });
        then([] {
            HWND window = open_data_window();
            if (!focused_in(window, IDC_SAVE_DATA))
                return false;  // the next control after the grid
            SendMessageA(window, WM_NEXTDLGCTL, WPARAM(GetDlgItem(window, IDC_HEX_GRID)), TRUE);
            send_key(VK_TAB, {VK_CONTROL, VK_SHIFT});
            return true;
        });
        then([] {
            HWND window = open_data_window();
            if (!focused_in(window, IDC_HIDE_CHECKSUM))
                return false;  // the one before it
            SendMessageA(window, WM_NEXTDLGCTL, WPARAM(GetDlgItem(window, IDC_HEX_GRID)), TRUE);
            send_key(VK_TAB);  // Tab alone still switches to the character side
            return true;
        });
        then([] {
            HWND window = open_data_window();
            if (hex_grid.edit_mode != GRID_MODE_CHARACTER)
                return false;
            EXPECT_TRUE(focused_in(window, IDC_HEX_GRID));
            send_key(VK_ESCAPE);  // on the character side: a byte, as before
            return true;
        });
        then([] {
            if (edit_copy[DATA] != 0x1B)
                return false;
            EXPECT_TRUE(open_data_window()) << "Escape on the character side keeps the window";
            EXPECT_EQ(hex_grid.cursor_index, 1);
            send_key(VK_TAB);
            return true;
        });
        then([] {
            if (hex_grid.edit_mode != GRID_MODE_HIGH_NIBBLE)
                return false;
            send_key(VK_ESCAPE);  // on the hex side: Cancel
            return true;
        });
    });
    EXPECT_FALSE(open_data_window());
    EXPECT_EQ(std::memcmp(sector_at(cartridge_image, HEALTHY_SECTOR), original, SECTOR_SIZE), 0);
    EXPECT_FALSE(image_modified) << "Escape cancelled the edit";
}

TEST_F(DataWindowTest, ctrl_enter_presses_ok_once_there_is_an_edit_and_types_nothing)
{
    open_and_plan([] {
        then([] {
            HWND window = open_data_window();
            if (!window)
                return false;
            edit_in_grid(window);
            send_key(VK_RETURN, {VK_CONTROL});  // OK is grey: nothing
            return true;
        });
        then([] {
            HWND window = open_data_window();
            EXPECT_TRUE(window) << "Ctrl+Enter with OK grey keeps the window";
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, IDOK))) << "and types nothing";
            send_key(VK_TAB);
            return true;
        });
        then([] {
            if (hex_grid.edit_mode != GRID_MODE_CHARACTER)
                return false;
            send_key('Q', {VK_SHIFT});
            return true;
        });
        then([] {
            if (edit_copy[DATA] != 'Q')
                return false;
            send_key(VK_RETURN, {VK_CONTROL});
            return true;
        });
    });
    EXPECT_FALSE(open_data_window());
    const uint8_t* sector = sector_at(cartridge_image, HEALTHY_SECTOR);
    EXPECT_EQ(sector[DATA], 'Q');
    EXPECT_EQ(std::memcmp(sector + DATA + 1, original + DATA + 1, SECTOR_SIZE - DATA - 1), 0)
        << "Ctrl+Enter stored no byte";
    EXPECT_TRUE(image_modified);
}

// ---------------------------------------------------------------------------
// Pictures for the README, taken only when LOOPCART_SCREENSHOT_DIR names a folder:
// healthy.mdr's BASIC sector in the data view, the box clear and the cursor on byte 0x25
// in the character column.

void take_data_window_screenshot(const char* name)
{
    const char* folder = std::getenv("LOOPCART_SCREENSHOT_DIR");
    if (!folder || !*folder)
        GTEST_SKIP() << "LOOPCART_SCREENSHOT_DIR is not set";
    bool ran = run_data_window([&](HWND window) {
        HWND list = GetDlgItem(window, IDC_HEX_GRID);
        click_control(window, IDC_HIDE_CHECKSUM);
        SetFocus(list);
        for (int i = 0; i < 0x25; ++i)
            press_key(list, VK_RIGHT);
        press_key(list, VK_TAB);
        // At 144 dpi the window reaches past the right edge of a 1280-pixel screen, and
        // pixels off the screen cannot be read back.
        SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        Picture picture = capture_window(window, true);
        EXPECT_TRUE(save_bitmap(picture, windows_path(folder) + "\\" + name)) << folder;
    }, IDCANCEL);
    EXPECT_TRUE(ran);
}

TEST_F(DataWindowTest, screenshot) { take_data_window_screenshot("data_window-96.bmp"); }

TEST_F(DataWindowDpi144Test, screenshot) { take_data_window_screenshot("data_window-144.bmp"); }

}  // namespace

TEST_F(DataWindowTest, save_data_writes_into_a_greek_or_japanese_folder)
{
    for (const char* name : FOREIGN_FOLDERS) {
        SCOPED_TRACE(name);
        std::string path = foreign_folder(name) + "\\sector.bin";
        start_dialog_script();
        answer_file_dialog(path);
        std::vector<uint8_t> expected;
        bool ran = run_data_window([&](HWND window) {
            expected.assign(edit_copy + DATA, edit_copy + DATA + SECTOR_DATA_SIZE);
            click_control(window, IDC_SAVE_DATA);
        }, IDCANCEL);
        EXPECT_TRUE(ran);
        expect_script_done();
        ASSERT_EQ(expected.size(), size_t(SECTOR_DATA_SIZE));
        EXPECT_EQ(read_file_bytes(path), expected);
    }
}
