// The hex grid inside the real Data window: keys, characters and clicks sent to the list
// box as the system sends them, the dialog code, and the rows' pixels held against a
// rendering of what each cell must show.
#include <windows.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "resources/resource_ids.h"
#include "tests/ui/data_window_driver.h"
#include "tests/ui/ui_test_support.h"
#include "ui/editor/data_window.h"
#include "ui/editor/hex_grid.h"
#include "ui/main/program_state.h"


namespace {

constexpr int BASIC_SECTOR = 4;  // healthy.mdr: record 0 of "demo", BASIC with keyword tokens

class HexGridTest : public MainDialogTest {
protected:
    void SetUp() override
    {
        MainDialogTest::SetUp();
        if (!HasFatalFailure())
            open_sample_sector("healthy.mdr", BASIC_SECTOR);
    }
};

class HexGridDpi144Test : public HexGridTest {};

HWND grid_of(HWND window)
{
    return GetDlgItem(window, IDC_HEX_GRID);
}

void press_key(HWND list, int key)
{
    SendMessageA(list, WM_KEYDOWN, WPARAM(key), 1);
}

void send_char(HWND list, uint8_t code)
{
    SendMessageA(list, WM_CHAR, WPARAM(code), 1);
}

// The box cleared: the data view of 513 bytes, editable.
void make_editable(HWND window)
{
    SendMessageA(GetDlgItem(window, IDC_HIDE_CHECKSUM), BM_CLICK, 0, 0);
    ASSERT_EQ(hex_grid.view_length, 513);
    ASSERT_EQ(hex_grid.edit_mode, GRID_MODE_HIGH_NIBBLE);
}

int whole_rows(HWND list)
{
    RECT client = {};
    GetClientRect(list, &client);
    return client.bottom / hex_grid.row_height;
}

bool row_in_view(HWND list, int row)
{
    int top = int(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
    return row >= top && row < top + whole_rows(list);
}

const char* mode_name(int mode)
{
    switch (mode) {
    case GRID_MODE_READ_ONLY:
        return "read-only";
    case GRID_MODE_HIGH_NIBBLE:
        return "high nibble";
    case GRID_MODE_LOW_NIBBLE:
        return "low nibble";
    case GRID_MODE_CHARACTER:
        return "character";
    }
    return "?";
}

// ---------------------------------------------------------------------------
// Keys

constexpr int PAGE = -10000;  // stands for 16 x rows_per_page in the table below

struct KeyCase {
    const char* what;
    bool editable;  // box clear: 513 bytes; else 512, read-only
    int cursor;
    GridMode mode;
    int key;
    int expected_cursor;  // PAGE + n: n plus a page; -PAGE + n: n less a page
    GridMode expected_mode;
};

const KeyCase KEY_CASES[] = {
    {"Tab to the character column", true, 7, GRID_MODE_HIGH_NIBBLE, VK_TAB, 7, GRID_MODE_CHARACTER},
    {"Tab from the low nibble", true, 7, GRID_MODE_LOW_NIBBLE, VK_TAB, 7, GRID_MODE_CHARACTER},
    {"Tab back to the hex part", true, 7, GRID_MODE_CHARACTER, VK_TAB, 7, GRID_MODE_HIGH_NIBBLE},
    {"Tab while read-only", false, 7, GRID_MODE_READ_ONLY, VK_TAB, 7, GRID_MODE_READ_ONLY},
    {"Home", true, 100, GRID_MODE_LOW_NIBBLE, VK_HOME, 0, GRID_MODE_HIGH_NIBBLE},
    {"Home on byte 0 still resets the nibble", true, 0, GRID_MODE_LOW_NIBBLE, VK_HOME, 0, GRID_MODE_HIGH_NIBBLE},
    {"End", true, 3, GRID_MODE_CHARACTER, VK_END, 512, GRID_MODE_CHARACTER},
    {"End while read-only", false, 3, GRID_MODE_READ_ONLY, VK_END, 511, GRID_MODE_READ_ONLY},
    {"Page Down by a page", true, 0, GRID_MODE_LOW_NIBBLE, VK_NEXT, PAGE + 0, GRID_MODE_HIGH_NIBBLE},
    {"Page Down past the end", true, 500, GRID_MODE_HIGH_NIBBLE, VK_NEXT, 512, GRID_MODE_HIGH_NIBBLE},
    {"Page Up past the start", true, 20, GRID_MODE_CHARACTER, VK_PRIOR, 0, GRID_MODE_CHARACTER},
    {"Page Up by a page", true, 512, GRID_MODE_HIGH_NIBBLE, VK_PRIOR, -PAGE + 512, GRID_MODE_HIGH_NIBBLE},
    {"Left", true, 5, GRID_MODE_LOW_NIBBLE, VK_LEFT, 4, GRID_MODE_HIGH_NIBBLE},
    {"Left on byte 0 keeps the nibble", true, 0, GRID_MODE_LOW_NIBBLE, VK_LEFT, 0, GRID_MODE_LOW_NIBBLE},
    {"Right", true, 5, GRID_MODE_CHARACTER, VK_RIGHT, 6, GRID_MODE_CHARACTER},
    {"Right on the last byte", true, 512, GRID_MODE_LOW_NIBBLE, VK_RIGHT, 512, GRID_MODE_LOW_NIBBLE},
    {"Up", true, 20, GRID_MODE_LOW_NIBBLE, VK_UP, 4, GRID_MODE_HIGH_NIBBLE},
    {"Up on the first row", true, 10, GRID_MODE_LOW_NIBBLE, VK_UP, 10, GRID_MODE_LOW_NIBBLE},
    {"Down to byte 512", true, 496, GRID_MODE_HIGH_NIBBLE, VK_DOWN, 512, GRID_MODE_HIGH_NIBBLE},
    {"Down from 497 does nothing", true, 497, GRID_MODE_LOW_NIBBLE, VK_DOWN, 497, GRID_MODE_LOW_NIBBLE},
    {"Down while read-only", false, 0, GRID_MODE_READ_ONLY, VK_DOWN, 16, GRID_MODE_READ_ONLY},
    {"Down to the last row while read-only", false, 490, GRID_MODE_READ_ONLY, VK_DOWN, 506, GRID_MODE_READ_ONLY},
};

// PAGE + n means n plus a page, -PAGE + n n less a page; either held inside the view.
int resolve(int cursor, int page_bytes, int view_length)
{
    if (cursor < PAGE / 2)
        cursor = cursor - PAGE + page_bytes;
    else if (cursor > -PAGE / 2)
        cursor = cursor + PAGE - page_bytes;
    return cursor < 0 ? 0 : cursor >= view_length ? view_length - 1 : cursor;
}

void expect_key_cases()
{
    bool ran = run_data_window([&](HWND window) {
        HWND list = grid_of(window);
        int page_bytes = 16 * whole_rows(list);
        ASSERT_EQ(hex_grid.rows_per_page, whole_rows(list));
        for (const KeyCase& c : KEY_CASES) {
            SCOPED_TRACE(c.what);
            bool editable = hex_grid.view_length == 513;
            if (editable != c.editable)
                SendMessageA(GetDlgItem(window, IDC_HIDE_CHECKSUM), BM_CLICK, 0, 0);
            // The far end first, so that a move must scroll the list.
            press_key(list, c.cursor < 256 ? VK_END : VK_HOME);
            hex_grid.cursor_index = c.cursor;
            hex_grid.edit_mode = c.mode;
            press_key(list, c.key);
            int expected = resolve(c.expected_cursor, page_bytes, hex_grid.view_length);
            EXPECT_EQ(hex_grid.cursor_index, expected);
            EXPECT_EQ(hex_grid.edit_mode, c.expected_mode)
                << mode_name(hex_grid.edit_mode) << " instead of " << mode_name(c.expected_mode);
            if (expected != c.cursor || c.key == VK_HOME || c.key == VK_END || c.key == VK_PRIOR ||
                c.key == VK_NEXT) {
                EXPECT_TRUE(row_in_view(list, expected / 16)) << "the cursor's row is scrolled into view";
            }
        }
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, IDOK))) << "keys accept no edit";
    }, IDCANCEL);
    EXPECT_TRUE(ran);
}

TEST_F(HexGridTest, keys_move_the_cursor_and_switch_the_modes) { expect_key_cases(); }

// Fewer, taller rows: another page size.
TEST_F(HexGridDpi144Test, keys_move_the_cursor_and_switch_the_modes) { expect_key_cases(); }

// The reason the grid scrolls the cursor's row into view itself.
TEST_F(HexGridTest, wine_does_not_scroll_a_nosel_list_box_on_lb_setcursel)
{
    bool ran = run_data_window([&](HWND window) {
        HWND list = grid_of(window);
        make_editable(window);
        ASSERT_LT(whole_rows(list), 33);
        SendMessageA(list, LB_SETTOPINDEX, 0, 0);
        SendMessageA(list, LB_SETCURSEL, 32, 0);
        EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0) << "if this fails, Wine now scrolls by itself";
        press_key(list, VK_END);
        EXPECT_TRUE(row_in_view(list, 32));
        press_key(list, VK_HOME);
        EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0);
    }, IDCANCEL);
    EXPECT_TRUE(ran);
}

TEST_F(HexGridTest, keys_that_are_not_the_grids_reach_the_list_box)
{
    bool ran = run_data_window([&](HWND window) {
        HWND list = grid_of(window);
        make_editable(window);
        // F5 and the letter key are not the grid's: nothing of the grid changes.
        press_key(list, VK_F5);
        press_key(list, 'A');
        EXPECT_EQ(hex_grid.cursor_index, 0);
        EXPECT_EQ(hex_grid.edit_mode, GRID_MODE_HIGH_NIBBLE);
        EXPECT_EQ(std::memcmp(edit_copy, sector_at(cartridge_image, BASIC_SECTOR), SECTOR_SIZE), 0);
    }, IDCANCEL);
    EXPECT_TRUE(ran);
}

// ---------------------------------------------------------------------------
// Characters

struct CharCase {
    const char* what;
    GridMode mode;
    int cursor;
    uint8_t byte;  // the cursor byte before typing
    const char* typed;
    uint8_t expected_byte;
    int expected_cursor;
    GridMode expected_mode;
    bool accepted;
};

const CharCase CHAR_CASES[] = {
    {"high nibble, lower-case digit", GRID_MODE_HIGH_NIBBLE, 0, 0x12, "a", 0xA2, 0, GRID_MODE_LOW_NIBBLE, true},
    {"both nibbles", GRID_MODE_HIGH_NIBBLE, 0, 0x12, "aF", 0xAF, 1, GRID_MODE_HIGH_NIBBLE, true},
    {"low nibble alone", GRID_MODE_LOW_NIBBLE, 9, 0x34, "c", 0x3C, 10, GRID_MODE_HIGH_NIBBLE, true},
    {"the last byte keeps the cursor", GRID_MODE_HIGH_NIBBLE, 512, 0x00, "9e", 0x9E, 512, GRID_MODE_HIGH_NIBBLE, true},
    {"the digit it already has", GRID_MODE_HIGH_NIBBLE, 2, 0x50, "5", 0x50, 2, GRID_MODE_LOW_NIBBLE, true},
    {"not a hex digit", GRID_MODE_HIGH_NIBBLE, 2, 0x50, "g", 0x50, 2, GRID_MODE_HIGH_NIBBLE, false},
    {"Tab in a hex mode", GRID_MODE_LOW_NIBBLE, 2, 0x50, "\t", 0x50, 2, GRID_MODE_LOW_NIBBLE, false},
    {"a letter as a character", GRID_MODE_CHARACTER, 3, 0x00, "A", 0x41, 4, GRID_MODE_CHARACTER, true},
    {"Backspace is stored", GRID_MODE_CHARACTER, 3, 0x00, "\b", 0x08, 4, GRID_MODE_CHARACTER, true},
    {"Enter is stored", GRID_MODE_CHARACTER, 15, 0x00, "\r", 0x0D, 16, GRID_MODE_CHARACTER, true},
    {"Escape is stored", GRID_MODE_CHARACTER, 3, 0x00, "\x1b", 0x1B, 4, GRID_MODE_CHARACTER, true},
    {"a code above 0x7F", GRID_MODE_CHARACTER, 3, 0x00, "\xe9", 0xE9, 4, GRID_MODE_CHARACTER, true},
    {"Tab is never stored", GRID_MODE_CHARACTER, 3, 0x00, "\t", 0x00, 3, GRID_MODE_CHARACTER, false},
    {"characters on the last byte", GRID_MODE_CHARACTER, 512, 0x00, "xy", 0x79, 512, GRID_MODE_CHARACTER, true},
    {"digits while read-only", GRID_MODE_READ_ONLY, 3, 0x11, "5A", 0x11, 3, GRID_MODE_READ_ONLY, false},
};

TEST_F(HexGridTest, characters_write_nibbles_or_whole_bytes)
{
    bool ran = run_data_window([&](HWND window) {
        HWND list = grid_of(window);
        HWND ok = GetDlgItem(window, IDOK);
        make_editable(window);
        for (const CharCase& c : CHAR_CASES) {
            SCOPED_TRACE(c.what);
            EnableWindow(ok, FALSE);
            hex_grid.cursor_index = c.cursor;
            hex_grid.edit_mode = c.mode;
            uint8_t* byte = edit_copy + hex_grid.view_start + c.cursor;
            *byte = c.byte;
            for (const char* t = c.typed; *t; ++t)
                send_char(list, uint8_t(*t));
            EXPECT_EQ(*byte, c.expected_byte);
            EXPECT_EQ(hex_grid.cursor_index, c.expected_cursor);
            EXPECT_EQ(hex_grid.edit_mode, c.expected_mode)
                << mode_name(hex_grid.edit_mode) << " instead of " << mode_name(c.expected_mode);
            EXPECT_EQ(IsWindowEnabled(ok) != FALSE, c.accepted) << "OK follows an accepted keystroke";
            if (c.expected_cursor != c.cursor) {
                EXPECT_TRUE(row_in_view(list, c.expected_cursor / 16)) << "an advance makes its row current";
            }
        }
    }, IDCANCEL);
    EXPECT_TRUE(ran);
}

TEST_F(HexGridTest, a_half_typed_byte_stays_when_the_cursor_moves)
{
    bool ran = run_data_window([&](HWND window) {
        HWND list = grid_of(window);
        make_editable(window);
        uint8_t* data = edit_copy + DATA;
        data[0] = 0x12;
        send_char(list, '7');
        press_key(list, VK_RIGHT);
        EXPECT_EQ(data[0], 0x72);
        EXPECT_EQ(hex_grid.cursor_index, 1);
        EXPECT_EQ(hex_grid.edit_mode, GRID_MODE_HIGH_NIBBLE);
        // Left on byte 0 does nothing at all: the low nibble stays expected.
        press_key(list, VK_HOME);
        send_char(list, '3');
        press_key(list, VK_LEFT);
        EXPECT_EQ(hex_grid.edit_mode, GRID_MODE_LOW_NIBBLE);
        send_char(list, '4');
        EXPECT_EQ(data[0], 0x34);
    }, IDCANCEL);
    EXPECT_TRUE(ran);
}

TEST_F(HexGridTest, read_only_grid_changes_nothing_and_leaves_ok_disabled)
{
    bool ran = run_data_window([&](HWND window) {
        HWND list = grid_of(window);
        ASSERT_EQ(hex_grid.edit_mode, GRID_MODE_READ_ONLY);
        press_key(list, VK_TAB);
        for (const char* t = "0123456789abcdefABCDEF xyz\b\r"; *t; ++t)
            send_char(list, uint8_t(*t));
        EXPECT_EQ(std::memcmp(edit_copy, sector_at(cartridge_image, BASIC_SECTOR), SECTOR_SIZE), 0);
        EXPECT_EQ(hex_grid.cursor_index, 0);
        EXPECT_EQ(hex_grid.edit_mode, GRID_MODE_READ_ONLY);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, IDOK)));
    }, IDCANCEL);
    EXPECT_TRUE(ran);
}

// ---------------------------------------------------------------------------
// The dialog code

// IsDialogMessageA as the Data window's modal loop calls it, for a key pressed in the grid.
void dialog_key(HWND window, HWND list, int key)
{
    MSG message = {};
    message.hwnd = list;
    message.message = WM_KEYDOWN;
    message.wParam = WPARAM(key);
    message.lParam = 1;
    if (!IsDialogMessageA(window, &message))
        DispatchMessageA(&message);
}

TEST_F(HexGridTest, editing_grid_keeps_tab_enter_and_escape_read_only_grid_only_the_arrows)
{
    bool ran = run_data_window([&](HWND window) {
        HWND list = grid_of(window);
        EXPECT_EQ(SendMessageA(list, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
        SetFocus(list);
        dialog_key(window, list, VK_TAB);
        EXPECT_NE(GetFocus(), list) << "read-only: Tab moves the focus on";

        make_editable(window);
        EXPECT_EQ(SendMessageA(list, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
        SetFocus(list);
        dialog_key(window, list, VK_TAB);
        EXPECT_EQ(GetFocus(), list) << "editing: Tab stays in the grid";
        EXPECT_EQ(hex_grid.edit_mode, GRID_MODE_CHARACTER) << "and switches the column";
        EXPECT_EQ(SendMessageA(list, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
        for (int key : {VK_RETURN, VK_ESCAPE}) {
            SCOPED_TRACE(key);
            dialog_key(window, list, key);
            EXPECT_TRUE(IsWindowVisible(window)) << "the Data window is not ended";
            EXPECT_EQ(GetFocus(), list);
        }
    }, IDCANCEL);
    EXPECT_TRUE(ran);
}

// ---------------------------------------------------------------------------
// Clicks

struct ClickCase {
    const char* what;
    int row;
    int cell;   // character cell of the row; -1: left of cell 0 in the margin
    int below;  // rows below the last row of the view instead (a point in no row)
    int expected_cursor;  // -1: no hit, nothing changes
    GridMode expected_mode;
};

// Cells: 0-3 offset, 4-6 " | ", byte b's digits at 7 + 3b (+1 from b = 8), 56-57 "| ",
// glyph j at 58 + j.
const ClickCase CLICK_CASES[] = {
    {"first digit of byte 0", 0, 7, 0, 0, GRID_MODE_HIGH_NIBBLE},
    {"second digit of byte 0", 0, 8, 0, 0, GRID_MODE_LOW_NIBBLE},
    {"blank after byte 0", 0, 9, 0, -1, GRID_MODE_HIGH_NIBBLE},
    {"second digit of byte 7", 1, 29, 0, 23, GRID_MODE_LOW_NIBBLE},
    {"the blank between the halves", 1, 31, 0, -1, GRID_MODE_HIGH_NIBBLE},
    {"first digit of byte 8", 1, 32, 0, 24, GRID_MODE_HIGH_NIBBLE},
    {"second digit of byte 15", 2, 54, 0, 47, GRID_MODE_LOW_NIBBLE},
    {"blank after byte 15", 2, 55, 0, -1, GRID_MODE_HIGH_NIBBLE},
    {"the offset", 3, 1, 0, -1, GRID_MODE_HIGH_NIBBLE},
    {"the bar of \" | \"", 3, 5, 0, -1, GRID_MODE_HIGH_NIBBLE},
    {"the margin", 3, -1, 0, -1, GRID_MODE_HIGH_NIBBLE},
    {"the bar of \"| \"", 3, 56, 0, -1, GRID_MODE_HIGH_NIBBLE},
    {"the blank of \"| \"", 3, 57, 0, -1, GRID_MODE_HIGH_NIBBLE},
    {"glyph 0", 4, 58, 0, 64, GRID_MODE_CHARACTER},
    {"glyph 15", 4, 73, 0, 79, GRID_MODE_CHARACTER},
    {"right of the last glyph", 4, 74, 0, -1, GRID_MODE_HIGH_NIBBLE},
    {"byte 512 on the last row", 32, 7, 0, 512, GRID_MODE_HIGH_NIBBLE},
    {"a blank cell past the end of the view", 32, 10, 0, -1, GRID_MODE_HIGH_NIBBLE},
    {"glyph 0 of the last row", 32, 58, 0, 512, GRID_MODE_CHARACTER},
    {"past the last glyph of the view", 32, 59, 0, -1, GRID_MODE_HIGH_NIBBLE},
};

// The point of the middle of a cell (or `below` rows under the last row) in the list box's
// client coordinates, with the list scrolled so that `row` shows.
POINT cell_point(HWND list, int row, int cell)
{
    if (!row_in_view(list, row))
        SendMessageA(list, LB_SETTOPINDEX, WPARAM(row), 0);
    int top = int(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
    int cw = hex_grid.char_width;
    int x = cell < 0 ? 1 : GRID_LEFT_MARGIN + cell * cw + cw / 2;
    return {x, (row - top) * hex_grid.row_height + hex_grid.row_height / 2};
}

void run_click_cases(HWND window, bool read_only)
{
    HWND list = grid_of(window);
    HWND cancel = GetDlgItem(window, IDCANCEL);
    for (const ClickCase& c : CLICK_CASES) {
        SCOPED_TRACE(c.what);
        // Start on byte 5 in the high nibble (or read-only), with the focus elsewhere.
        hex_grid.cursor_index = 5;
        hex_grid.edit_mode = read_only ? GRID_MODE_READ_ONLY : GRID_MODE_HIGH_NIBBLE;
        SetFocus(cancel);
        POINT p = cell_point(list, c.row, c.cell);
        click(list, p.x, p.y);
        int expected_cursor = c.expected_cursor < 0 ? 5 : c.expected_cursor;
        GridMode expected_mode = read_only ? GRID_MODE_READ_ONLY : c.expected_mode;
        EXPECT_EQ(hex_grid.cursor_index, expected_cursor);
        EXPECT_EQ(hex_grid.edit_mode, expected_mode)
            << mode_name(hex_grid.edit_mode) << " instead of " << mode_name(expected_mode);
        EXPECT_EQ(GetFocus(), list) << "the list box takes the focus, hit or not";
    }
}

TEST_F(HexGridTest, clicks_move_the_cursor_to_the_cell_and_its_mode)
{
    bool ran = run_data_window([&](HWND window) {
        make_editable(window);
        run_click_cases(window, false);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, IDOK)));
    }, IDCANCEL);
    EXPECT_TRUE(ran);
}

TEST_F(HexGridTest, clicks_while_read_only_move_the_cursor_and_keep_the_mode)
{
    bool ran = run_data_window([&](HWND window) {
        // 512 bytes: byte 512 does not exist, so its cases give no hit here.
        HWND list = grid_of(window);
        hex_grid.cursor_index = 5;
        POINT p = cell_point(list, 31, 58 + 15);
        click(list, p.x, p.y);
        EXPECT_EQ(hex_grid.cursor_index, 511);
        EXPECT_EQ(hex_grid.edit_mode, GRID_MODE_READ_ONLY);
        hex_grid.cursor_index = 5;
        p = cell_point(list, 0, 8);
        click(list, p.x, p.y);
        EXPECT_EQ(hex_grid.cursor_index, 0);
        EXPECT_EQ(hex_grid.edit_mode, GRID_MODE_READ_ONLY);
    }, IDCANCEL);
    EXPECT_TRUE(ran);
}

TEST_F(HexGridTest, a_click_below_the_only_row_of_a_header_view_is_no_hit)
{
    bool ran = run_data_window([&](HWND window) {
        HWND list = grid_of(window);
        SendMessageA(GetDlgItem(window, IDC_VIEW_SECTOR_HEADER), BM_CLICK, 0, 0);
        SendMessageA(GetDlgItem(window, IDC_HIDE_CHECKSUM), BM_CLICK, 0, 0);
        hex_grid.cursor_index = 3;
        int cw = hex_grid.char_width;
        // Cell 8 (byte 0) in the second and third row's place: no such rows.
        for (int row : {1, 2}) {
            click(list, GRID_LEFT_MARGIN + 8 * cw + cw / 2, row * hex_grid.row_height + hex_grid.row_height / 2);
            EXPECT_EQ(hex_grid.cursor_index, 3);
            EXPECT_EQ(hex_grid.edit_mode, GRID_MODE_HIGH_NIBBLE);
        }
        // The same column in row 0 hits byte 0.
        click(list, GRID_LEFT_MARGIN + 8 * cw + cw / 2, hex_grid.row_height / 2);
        EXPECT_EQ(hex_grid.cursor_index, 0);
        EXPECT_EQ(hex_grid.edit_mode, GRID_MODE_LOW_NIBBLE);
        // The header's 15 bytes: bytes 14 has a glyph, byte 15 none.
        click(list, GRID_LEFT_MARGIN + (58 + 14) * cw + cw / 2, hex_grid.row_height / 2);
        EXPECT_EQ(hex_grid.cursor_index, 14);
        click(list, GRID_LEFT_MARGIN + (58 + 15) * cw + cw / 2, hex_grid.row_height / 2);
        EXPECT_EQ(hex_grid.cursor_index, 14);
    }, IDCANCEL);
    EXPECT_TRUE(ran);
}

// ---------------------------------------------------------------------------
// Pixels

constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF YELLOW = RGB(255, 255, 0);
constexpr COLORREF RED = RGB(255, 0, 0);
constexpr COLORREF BLUE = RGB(0, 0, 255);

struct ExpectedCell {
    uint8_t code;  // the character whose picture the cell shows
    COLORREF ink;
    COLORREF paper;
};

// What row `row` must show, worked out here from the view's bytes, the cursor and the
// mode: 74 cells, fewer when the row's glyphs end early.
std::vector<ExpectedCell> expected_row(const uint8_t* view, int length, int row, int cursor, GridMode mode)
{
    std::vector<ExpectedCell> cells;
    auto text = [&](const char* s) {
        for (; *s; ++s)
            cells.push_back({uint8_t(*s), BLACK, WHITE});
    };
    char offset[8];
    std::snprintf(offset, sizeof offset, "%04X", 16 * row);
    text(offset);
    text(" | ");
    for (int b = 0; b < 16; ++b) {
        if (b == 8)
            text(" ");
        int i = 16 * row + b;
        if (i >= length) {
            text("   ");
            continue;
        }
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02X", view[i]);
        for (int d = 0; d < 2; ++d) {
            COLORREF paper = WHITE;
            COLORREF ink = BLACK;
            if (i == cursor) {
                ink = YELLOW;
                paper = mode == GridMode(d) ? RED : BLUE;
            }
            cells.push_back({uint8_t(digits[d]), ink, paper});
        }
        text(" ");
    }
    text("| ");
    for (int b = 0; b < 16 && 16 * row + b < length; ++b) {
        int i = 16 * row + b;
        uint8_t code = view[i] & 0x7F;
        if (code == 0)
            code = 1;
        bool inverse = view[i] >= 0x80;
        COLORREF typing = mode == GRID_MODE_CHARACTER ? RED : BLUE;
        if (i == cursor)
            cells.push_back(inverse ? ExpectedCell{code, typing, YELLOW} : ExpectedCell{code, YELLOW, typing});
        else
            cells.push_back(inverse ? ExpectedCell{code, WHITE, BLACK} : ExpectedCell{code, BLACK, WHITE});
    }
    return cells;
}

// A row's picture drawn one cell at a time from its expected cells, each character as
// ordinary text of spectrum_font (the font's own tests show that its glyph g is the picture of
// character g).
Picture render_row(const std::vector<ExpectedCell>& cells, int width)
{
    const int height = hex_grid.row_height;
    Canvas canvas(width, height);
    HDC dc = canvas.dc;
    HGDIOBJ old_font = SelectObject(dc, spectrum_font);
    RECT all = {0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    for (size_t i = 0; i < cells.size(); ++i) {
        SetTextColor(dc, cells[i].ink);
        SetBkColor(dc, cells[i].paper);
        char c = char(cells[i].code);
        TextOutA(dc, GRID_LEFT_MARGIN + int(i) * hex_grid.char_width, 0, &c, 1);
    }
    SelectObject(dc, old_font);
    return canvas.picture();
}

// The list box repainted now, with the focus elsewhere so that no focus rectangle shows.
// Pixels past the edge of the screen cannot be read back, and at 144 dpi the widened window
// placed 40 dialog units in reaches past the right edge of a 1280-pixel screen: it is moved
// to the corner first.
Picture painted_grid(HWND window)
{
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetFocus(GetDlgItem(window, IDCANCEL));
    HWND list = grid_of(window);
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return capture_window(list);
}

std::string describe_differences(const Picture& actual, int top, const Picture& expected)
{
    int count = 0;
    int first_x = -1;
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x)
            if (actual.at(x, top + y) != expected.at(x, y)) {
                if (first_x < 0)
                    first_x = x;
                ++count;
            }
    if (count == 0)
        return "";
    int cell = (first_x - GRID_LEFT_MARGIN) / hex_grid.char_width;
    return std::to_string(count) + " pixels differ, the first in cell " + std::to_string(cell);
}

// Every painted row of the view, pixel for pixel.
void expect_rows_as_rendered(HWND window)
{
    HWND list = grid_of(window);
    Picture actual = painted_grid(window);
    int top = int(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
    int rows = (hex_grid.view_length + 15) / 16;
    const uint8_t* view = edit_copy + hex_grid.view_start;
    int checked = 0;
    for (int row = top; row < rows && (row - top + 1) * hex_grid.row_height <= actual.height; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        Picture expected = render_row(
            expected_row(view, hex_grid.view_length, row, hex_grid.cursor_index, hex_grid.edit_mode), actual.width);
        EXPECT_EQ(describe_differences(actual, (row - top) * hex_grid.row_height, expected), "");
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

struct PaintCase {
    const char* what;
    int view_radio;
    bool editable;
    int cursor;
    GridMode mode;
};

const PaintCase PAINT_CASES[] = {
    {"read-only on byte 0", IDC_VIEW_DATA, false, 0, GRID_MODE_READ_ONLY},
    {"high nibble on a keyword token", IDC_VIEW_DATA, true, 0x0D, GRID_MODE_HIGH_NIBBLE},
    {"low nibble", IDC_VIEW_DATA, true, 0x0D, GRID_MODE_LOW_NIBBLE},
    {"character column on a token", IDC_VIEW_DATA, true, 0x0D, GRID_MODE_CHARACTER},
    {"character column on a letter", IDC_VIEW_DATA, true, 0x0E, GRID_MODE_CHARACTER},
    {"the 513th byte alone on row 32", IDC_VIEW_DATA, true, 512, GRID_MODE_HIGH_NIBBLE},
    {"sector header of 14 bytes", IDC_VIEW_SECTOR_HEADER, false, 5, GRID_MODE_READ_ONLY},
    {"record header of 15 bytes", IDC_VIEW_RECORD_HEADER, true, 14, GRID_MODE_CHARACTER},
};

void expect_painted_rows()
{
    bool ran = run_data_window([&](HWND window) {
        HWND list = grid_of(window);
        // Bytes that show every kind of cell: 0x00 (glyph 1), 0x80 (glyph 1 inverse),
        // 0xC1 (glyph 0x41 inverse), 0x7F and 0xFF, besides the BASIC text and tokens.
        uint8_t* data = edit_copy + DATA;
        const uint8_t specials[] = {0x00, 0x80, 0xC1, 0x7F, 0xFF, 0x20, 0xA0, 0x01};
        std::memcpy(data + 0x20, specials, sizeof specials);
        ASSERT_EQ(edit_copy[DATA + 0x0D], 0xEA) << "the keyword REM of line 10";
        ASSERT_EQ(edit_copy[DATA + 0x0E], 'L');
        for (const PaintCase& c : PAINT_CASES) {
            SCOPED_TRACE(c.what);
            SendMessageA(GetDlgItem(window, c.view_radio), BM_CLICK, 0, 0);
            bool editable = hex_grid.edit_mode != GRID_MODE_READ_ONLY;
            if (editable != c.editable)
                SendMessageA(GetDlgItem(window, IDC_HIDE_CHECKSUM), BM_CLICK, 0, 0);
            press_key(list, c.cursor < 256 ? VK_HOME : VK_END);
            hex_grid.cursor_index = c.cursor;
            hex_grid.edit_mode = c.mode;
            expect_rows_as_rendered(window);
            if (c.cursor >= 256)
                continue;
            // The cursor's colours, in so many words.
            Picture picture = painted_grid(window);
            int cw = hex_grid.char_width;
            int y = (c.cursor / 16 - int(SendMessageA(list, LB_GETTOPINDEX, 0, 0))) * hex_grid.row_height;
            int b = c.cursor % 16;
            int digit_cell = 7 + 3 * b + (b >= 8 ? 1 : 0);
            auto cell_area = [&](int cell) {
                return RECT{GRID_LEFT_MARGIN + cell * cw, y, GRID_LEFT_MARGIN + (cell + 1) * cw, y + hex_grid.row_height};
            };
            auto count = [&](int cell, COLORREF colour) {
                return count_pixels(picture, cell_area(cell), [colour](COLORREF p) { return p == colour; });
            };
            EXPECT_GT(count(digit_cell, YELLOW), 0);
            EXPECT_GT(count(digit_cell, c.mode == GRID_MODE_HIGH_NIBBLE ? RED : BLUE), 0);
            EXPECT_GT(count(digit_cell + 1, c.mode == GRID_MODE_LOW_NIBBLE ? RED : BLUE), 0);
            EXPECT_EQ(count(digit_cell + 2, WHITE), cw * hex_grid.row_height) << "the blank after the cursor";
            EXPECT_GT(count(58 + b, YELLOW), 0);
            EXPECT_GT(count(58 + b, c.mode == GRID_MODE_CHARACTER ? RED : BLUE), 0);
        }
        // An inverse glyph (0xC1, not the cursor) is white ink on black paper.
        SendMessageA(GetDlgItem(window, IDC_VIEW_DATA), BM_CLICK, 0, 0);
        Picture picture = painted_grid(window);
        int cw = hex_grid.char_width;
        RECT glyph = {GRID_LEFT_MARGIN + (58 + 2) * cw, 2 * hex_grid.row_height, GRID_LEFT_MARGIN + (59 + 2) * cw,
                      3 * hex_grid.row_height};
        int black = count_pixels(picture, glyph, [](COLORREF p) { return p == BLACK; });
        int white = count_pixels(picture, glyph, [](COLORREF p) { return p == WHITE; });
        EXPECT_GT(white, 0);
        EXPECT_GT(black, white) << "mostly paper, and the paper is black";
        EXPECT_EQ(black + white, cw * hex_grid.row_height);
    }, IDCANCEL);
    EXPECT_TRUE(ran);
}

TEST_F(HexGridTest, rows_show_offsets_hex_and_glyphs_in_the_cells_colours) { expect_painted_rows(); }

// The list box asks for its focus rectangle on its focus row; the row's own picture is
// otherwise the same with and without the focus.
TEST_F(HexGridTest, the_focused_grid_shows_a_dotted_focus_rectangle)
{
    bool ran = run_data_window([&](HWND window) {
        HWND list = grid_of(window);
        Picture without = painted_grid(window);
        SetFocus(list);
        RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        Picture with = capture_window(list);
        // The margin left of cell 0 is white paper but for the rectangle's left edge.
        RECT margin = {0, 0, GRID_LEFT_MARGIN, hex_grid.row_height};
        auto not_white = [](COLORREF c) { return c != WHITE; };
        EXPECT_EQ(count_pixels(without, margin, not_white), 0);
        EXPECT_GT(count_pixels(with, margin, not_white), 0);
        EXPECT_LT(count_pixels(with, margin, not_white), GRID_LEFT_MARGIN * hex_grid.row_height) << "dotted";
        RECT second_row = {0, hex_grid.row_height, GRID_LEFT_MARGIN, 2 * hex_grid.row_height};
        EXPECT_EQ(count_pixels(with, second_row, not_white), 0) << "only the focus row";
    }, IDCANCEL);
    EXPECT_TRUE(ran);
}

TEST_F(HexGridDpi144Test, rows_show_offsets_hex_and_glyphs_in_the_cells_colours) { expect_painted_rows(); }

}  // namespace
