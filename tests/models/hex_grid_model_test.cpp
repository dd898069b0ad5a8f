// The hex grid's logic without windows: keys at the edges of every view size, nibble and
// character entry, the click hit test, row layout, glyphs and cell colours, the views and
// the checksum status text.
#include <gtest/gtest.h>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "image/cartridge_image.h"
#include "ui/editor/hex_grid_model.h"
#include "ui/win32/spectrum_font_model.h"

namespace {

// Drives the grid's functions directly on a plain HexGridState and a sector-sized byte buffer,
// then compares the result, cursor, mode and bytes with expected values. Most tests walk a table:
// grid_state builds a fresh state for the case, one call changes it, and the checks follow. This
// buffer is shared by the tests and keeps its contents from one to the next, so a test whose
// outcome depends on a byte has to set or clear it first. Row layout and hit testing are checked
// separately against written-out columns, and then against each other cell by cell.
uint8_t copy[SECTOR_SIZE];  // the EditCopy under test

// A header and the data, each without and with its checksum byte. 14 and 15 are one partly filled
// row, 512 is exactly 32 full rows, and 513 adds a 33rd row that holds a single byte.
constexpr int VIEW_LENGTHS[] = {14, 15, 512, 513};

// Header-sized views start at the record header, so that no test can confuse a view
// index with a sector offset.
HexGridState grid_state(int view_length, int cursor, GridMode mode, int rows_per_page = 20, int char_width = 8)
{
    HexGridState g;
    // The start follows from the length: 14 and 15 begin at RECORD_FLAG, longer views at DATA. A
    // 513-byte view therefore has the checksum at index 512, the byte at DATA_CHECKSUM.
    g.view_start = view_length > 15 ? DATA : RECORD_FLAG;
    g.view_length = view_length;
    g.cursor_index = cursor;
    g.edit_mode = mode;
    g.rows_per_page = rows_per_page;
    g.char_width = char_width;
    g.row_height = 16;
    return g;
}

// The step of 7 is odd, so the values repeat only after 256 bytes. The 16 bytes of a row all
// differ, and a layout that is off by one byte or one row shows up. Bytes 256 apart are equal, so
// rows 16 apart can be told from each other only by their offset text.
void fill_copy_with_distinct_bytes()
{
    for (int i = 0; i < SECTOR_SIZE; ++i)
        copy[i] = uint8_t(i * 7 + 3);
}

// Gives two upper-case digits for a byte value, with a leading zero where needed: 5 becomes "05".
// Callers must keep to 0-255, because a larger value would print more digits and shift the
// expected columns.
std::string hex2(int value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

// ---------------------------------------------------------------------------
// Keys

struct KeyCase {
    // Shown in the trace when a check fails, so it has to identify the row of the table by itself.
    const char* what;
    int view_length;
    // A page key moves by 16 bytes for each of these rows; the arrow cases do not depend on it.
    int rows_per_page;
    int cursor;
    GridMode mode;
    int key;
    int cursor_after;
    GridMode mode_after;
    // What grid_key must return. MOVED can be expected even where cursor_after equals cursor,
    // because the page keys, Home and End report a move on their edge byte too.
    GridKeyEffect effect;
};

// Runs each case on its own fresh state, so the order of a table does not matter and a failing
// case cannot disturb the next. The checks are non-fatal, so one run lists every mismatch.
void run_key_cases(const KeyCase* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const KeyCase& c = cases[i];
        SCOPED_TRACE(c.what);
        HexGridState g = grid_state(c.view_length, c.cursor, c.mode, c.rows_per_page);
        // Taken before the key, because grid_key changes g in place. A key may alter the cursor
        // and the mode, but the view and the page size must come out as they went in.
        HexGridState before = g;
        EXPECT_EQ(grid_key(g, c.key), c.effect);
        EXPECT_EQ(g.cursor_index, c.cursor_after);
        EXPECT_EQ(g.edit_mode, c.mode_after);
        EXPECT_EQ(g.view_length, before.view_length);
        EXPECT_EQ(g.view_start, before.view_start);
        EXPECT_EQ(g.rows_per_page, before.rows_per_page);
    }
}

// An arrow whose target lies outside the view is refused, not shortened. Down from 497 of 513
// would need index 513, so the cursor stays at 497 and does not slide to 512. The mode stays as
// well: if GRID_MODE_LOW_NIBBLE were reset here, a half-typed byte would start over although the
// cursor never left it.
TEST(GridKeys, arrows_at_their_edges_do_nothing_at_all)
{
    const KeyCase cases[] = {
        {"Left on byte 0", 513, 20, 0, GRID_MODE_HIGH_NIBBLE, GRID_KEY_LEFT, 0, GRID_MODE_HIGH_NIBBLE, KEY_EFFECT_NONE},
        {"Left on byte 0 keeps GRID_MODE_LOW_NIBBLE", 14, 20, 0, GRID_MODE_LOW_NIBBLE, GRID_KEY_LEFT, 0, GRID_MODE_LOW_NIBBLE,
         KEY_EFFECT_NONE},
        {"Left on byte 0 of 512", 512, 20, 0, GRID_MODE_CHARACTER, GRID_KEY_LEFT, 0, GRID_MODE_CHARACTER, KEY_EFFECT_NONE},
        {"Up from the first row's last byte", 513, 20, 15, GRID_MODE_LOW_NIBBLE, GRID_KEY_UP, 15, GRID_MODE_LOW_NIBBLE,
         KEY_EFFECT_NONE},
        {"Up does not go to byte 0 from the first row", 15, 20, 14, GRID_MODE_LOW_NIBBLE, GRID_KEY_UP, 14,
         GRID_MODE_LOW_NIBBLE, KEY_EFFECT_NONE},
        {"Up on byte 0", 512, 20, 0, GRID_MODE_LOW_NIBBLE, GRID_KEY_UP, 0, GRID_MODE_LOW_NIBBLE, KEY_EFFECT_NONE},
        {"Right on the last of 14", 14, 20, 13, GRID_MODE_LOW_NIBBLE, GRID_KEY_RIGHT, 13, GRID_MODE_LOW_NIBBLE,
         KEY_EFFECT_NONE},
        {"Right on the last of 15", 15, 20, 14, GRID_MODE_HIGH_NIBBLE, GRID_KEY_RIGHT, 14, GRID_MODE_HIGH_NIBBLE,
         KEY_EFFECT_NONE},
        {"Right on the last of 512", 512, 20, 511, GRID_MODE_LOW_NIBBLE, GRID_KEY_RIGHT, 511, GRID_MODE_LOW_NIBBLE,
         KEY_EFFECT_NONE},
        {"Right on the last of 513", 513, 20, 512, GRID_MODE_CHARACTER, GRID_KEY_RIGHT, 512, GRID_MODE_CHARACTER,
         KEY_EFFECT_NONE},
        {"Down in a one-row view", 14, 20, 0, GRID_MODE_LOW_NIBBLE, GRID_KEY_DOWN, 0, GRID_MODE_LOW_NIBBLE, KEY_EFFECT_NONE},
        {"Down does not go to the last byte", 15, 20, 1, GRID_MODE_LOW_NIBBLE, GRID_KEY_DOWN, 1, GRID_MODE_LOW_NIBBLE,
         KEY_EFFECT_NONE},
        {"Down from 497 of 513", 513, 20, 497, GRID_MODE_LOW_NIBBLE, GRID_KEY_DOWN, 497, GRID_MODE_LOW_NIBBLE,
         KEY_EFFECT_NONE},
        {"Down from 496 of 512", 512, 20, 496, GRID_MODE_LOW_NIBBLE, GRID_KEY_DOWN, 496, GRID_MODE_LOW_NIBBLE,
         KEY_EFFECT_NONE},
        {"Down on the last row of 513", 513, 20, 512, GRID_MODE_LOW_NIBBLE, GRID_KEY_DOWN, 512, GRID_MODE_LOW_NIBBLE,
         KEY_EFFECT_NONE},
    };
    run_key_cases(cases, sizeof cases / sizeof cases[0]);
}

// An arrow that does move puts a hex mode back to GRID_MODE_HIGH_NIBBLE, so typing starts with the
// first digit of the new byte. Character and read-only modes are kept. Down from 496 of 513 is the
// last step that still fits: 496 + 16 = 512.
TEST(GridKeys, arrows_inside_the_view_move_and_reset_only_a_hex_mode)
{
    const KeyCase cases[] = {
        {"Left from 1", 513, 20, 1, GRID_MODE_LOW_NIBBLE, GRID_KEY_LEFT, 0, GRID_MODE_HIGH_NIBBLE, KEY_EFFECT_MOVED},
        {"Left across rows", 512, 20, 16, GRID_MODE_HIGH_NIBBLE, GRID_KEY_LEFT, 15, GRID_MODE_HIGH_NIBBLE, KEY_EFFECT_MOVED},
        {"Right onto the last of 14", 14, 20, 12, GRID_MODE_LOW_NIBBLE, GRID_KEY_RIGHT, 13, GRID_MODE_HIGH_NIBBLE,
         KEY_EFFECT_MOVED},
        {"Right onto the checksum byte of 15", 15, 20, 13, GRID_MODE_HIGH_NIBBLE, GRID_KEY_RIGHT, 14, GRID_MODE_HIGH_NIBBLE,
         KEY_EFFECT_MOVED},
        {"Right keeps GRID_MODE_READ_ONLY", 14, 20, 0, GRID_MODE_READ_ONLY, GRID_KEY_RIGHT, 1, GRID_MODE_READ_ONLY,
         KEY_EFFECT_MOVED},
        {"Up from 16", 512, 20, 16, GRID_MODE_LOW_NIBBLE, GRID_KEY_UP, 0, GRID_MODE_HIGH_NIBBLE, KEY_EFFECT_MOVED},
        {"Up from the last row of 513", 513, 20, 512, GRID_MODE_CHARACTER, GRID_KEY_UP, 496, GRID_MODE_CHARACTER,
         KEY_EFFECT_MOVED},
        {"Down from 496 of 513", 513, 20, 496, GRID_MODE_LOW_NIBBLE, GRID_KEY_DOWN, 512, GRID_MODE_HIGH_NIBBLE,
         KEY_EFFECT_MOVED},
        {"Down from 495 of 512", 512, 20, 495, GRID_MODE_READ_ONLY, GRID_KEY_DOWN, 511, GRID_MODE_READ_ONLY, KEY_EFFECT_MOVED},
    };
    run_key_cases(cases, sizeof cases / sizeof cases[0]);
}

// Unlike the arrows, these keys clamp to the view. With 20 rows a page is 320 bytes: 193 + 320 =
// 513 becomes 512, and 319 - 320 = -1 becomes 0. They report KEY_EFFECT_MOVED and reset a low
// nibble even when the cursor ends where it began, as with Page Down on the last byte or with a
// page of 0 rows.
TEST(GridKeys, page_home_and_end_always_complete_their_move)
{
    const KeyCase cases[] = {
        {"Page Down by one page", 513, 20, 0, GRID_MODE_LOW_NIBBLE, GRID_KEY_PAGE_DOWN, 320, GRID_MODE_HIGH_NIBBLE,
         KEY_EFFECT_MOVED},
        {"Page Down onto the last byte exactly", 513, 20, 192, GRID_MODE_HIGH_NIBBLE, GRID_KEY_PAGE_DOWN, 512,
         GRID_MODE_HIGH_NIBBLE, KEY_EFFECT_MOVED},
        {"Page Down one past the end of 513", 513, 20, 193, GRID_MODE_LOW_NIBBLE, GRID_KEY_PAGE_DOWN, 512,
         GRID_MODE_HIGH_NIBBLE, KEY_EFFECT_MOVED},
        {"Page Down just past the end of 512", 512, 20, 192, GRID_MODE_CHARACTER, GRID_KEY_PAGE_DOWN, 511,
         GRID_MODE_CHARACTER, KEY_EFFECT_MOVED},
        {"Page Down in a header view", 14, 20, 0, GRID_MODE_LOW_NIBBLE, GRID_KEY_PAGE_DOWN, 13, GRID_MODE_HIGH_NIBBLE,
         KEY_EFFECT_MOVED},
        {"Page Down on the last byte", 15, 20, 14, GRID_MODE_LOW_NIBBLE, GRID_KEY_PAGE_DOWN, 14, GRID_MODE_HIGH_NIBBLE,
         KEY_EFFECT_MOVED},
        {"Page Down with one row per page", 512, 1, 5, GRID_MODE_LOW_NIBBLE, GRID_KEY_PAGE_DOWN, 21, GRID_MODE_HIGH_NIBBLE,
         KEY_EFFECT_MOVED},
        {"Page Down with no whole row per page", 512, 0, 5, GRID_MODE_LOW_NIBBLE, GRID_KEY_PAGE_DOWN, 5,
         GRID_MODE_HIGH_NIBBLE, KEY_EFFECT_MOVED},
        {"Page Up by one page", 513, 20, 512, GRID_MODE_LOW_NIBBLE, GRID_KEY_PAGE_UP, 192, GRID_MODE_HIGH_NIBBLE,
         KEY_EFFECT_MOVED},
        {"Page Up onto byte 0 exactly", 513, 20, 320, GRID_MODE_HIGH_NIBBLE, GRID_KEY_PAGE_UP, 0, GRID_MODE_HIGH_NIBBLE,
         KEY_EFFECT_MOVED},
        {"Page Up one before byte 0", 513, 20, 319, GRID_MODE_LOW_NIBBLE, GRID_KEY_PAGE_UP, 0, GRID_MODE_HIGH_NIBBLE,
         KEY_EFFECT_MOVED},
        {"Page Up on byte 0", 14, 20, 0, GRID_MODE_LOW_NIBBLE, GRID_KEY_PAGE_UP, 0, GRID_MODE_HIGH_NIBBLE, KEY_EFFECT_MOVED},
        {"Page Up with a page as long as the view", 512, 32, 511, GRID_MODE_READ_ONLY, GRID_KEY_PAGE_UP, 0,
         GRID_MODE_READ_ONLY, KEY_EFFECT_MOVED},
        {"Home", 513, 20, 300, GRID_MODE_CHARACTER, GRID_KEY_HOME, 0, GRID_MODE_CHARACTER, KEY_EFFECT_MOVED},
        {"Home on byte 0", 15, 20, 0, GRID_MODE_LOW_NIBBLE, GRID_KEY_HOME, 0, GRID_MODE_HIGH_NIBBLE, KEY_EFFECT_MOVED},
        {"End of 14", 14, 20, 0, GRID_MODE_HIGH_NIBBLE, GRID_KEY_END, 13, GRID_MODE_HIGH_NIBBLE, KEY_EFFECT_MOVED},
        {"End of 15", 15, 20, 3, GRID_MODE_READ_ONLY, GRID_KEY_END, 14, GRID_MODE_READ_ONLY, KEY_EFFECT_MOVED},
        {"End of 513", 513, 20, 0, GRID_MODE_LOW_NIBBLE, GRID_KEY_END, 512, GRID_MODE_HIGH_NIBBLE, KEY_EFFECT_MOVED},
        {"End on the last byte", 512, 20, 511, GRID_MODE_LOW_NIBBLE, GRID_KEY_END, 511, GRID_MODE_HIGH_NIBBLE,
         KEY_EFFECT_MOVED},
    };
    run_key_cases(cases, sizeof cases / sizeof cases[0]);
}

// Both nibble modes go to GRID_MODE_CHARACTER, but the way back always leads to
// GRID_MODE_HIGH_NIBBLE: which digit was due is not remembered. In a read-only grid the key is
// recognised and does nothing, which is KEY_EFFECT_NONE and not KEY_EFFECT_NOT_MINE.
TEST(GridKeys, tab_toggles_between_hex_and_character_and_never_moves)
{
    const KeyCase cases[] = {
        {"from GRID_MODE_HIGH_NIBBLE", 513, 20, 7, GRID_MODE_HIGH_NIBBLE, GRID_KEY_TAB, 7, GRID_MODE_CHARACTER, KEY_EFFECT_REPAINT},
        {"from GRID_MODE_LOW_NIBBLE", 14, 20, 13, GRID_MODE_LOW_NIBBLE, GRID_KEY_TAB, 13, GRID_MODE_CHARACTER, KEY_EFFECT_REPAINT},
        {"from GRID_MODE_CHARACTER", 512, 20, 511, GRID_MODE_CHARACTER, GRID_KEY_TAB, 511, GRID_MODE_HIGH_NIBBLE,
         KEY_EFFECT_REPAINT},
        {"read-only", 15, 20, 4, GRID_MODE_READ_ONLY, GRID_KEY_TAB, 4, GRID_MODE_READ_ONLY, KEY_EFFECT_NONE},
    };
    run_key_cases(cases, sizeof cases / sizeof cases[0]);
}

TEST(GridKeys, every_other_key_is_left_to_the_list_box)
{
    // The Windows virtual-key codes of Tab, Page Up, Page Down, End, Home, Left, Up, Right and
    // Down, written as numbers so that the test does not depend on the GRID_KEY_ constants having
    // the right values.
    const int table_keys[] = {0x09, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28};
    for (int key = 0; key < 256; ++key) {
        bool in_table = false;
        for (int k : table_keys)
            in_table = in_table || k == key;
        if (in_table)
            continue;
        SCOPED_TRACE(key);
        HexGridState g = grid_state(513, 7, GRID_MODE_LOW_NIBBLE);
        // Enter (0x0D) and Escape (0x1B) come through here too. grid_key disowns them; they take
        // effect through grid_char as bytes or through grid_exit_key as ways out.
        EXPECT_EQ(grid_key(g, key), KEY_EFFECT_NOT_MINE);
        EXPECT_EQ(g.cursor_index, 7);
        EXPECT_EQ(g.edit_mode, GRID_MODE_LOW_NIBBLE);
    }
}

// The ways out of a grid that takes every key: none while read-only (the dialog has the
// keys then), Escape only on the hex side (on the character side it is a byte), and no
// other key or modifier leads out.
TEST(GridExits, ctrl_tab_escape_on_the_hex_side_and_ctrl_enter_lead_out)
{
    // Virtual-key codes. For these three keys the code is the same number as the character the key
    // produces, which is why the character pane can store 0x0D and 0x1B.
    constexpr int TAB = 0x09, ENTER = 0x0D, ESCAPE = 0x1B;
    struct Case {
        GridMode mode;
        int key;
        bool control;
        // Changes the outcome only together with Ctrl+Tab, where it turns next into previous.
        // Escape on the hex side cancels with or without it.
        bool shift;
        GridExit exit;
    };
    const Case cases[] = {
        {GRID_MODE_HIGH_NIBBLE, TAB, true, false, GRID_EXIT_NEXT_CONTROL},
        {GRID_MODE_CHARACTER, TAB, true, false, GRID_EXIT_NEXT_CONTROL},
        {GRID_MODE_LOW_NIBBLE, TAB, true, true, GRID_EXIT_PREVIOUS_CONTROL},
        {GRID_MODE_HIGH_NIBBLE, TAB, false, false, GRID_EXIT_NONE},  // Tab alone switches panes
        {GRID_MODE_CHARACTER, TAB, false, true, GRID_EXIT_NONE},
        {GRID_MODE_HIGH_NIBBLE, ESCAPE, false, false, GRID_EXIT_CANCEL},
        {GRID_MODE_LOW_NIBBLE, ESCAPE, false, true, GRID_EXIT_CANCEL},
        {GRID_MODE_CHARACTER, ESCAPE, false, false, GRID_EXIT_NONE},  // stored as a byte
        {GRID_MODE_HIGH_NIBBLE, ESCAPE, true, false, GRID_EXIT_NONE},  // Ctrl+Esc is the system's
        {GRID_MODE_HIGH_NIBBLE, ENTER, true, false, GRID_EXIT_OK},
        {GRID_MODE_CHARACTER, ENTER, true, false, GRID_EXIT_OK},
        {GRID_MODE_CHARACTER, ENTER, false, false, GRID_EXIT_NONE},  // stored as a byte
        {GRID_MODE_READ_ONLY, TAB, true, false, GRID_EXIT_NONE},
        {GRID_MODE_READ_ONLY, ESCAPE, false, false, GRID_EXIT_NONE},
        {GRID_MODE_READ_ONLY, ENTER, true, false, GRID_EXIT_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", key " << c.key << (c.control ? ", Ctrl" : "")
                                        << (c.shift ? ", Shift" : ""));
        HexGridState g = grid_state(513, 7, c.mode);
        // grid_exit_key only classifies the key. Whether Escape is a way out or a byte depends on
        // the mode held in g, so each case builds its own state.
        EXPECT_EQ(grid_exit_key(g, c.key, c.control, c.shift), c.exit);
    }
    for (int key = 0; key < 256; ++key) {
        // These three depend on the modifiers and are covered by the table above; the remaining
        // 253 codes must give no exit with or without Ctrl.
        if (key == TAB || key == ENTER || key == ESCAPE)
            continue;
        for (bool control : {false, true}) {
            // A hex mode is used because all three exits are open in it. In read-only mode the
            // answer would be GRID_EXIT_NONE for the exit keys as well, and the sweep would prove
            // nothing.
            HexGridState g = grid_state(513, 7, GRID_MODE_HIGH_NIBBLE);
            EXPECT_EQ(grid_exit_key(g, key, control, false), GRID_EXIT_NONE) << key;
        }
    }
}

// Tries each key from each cursor position of the four view lengths. An index outside the view
// would make grid_char write to a byte that the view does not show, so staying between 0 and
// length - 1 is the rule the rest of the grid builds on.
TEST(GridKeys, no_key_takes_the_cursor_out_of_the_view)
{
    const int keys[] = {GRID_KEY_TAB,  GRID_KEY_PAGE_UP, GRID_KEY_PAGE_DOWN, GRID_KEY_END,  GRID_KEY_HOME,
                        GRID_KEY_LEFT, GRID_KEY_UP,      GRID_KEY_RIGHT,     GRID_KEY_DOWN};
    // No whole row, one row, half the data (16 rows are 256 bytes), exactly the 512 data bytes,
    // and a page longer than the longest view.
    const int pages[] = {0, 1, 16, 32, 40};
    for (int length : VIEW_LENGTHS)
        for (int rows : pages)
            for (int cursor = 0; cursor < length; ++cursor)
                for (int key : keys) {
                    // Starting in GRID_MODE_LOW_NIBBLE makes an effect visible in the mode: a move
                    // changes it to the high nibble and Tab changes it to character.
                    HexGridState g = grid_state(length, cursor, GRID_MODE_LOW_NIBBLE, rows);
                    GridKeyEffect effect = grid_key(g, key);
                    // Fatal checks stop at the first bad combination, where non-fatal ones could
                    // print thousands of lines.
                    ASSERT_GE(g.cursor_index, 0) << length << " " << rows << " " << cursor << " " << key;
                    ASSERT_LT(g.cursor_index, length) << length << " " << rows << " " << cursor << " " << key;
                    // A hex mode survives a key only when nothing happened.
                    if (g.edit_mode == GRID_MODE_LOW_NIBBLE) {
                        // If a key moved the cursor and left this mode, the next digit would land
                        // in the low half of a byte whose high half was never typed.
                        ASSERT_EQ(effect, KEY_EFFECT_NONE) << length << " " << cursor << " " << key;
                    }
                }
}

// ---------------------------------------------------------------------------
// Characters

struct CharCase {
    const char* what;
    int view_length;
    int cursor;
    GridMode mode;
    uint8_t before;  // the cursor byte
    uint8_t code;
    // The value at the position the cursor had before the call, which is not the cursor's byte any
    // more once it has advanced.
    uint8_t after;
    int cursor_after;
    GridMode mode_after;
    // True when the code was stored, even if it left the byte at the same value: '5' on 0x5C is
    // accepted and the mode goes on to the low nibble.
    bool accepted;
    // False on the last byte of the view, although the character was accepted there, and false
    // after a first digit, which leaves the cursor waiting for the second.
    bool advanced;
};

// A hex digit replaces one half of the byte and keeps the other: 'a' on 0x12 gives 0xA2, then 'F'
// gives 0xAF and moves the cursor from 0 to 1. In character mode the code replaces the whole byte
// and the cursor moves on, control codes included; Tab is the exception, because it switches
// panes. A refused code changes neither byte, cursor nor mode.
TEST(GridChars, one_character_in_each_mode)
{
    const CharCase cases[] = {
        {"a on 0x12 sets the high nibble", 513, 0, GRID_MODE_HIGH_NIBBLE, 0x12, 'a', 0xA2, 0, GRID_MODE_LOW_NIBBLE, true, false},
        {"F then sets the low nibble and advances", 513, 0, GRID_MODE_LOW_NIBBLE, 0xA2, 'F', 0xAF, 1, GRID_MODE_HIGH_NIBBLE,
         true, true},
        {"second digit on the last of 513 stays", 513, 512, GRID_MODE_LOW_NIBBLE, 0x12, '7', 0x17, 512, GRID_MODE_HIGH_NIBBLE,
         true, false},
        {"second digit on the last of 14 stays", 14, 13, GRID_MODE_LOW_NIBBLE, 0xF0, 'e', 0xFE, 13, GRID_MODE_HIGH_NIBBLE,
         true, false},
        {"first digit on the last byte", 15, 14, GRID_MODE_HIGH_NIBBLE, 0x0F, '9', 0x9F, 14, GRID_MODE_LOW_NIBBLE, true,
         false},
        {"second digit at the end of a row advances to the next", 512, 15, GRID_MODE_LOW_NIBBLE, 0x00, 'C', 0x0C, 16,
         GRID_MODE_HIGH_NIBBLE, true, true},
        {"the digit the byte already has is still accepted", 15, 3, GRID_MODE_HIGH_NIBBLE, 0x5C, '5', 0x5C, 3,
         GRID_MODE_LOW_NIBBLE, true, false},
        {"0 clears a nibble", 512, 3, GRID_MODE_LOW_NIBBLE, 0xFF, '0', 0xF0, 4, GRID_MODE_HIGH_NIBBLE, true, true},
        {"g is no digit", 513, 4, GRID_MODE_HIGH_NIBBLE, 0x12, 'g', 0x12, 4, GRID_MODE_HIGH_NIBBLE, false, false},
        {"G is no digit", 513, 4, GRID_MODE_LOW_NIBBLE, 0x12, 'G', 0x12, 4, GRID_MODE_LOW_NIBBLE, false, false},
        {"Backspace in a hex mode", 14, 4, GRID_MODE_LOW_NIBBLE, 0x12, 0x08, 0x12, 4, GRID_MODE_LOW_NIBBLE, false, false},
        {"Tab in a hex mode", 14, 4, GRID_MODE_HIGH_NIBBLE, 0x12, 0x09, 0x12, 4, GRID_MODE_HIGH_NIBBLE, false, false},
        {"A in GRID_MODE_CHARACTER stores 0x41", 513, 0, GRID_MODE_CHARACTER, 0x00, 'A', 0x41, 1, GRID_MODE_CHARACTER, true, true},
        {"Backspace stores 0x08 and advances", 513, 5, GRID_MODE_CHARACTER, 0x41, 0x08, 0x08, 6, GRID_MODE_CHARACTER, true,
         true},
        {"Enter stores 0x0D", 14, 5, GRID_MODE_CHARACTER, 0x41, 0x0D, 0x0D, 6, GRID_MODE_CHARACTER, true, true},
        {"Escape stores 0x1B", 15, 5, GRID_MODE_CHARACTER, 0x41, 0x1B, 0x1B, 6, GRID_MODE_CHARACTER, true, true},
        {"code 0 is stored", 512, 5, GRID_MODE_CHARACTER, 0x41, 0x00, 0x00, 6, GRID_MODE_CHARACTER, true, true},
        {"code 0xFF is stored", 512, 5, GRID_MODE_CHARACTER, 0x41, 0xFF, 0xFF, 6, GRID_MODE_CHARACTER, true, true},
        {"a digit is a character too", 512, 5, GRID_MODE_CHARACTER, 0x41, '7', '7', 6, GRID_MODE_CHARACTER, true, true},
        {"character on the last byte stays", 513, 512, GRID_MODE_CHARACTER, 0x00, 'Z', 'Z', 512, GRID_MODE_CHARACTER, true,
         false},
        {"Tab never stores", 513, 5, GRID_MODE_CHARACTER, 0x41, 0x09, 0x41, 5, GRID_MODE_CHARACTER, false, false},
        {"read-only ignores a digit", 513, 5, GRID_MODE_READ_ONLY, 0x12, '7', 0x12, 5, GRID_MODE_READ_ONLY, false, false},
        {"read-only ignores a letter", 14, 5, GRID_MODE_READ_ONLY, 0x12, 'A', 0x12, 5, GRID_MODE_READ_ONLY, false, false},
    };
    for (const CharCase& c : cases) {
        SCOPED_TRACE(c.what);
        HexGridState g = grid_state(c.view_length, c.cursor, c.mode);
        // A filler that the sweep at the end of the loop compares against, so a write to a wrong
        // offset is caught anywhere in the sector.
        std::memset(copy, 0x77, sizeof copy);
        // Worked out from the starting cursor before the call. After an advance g.cursor_index
        // points to the next byte, and the checks below would look at the wrong one.
        int at = g.view_start + c.cursor;
        copy[at] = c.before;
        GridCharResult r = grid_char(g, copy, c.code);
        EXPECT_EQ(r.accepted, c.accepted);
        EXPECT_EQ(r.cursor_advanced, c.advanced);
        EXPECT_EQ(copy[at], c.after);
        EXPECT_EQ(g.cursor_index, c.cursor_after);
        EXPECT_EQ(g.edit_mode, c.mode_after);
        for (int i = 0; i < SECTOR_SIZE; ++i) {
            if (i != at) {
                ASSERT_EQ(copy[i], 0x77) << "byte " << i << " changed";
            }
        }
    }
}

// Runs through all 256 codes in both nibble modes, and takes the expected value from strtol
// instead of a second digit table.
TEST(GridChars, hex_modes_accept_exactly_the_hex_digits_of_either_case)
{
    for (GridMode mode : {GRID_MODE_HIGH_NIBBLE, GRID_MODE_LOW_NIBBLE}) {
        for (int code = 0; code < 256; ++code) {
            SCOPED_TRACE(code);
            HexGridState g = grid_state(512, 100, mode);
            // The halves differ, so it shows which one was replaced: 'c' gives 0xCA in the
            // high-nibble mode and 0x5C in the low-nibble mode. It is set again for each code
            // because the previous digit changed it.
            copy[DATA + 100] = 0x5A;
            GridCharResult r = grid_char(g, copy, uint8_t(code));
            // The limit of 128 settles the upper codes without asking isxdigit, so only 0-9, A-F
            // and a-f count as digits.
            bool digit = code < 128 && std::isxdigit(code);
            ASSERT_EQ(r.accepted, digit);
            if (!digit) {
                EXPECT_EQ(copy[DATA + 100], 0x5A);
                EXPECT_EQ(g.edit_mode, mode);
                continue;
            }
            // strtol needs a terminated string, hence the zero after the single character. Base 16
            // accepts either case.
            char text[2] = {char(code), 0};
            int value = int(std::strtol(text, nullptr, 16));
            if (mode == GRID_MODE_HIGH_NIBBLE)
                EXPECT_EQ(copy[DATA + 100], value * 16 + 0xA);
            else
                EXPECT_EQ(copy[DATA + 100], 0x50 + value);
        }
    }
}

// Read-only has to hold by mode alone. The view here is 513 bytes with the cursor on the checksum
// byte, so the result cannot come from that byte being outside the view.
TEST(GridChars, read_only_ignores_every_code)
{
    for (int code = 0; code < 256; ++code) {
        HexGridState g = grid_state(513, 512, GRID_MODE_READ_ONLY);
        copy[DATA_CHECKSUM] = 0x33;
        GridCharResult r = grid_char(g, copy, uint8_t(code));
        EXPECT_FALSE(r.accepted) << code;
        EXPECT_FALSE(r.cursor_advanced) << code;
        EXPECT_EQ(copy[DATA_CHECKSUM], 0x33) << code;
        EXPECT_EQ(g.cursor_index, 512) << code;
    }
}

// A view index becomes a sector offset by adding view_start. Index 14 is HEADER_CHECKSUM in the
// sector header and RECORD_CHECKSUM in the record header, and index 512 of the data is
// DATA_CHECKSUM.
TEST(GridChars, the_cursor_byte_is_found_through_view_start)
{
    struct Case {
        GridView view;
        int cursor;
        int offset;  // in the sector
    };
    const Case cases[] = {
        {GRID_VIEW_SECTOR_HEADER, 14, HEADER_CHECKSUM},
        {GRID_VIEW_RECORD_HEADER, 0, RECORD_FLAG},
        {GRID_VIEW_RECORD_HEADER, 14, RECORD_CHECKSUM},
        {GRID_VIEW_DATA, 0, DATA},
        {GRID_VIEW_DATA, 512, DATA_CHECKSUM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        HexGridState g = grid_state(15, 0, GRID_MODE_READ_ONLY);
        // Must come before the cursor and the mode are set, because choose_view puts the cursor
        // back to 0 and picks its own mode.
        choose_view(g, c.view, false);
        g.cursor_index = c.cursor;
        // Character mode stores 'Q' as a whole byte with one call; a hex mode would refuse it.
        g.edit_mode = GRID_MODE_CHARACTER;
        std::memset(copy, 0, sizeof copy);
        grid_char(g, copy, 'Q');
        for (int i = 0; i < SECTOR_SIZE; ++i)
            ASSERT_EQ(copy[i], i == c.offset ? 'Q' : 0) << "byte " << i;
    }
}

TEST(GridChars, typing_on_fills_the_view_and_then_overwrites_its_last_byte)
{
    // 15 digit pairs into a 14-byte view: pairs 0-12 land on bytes 0-12, the last two
    // pairs both on byte 13.
    HexGridState g = grid_state(14, 0, GRID_MODE_HIGH_NIBBLE);
    std::memset(copy, 0, sizeof copy);
    for (int pair = 0; pair < 15; ++pair) {
        // Pair n types the value n * 17, which is the same digit twice: pair 1 is "11" and pair 14
        // is "EE". Each byte therefore tells which pair wrote it.
        std::string digits = hex2(pair * 17 % 256);
        // hex2 gives upper case, so lowering the first digit makes pairs 10 to 14 use both cases,
        // as in "aA". Decimal digits pass through tolower unchanged.
        grid_char(g, copy, uint8_t(std::tolower(digits[0])));
        grid_char(g, copy, uint8_t(digits[1]));
    }
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(copy[RECORD_FLAG + i], i * 17 % 256) << i;
    // Pair 13 wrote 0xDD here and pair 14 then replaced it with 0xEE, because the cursor cannot
    // leave the last byte.
    EXPECT_EQ(copy[RECORD_FLAG + 13], 14 * 17 % 256);
    EXPECT_EQ(copy[RECORD_FLAG + 14], 0) << "nothing is written past the view";
    EXPECT_EQ(g.cursor_index, 13);
    // The second digit returns to the high nibble even where the cursor cannot advance. Without
    // that, pair 14 would not start with the high half of the byte and would not replace it
    // cleanly.
    EXPECT_EQ(g.edit_mode, GRID_MODE_HIGH_NIBBLE);
}

// Each digit is written to the buffer at once; nothing is held back until the pair is complete.
// Leaving a byte half way therefore keeps the new high nibble next to the old low one.
TEST(GridChars, a_digit_then_a_key_leaves_the_half_changed_byte)
{
    // An arrow abandons the byte and starts the next one afresh.
    HexGridState g = grid_state(513, 0, GRID_MODE_HIGH_NIBBLE);
    copy[DATA] = 0x12;
    copy[DATA + 1] = 0x34;
    grid_char(g, copy, 'a');
    EXPECT_EQ(grid_key(g, GRID_KEY_RIGHT), KEY_EFFECT_MOVED);
    // 'a' replaced the 1 of 0x12 and the 2 stayed. Moving on neither undoes nor completes the
    // byte.
    EXPECT_EQ(copy[DATA], 0xA2);
    EXPECT_EQ(g.edit_mode, GRID_MODE_HIGH_NIBBLE);
    grid_char(g, copy, '9');
    EXPECT_EQ(copy[DATA + 1], 0x94) << "the next digit is a high nibble";

    // Left on byte 0 changes nothing, so the next digit completes the byte.
    g = grid_state(513, 0, GRID_MODE_HIGH_NIBBLE);
    // Put back because the first part of the test left 0xA2 here, and then 'a' would have changed
    // nothing.
    copy[DATA] = 0x12;
    grid_char(g, copy, 'a');
    EXPECT_EQ(grid_key(g, GRID_KEY_LEFT), KEY_EFFECT_NONE);
    EXPECT_EQ(g.edit_mode, GRID_MODE_LOW_NIBBLE);
    GridCharResult r = grid_char(g, copy, 'F');
    EXPECT_EQ(copy[DATA], 0xAF);
    EXPECT_TRUE(r.cursor_advanced);
    EXPECT_EQ(g.cursor_index, 1);

    // Tab in the middle of a byte keeps the half-changed value too.
    g = grid_state(513, 0, GRID_MODE_HIGH_NIBBLE);
    copy[DATA] = 0x12;
    grid_char(g, copy, 'b');
    EXPECT_EQ(grid_key(g, GRID_KEY_TAB), KEY_EFFECT_REPAINT);
    EXPECT_EQ(copy[DATA], 0xB2);
    // Tab does not count as leaving the byte: the cursor stays, but the grid is now in character
    // mode, so the next character would replace all of 0xB2.
    EXPECT_EQ(g.cursor_index, 0);
}

// ---------------------------------------------------------------------------
// Clicks

// A point inside cell `cell` of a row: cells are char_width wide from 2 pixels in.
int x_in_cell(int cell, int dx, int char_width) { return 2 + cell * char_width + dx; }

struct HitCase {
    const char* what;
    int view_length;
    // A row number within the view; -1 stands for a click that is on no row.
    int row;
    // Columns counted from 0: 0-3 offset, 4-6 the first separator, 7-30 bytes 0-7 with three cells
    // each, 31 the gap between the halves, 32-55 bytes 8-15, 56-57 the second separator, 58-73 the
    // glyphs.
    int cell;
    bool hit;
    // The view index to be selected. It is not looked at for a miss, where the cursor must stay as
    // it was.
    int index;
    GridMode mode;  // for a hit from an editable mode
};

// Byte b of a row has its first digit in cell 7 + 3 * b, plus 1 from b = 8 on because of the gap,
// and its glyph in cell 58 + b. Byte 15 is thus at 7 + 45 + 1 = 53 and 73. The blank after a byte
// is no hit, nor is a place whose index is past the end of the view.
TEST(GridHitTest, every_column_class_of_the_row)
{
    const HitCase cases[] = {
        {"offset, first cell", 513, 0, 0, false, 0, GRID_MODE_READ_ONLY},
        {"offset, last cell", 513, 0, 3, false, 0, GRID_MODE_READ_ONLY},
        {"blank before the bar", 513, 0, 4, false, 0, GRID_MODE_READ_ONLY},
        {"bar of \" | \"", 513, 0, 5, false, 0, GRID_MODE_READ_ONLY},
        {"blank after the bar", 513, 0, 6, false, 0, GRID_MODE_READ_ONLY},
        {"first digit of byte 0", 513, 0, 7, true, 0, GRID_MODE_HIGH_NIBBLE},
        {"second digit of byte 0", 513, 0, 8, true, 0, GRID_MODE_LOW_NIBBLE},
        {"blank between cells", 513, 0, 9, false, 0, GRID_MODE_READ_ONLY},
        {"first digit of byte 1", 513, 0, 10, true, 1, GRID_MODE_HIGH_NIBBLE},
        {"second digit of byte 7", 513, 0, 29, true, 7, GRID_MODE_LOW_NIBBLE},
        {"blank after byte 7", 513, 0, 30, false, 0, GRID_MODE_READ_ONLY},
        {"extra blank between the halves", 513, 0, 31, false, 0, GRID_MODE_READ_ONLY},
        {"first digit of byte 8", 513, 0, 32, true, 8, GRID_MODE_HIGH_NIBBLE},
        {"second digit of byte 8", 513, 0, 33, true, 8, GRID_MODE_LOW_NIBBLE},
        {"blank after byte 8", 513, 0, 34, false, 0, GRID_MODE_READ_ONLY},
        {"first digit of byte 15", 513, 0, 53, true, 15, GRID_MODE_HIGH_NIBBLE},
        {"second digit of byte 15", 513, 0, 54, true, 15, GRID_MODE_LOW_NIBBLE},
        {"blank after byte 15", 513, 0, 55, false, 0, GRID_MODE_READ_ONLY},
        {"bar of \"| \"", 513, 0, 56, false, 0, GRID_MODE_READ_ONLY},
        {"blank of \"| \"", 513, 0, 57, false, 0, GRID_MODE_READ_ONLY},
        {"glyph 0", 513, 0, 58, true, 0, GRID_MODE_CHARACTER},
        {"glyph 8", 513, 0, 66, true, 8, GRID_MODE_CHARACTER},
        {"glyph 15", 513, 0, 73, true, 15, GRID_MODE_CHARACTER},
        {"right of the row", 513, 0, 74, false, 0, GRID_MODE_READ_ONLY},
        {"far right of the row", 513, 0, 200, false, 0, GRID_MODE_READ_ONLY},
        {"second row", 513, 1, 10, true, 17, GRID_MODE_HIGH_NIBBLE},
        {"last glyph of 512", 512, 31, 73, true, 511, GRID_MODE_CHARACTER},
        {"last row of 513, first digit", 513, 32, 7, true, 512, GRID_MODE_HIGH_NIBBLE},
        {"last row of 513, second digit", 513, 32, 8, true, 512, GRID_MODE_LOW_NIBBLE},
        {"last row of 513, glyph", 513, 32, 58, true, 512, GRID_MODE_CHARACTER},
        {"last row of 513, byte past the end", 513, 32, 10, false, 0, GRID_MODE_READ_ONLY},
        {"last row of 513, glyph past the end", 513, 32, 59, false, 0, GRID_MODE_READ_ONLY},
        {"a row past the end of 512", 512, 32, 7, false, 0, GRID_MODE_READ_ONLY},
        {"14: last byte", 14, 0, 47, true, 13, GRID_MODE_HIGH_NIBBLE},
        {"14: blank byte past the end", 14, 0, 50, false, 0, GRID_MODE_READ_ONLY},
        {"14: last glyph", 14, 0, 71, true, 13, GRID_MODE_CHARACTER},
        {"14: glyph place past the end", 14, 0, 72, false, 0, GRID_MODE_READ_ONLY},
        {"15: second digit of the checksum byte", 15, 0, 51, true, 14, GRID_MODE_LOW_NIBBLE},
        {"no row", 513, -1, 7, false, 0, GRID_MODE_READ_ONLY},
    };
    // Two starting states, so that every hit changes at least one of them.
    struct Start {
        int cursor;
        GridMode mode;
    };
    // The read-only start shows that a click there still moves the cursor but does not make the
    // grid editable.
    const Start starts[] = {{1, GRID_MODE_HIGH_NIBBLE}, {2, GRID_MODE_CHARACTER}, {3, GRID_MODE_READ_ONLY}};
    for (const HitCase& c : cases)
        for (int width : {8, 7, 13})
            for (int dx : {0, width - 1})
                for (const Start& s : starts) {
                    SCOPED_TRACE(std::string(c.what) + ", char_width " + std::to_string(width) + ", dx " +
                                 std::to_string(dx) + ", mode " + std::to_string(s.mode));
                    HexGridState g = grid_state(c.view_length, s.cursor, s.mode, 20, width);
                    // dx is 0 or width - 1, the first and the last pixel of the cell, so a
                    // boundary that is off by one pixel fails. For cell 7 at width 7 those are x =
                    // 51 and x = 57.
                    bool hit = grid_hit_test(g, c.row, x_in_cell(c.cell, dx, width));
                    EXPECT_EQ(hit, c.hit);
                    EXPECT_EQ(g.cursor_index, c.hit ? c.index : s.cursor);
                    // The condition as a whole picks the mode: the clicked column decides it only
                    // on a hit in an editable grid, otherwise the starting mode stays.
                    EXPECT_EQ(g.edit_mode, c.hit && s.mode != GRID_MODE_READ_ONLY ? c.mode : s.mode);
                }
}

// Ends with 2 + 7 * 8 - 1 = 57, the last pixel of the blank before the first digit at width 8. One
// pixel further, at 58, the click would select byte 0.
TEST(GridHitTest, points_left_of_the_first_digit_give_no_hit)
{
    // x - 2 between -(char_width - 1) and 0 divides to 0, not -1; k is negative either way.
    for (int x : {-1000, -9, -8, -1, 0, 1, 2, 9, 2 + 7 * 8 - 1}) {
        HexGridState g = grid_state(513, 5, GRID_MODE_LOW_NIBBLE, 20, 8);
        EXPECT_FALSE(grid_hit_test(g, 0, x)) << x;
        EXPECT_EQ(g.cursor_index, 5) << x;
        EXPECT_EQ(g.edit_mode, GRID_MODE_LOW_NIBBLE) << x;
    }
}

// ---------------------------------------------------------------------------
// Row layout

std::string row_text(const GridRow& row)
{
    // Collects the characters up to the first glyph cell, so the result is the offset, both
    // separators and the hex columns, 58 characters for a row inside the view.
    std::string text;
    // The count is tested first, because cells from cell_count on were not laid out for this row.
    for (int i = 0; i < row.cell_count && row.cells[i].kind != CELL_GLYPH; ++i)
        text += row.cells[i].character;
    return text;
}

// The 24 cells of one half for the view bytes from `first`.
std::string half_text(const uint8_t* view, int first, int view_length)
{
    std::string text;
    // Always goes through eight places, so a half is 24 characters wide even when the view ends
    // inside it or before it.
    for (int i = first; i < first + 8; ++i)
        text += i < view_length ? hex2(view[i]) + " " : "   ";
    return text;
}

// Row 32 starts at 32 * 16 = 512 = 0x0200 and holds the checksum byte alone. Its 59 cells are the
// 58 fixed ones and one glyph.
TEST(GridRowLayout, the_last_row_of_a_513_byte_view)
{
    fill_copy_with_distinct_bytes();
    HexGridState g = grid_state(513, 0, GRID_MODE_HIGH_NIBBLE);
    GridRow row;
    EXPECT_EQ(lay_out_grid_row(g, copy, 32, row), 59);
    EXPECT_EQ(row.cell_count, 59);
    // The 21 blanks are the seven missing bytes of the first half with three cells each, then
    // comes the gap between the halves, then 24 blanks for the second half. The missing bytes keep
    // their cells, so the bar stays in its column.
    std::string expected = "0200 | " + hex2(copy[DATA_CHECKSUM]) + " " + std::string(21, ' ') + " " +
                           std::string(24, ' ') + "| ";
    EXPECT_EQ(row_text(row), expected);
    EXPECT_EQ(row.cells[58].kind, CELL_GLYPH);
    EXPECT_EQ(row.cells[58].view_index, 512);
}

TEST(GridRowLayout, a_14_byte_header_view_ends_in_six_blanks_and_14_glyphs)
{
    fill_copy_with_distinct_bytes();
    HexGridState g = grid_state(14, 0, GRID_MODE_READ_ONLY);
    const uint8_t* view = copy + RECORD_FLAG;
    GridRow row;
    // The return value is the number of cells, 72 here. Only the glyphs are cut off at the end of
    // the view; the hex part keeps its full width.
    EXPECT_EQ(lay_out_grid_row(g, copy, 0, row), 58 + 14);
    std::string expected = "0000 | " + half_text(view, 0, 14) + " " + half_text(view, 8, 14) + "| ";
    // Checks the expected text itself: bytes 14 and 15 take cells 50-55, since 7 + 3 * 14 + 1 =
    // 50. If half_text were wrong here, the comparison below would mean little.
    ASSERT_EQ(expected.substr(50, 6), "      ");
    EXPECT_EQ(row_text(row), expected);
    for (int j = 0; j < 14; ++j) {
        EXPECT_EQ(row.cells[58 + j].kind, CELL_GLYPH);
        EXPECT_EQ(row.cells[58 + j].view_index, j);
    }
}

// The offset counts from the start of the view and not of the sector: the first data row shows
// 0000 although it begins at DATA, and row 31 shows 01F0, which is 496.
TEST(GridRowLayout, a_full_row_shows_its_offset_within_the_view)
{
    fill_copy_with_distinct_bytes();
    HexGridState g = grid_state(512, 0, GRID_MODE_HIGH_NIBBLE);
    const uint8_t* view = copy + DATA;
    GridRow row;
    for (int r = 0; r < 32; ++r) {
        SCOPED_TRACE(r);
        ASSERT_EQ(lay_out_grid_row(g, copy, r, row), GRID_ROW_CELLS);
        char offset[8];
        std::snprintf(offset, sizeof offset, "%04X", 16 * r);
        std::string expected =
            std::string(offset) + " | " + half_text(view, 16 * r, 512) + " " + half_text(view, 16 * r + 8, 512) + "| ";
        EXPECT_EQ(row_text(row), expected);
    }
}

// Row numbers start at 0, so 513 bytes have rows 0 to 32 and row 33 is the first one outside. A
// negative row must be refused as well.
TEST(GridRowLayout, rows_outside_the_view_have_no_cells)
{
    struct Case {
        int view_length;
        int row;
    };
    const Case cases[] = {{14, 1}, {15, 1}, {512, 32}, {513, 33}, {513, -1}, {14, -1}};
    for (const Case& c : cases) {
        HexGridState g = grid_state(c.view_length, 0, GRID_MODE_HIGH_NIBBLE);
        GridRow row;
        // A leftover count, as when the caller uses the same GridRow again. The function has to
        // write the 0 itself; returning 0 is not enough, since a painter may go by cell_count.
        row.cell_count = 99;
        EXPECT_EQ(lay_out_grid_row(g, copy, c.row, row), 0) << c.view_length << " row " << c.row;
        EXPECT_EQ(row.cell_count, 0);
    }
}

// The kind and view index of a cell are what ties its place to a byte, so both are checked for
// each place of each row, including places past the end of the view.
TEST(GridRowLayout, every_cell_has_its_kind_and_byte)
{
    fill_copy_with_distinct_bytes();
    for (int length : VIEW_LENGTHS) {
        HexGridState g = grid_state(length, 0, GRID_MODE_HIGH_NIBBLE);
        for (int r = 0; r < grid_row_count(g); ++r) {
            GridRow row;
            lay_out_grid_row(g, copy, r, row);
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(row.cells[c].kind, CELL_OFFSET);
            for (int c : {4, 5, 6, 56, 57})
                EXPECT_EQ(row.cells[c].kind, CELL_SEPARATOR);
            // The gap between the halves belongs to no byte and is CELL_BLANK, unlike the blank
            // after a byte, which is CELL_BYTE_BLANK.
            EXPECT_EQ(row.cells[31].kind, CELL_BLANK);
            for (int b = 0; b < 16; ++b) {
                SCOPED_TRACE(std::to_string(length) + " row " + std::to_string(r) + " byte " + std::to_string(b));
                // Byte 7 starts at 7 + 21 = 28, and byte 8 at 7 + 24 + 1 = 32, one further because
                // of the gap in cell 31.
                int cell = 7 + 3 * b + (b >= 8 ? 1 : 0);
                int index = 16 * r + b;
                if (index < length) {
                    EXPECT_EQ(row.cells[cell].kind, CELL_HIGH_DIGIT);
                    EXPECT_EQ(row.cells[cell + 1].kind, CELL_LOW_DIGIT);
                    EXPECT_EQ(row.cells[cell + 2].kind, CELL_BYTE_BLANK);
                    // The blank after the two digits carries the index of its byte too, although a
                    // click on it selects nothing.
                    for (int k = 0; k < 3; ++k)
                        EXPECT_EQ(row.cells[cell + k].view_index, index);
                    // Fatal, so that the glyph cell on the next line is not read when the row was
                    // laid out too short.
                    ASSERT_LT(58 + b, row.cell_count);
                    EXPECT_EQ(row.cells[58 + b].view_index, index);
                } else {
                    // A missing byte still fills its three cells with spaces. If they were
                    // dropped, the separator and the glyphs would move left in the last row.
                    for (int k = 0; k < 3; ++k) {
                        EXPECT_EQ(row.cells[cell + k].kind, CELL_BLANK);
                        EXPECT_EQ(row.cells[cell + k].character, ' ');
                    }
                    EXPECT_LE(row.cell_count, 58 + b) << "no glyph after the last byte";
                }
            }
        }
    }
}

// The top bit of the byte decides inverse video and the low seven bits the glyph, with 0 replaced
// by 1. So 0xC1 shows glyph 0x41 inverse, while 0x00 and 0x80 both show glyph 1, plain and
// inverse.
TEST(GridRowLayout, glyph_indices_and_inverse_video)
{
    struct Case {
        uint8_t byte;
        uint8_t glyph;
        bool inverse;
    };
    const Case cases[] = {
        {0x00, 1, false},    {0x01, 1, false},    {0x20, 0x20, false}, {0x41, 0x41, false}, {0x7F, 0x7F, false},
        {0x80, 1, true},     {0x81, 1, true},     {0xC1, 0x41, true},  {0xFF, 0x7F, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.byte));
        HexGridState g = grid_state(513, 0, GRID_MODE_HIGH_NIBBLE);
        // View index 20 is row 1, place 4, since 16 + 4 = 20; its glyph is in cell 58 + 4.
        copy[DATA + 20] = c.byte;
        GridRow row;
        lay_out_grid_row(g, copy, 1, row);
        const RowCell& cell = row.cells[58 + 4];
        EXPECT_EQ(cell.glyph, c.glyph);
        EXPECT_EQ(cell.inverse, c.inverse);
        // glyph_index must agree with the laid out cell, but it returns no inverse flag; that
        // comes only with the cell.
        EXPECT_EQ(glyph_index(c.byte), c.glyph);
    }
}

// ---------------------------------------------------------------------------
// Colours

struct Colours {
    GridColour text;
    GridColour background;
};

// Failures are reported at the lines of this helper, so the text passed in and the caller's trace
// are what identify the cell.
void expect_colours(const RowCell& cell, Colours expected, const char* what)
{
    EXPECT_EQ(cell.text, expected.text) << what;
    EXPECT_EQ(cell.background, expected.background) << what;
}

constexpr Colours BLACK_ON_WHITE = {GRID_COLOUR_BLACK, GRID_COLOUR_WHITE};
// A glyph away from the cursor whose byte is 0x80 or more: the plain colours exchanged, which is
// how inverse video is drawn.
constexpr Colours WHITE_ON_BLACK = {GRID_COLOUR_WHITE, GRID_COLOUR_BLACK};
constexpr Colours YELLOW_ON_RED = {GRID_COLOUR_YELLOW, GRID_COLOUR_RED};
constexpr Colours YELLOW_ON_BLUE = {GRID_COLOUR_YELLOW, GRID_COLOUR_BLUE};
// The red cursor glyph of a byte from 0x80 up, again with text and background exchanged.
// BLUE_ON_YELLOW is the same for a cursor glyph that is not the place of entry.
constexpr Colours RED_ON_YELLOW = {GRID_COLOUR_RED, GRID_COLOUR_YELLOW};
constexpr Colours BLUE_ON_YELLOW = {GRID_COLOUR_BLUE, GRID_COLOUR_YELLOW};

// Red marks where the next character goes: the first digit, the second digit or the glyph,
// according to the mode. The other two cells of the cursor byte are blue. A byte from 0x80 up
// exchanges the colours of its glyph and leaves the digits alone, so 0xC1 in character mode has
// blue digits and a red-on-yellow glyph.
TEST(GridColours, the_cursor_byte_by_mode_and_value)
{
    struct Case {
        GridMode mode;
        uint8_t byte;
        Colours high, low, glyph;
    };
    const Case cases[] = {
        {GRID_MODE_HIGH_NIBBLE, 0x41, YELLOW_ON_RED, YELLOW_ON_BLUE, YELLOW_ON_BLUE},
        {GRID_MODE_LOW_NIBBLE, 0x41, YELLOW_ON_BLUE, YELLOW_ON_RED, YELLOW_ON_BLUE},
        {GRID_MODE_READ_ONLY, 0x41, YELLOW_ON_BLUE, YELLOW_ON_BLUE, YELLOW_ON_BLUE},
        {GRID_MODE_CHARACTER, 0x41, YELLOW_ON_BLUE, YELLOW_ON_BLUE, YELLOW_ON_RED},
        {GRID_MODE_CHARACTER, 0x7F, YELLOW_ON_BLUE, YELLOW_ON_BLUE, YELLOW_ON_RED},
        {GRID_MODE_CHARACTER, 0x80, YELLOW_ON_BLUE, YELLOW_ON_BLUE, RED_ON_YELLOW},
        {GRID_MODE_CHARACTER, 0xC1, YELLOW_ON_BLUE, YELLOW_ON_BLUE, RED_ON_YELLOW},
        {GRID_MODE_HIGH_NIBBLE, 0xC1, YELLOW_ON_RED, YELLOW_ON_BLUE, BLUE_ON_YELLOW},
        {GRID_MODE_LOW_NIBBLE, 0x80, YELLOW_ON_BLUE, YELLOW_ON_RED, BLUE_ON_YELLOW},
        {GRID_MODE_READ_ONLY, 0xFF, YELLOW_ON_BLUE, YELLOW_ON_BLUE, BLUE_ON_YELLOW},
        {GRID_MODE_HIGH_NIBBLE, 0x00, YELLOW_ON_RED, YELLOW_ON_BLUE, YELLOW_ON_BLUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", byte " + std::to_string(c.byte));
        // The cursor on view index 17 (row 1, place 1), between a plain and an inverse byte.
        HexGridState g = grid_state(513, 17, c.mode);
        // The neighbours have fixed values, one below 0x80 and one above, so they show that the
        // cursor colours do not spread and that inverse video works without the cursor.
        copy[DATA + 16] = 0x41;
        copy[DATA + 17] = c.byte;
        copy[DATA + 18] = 0xC1;
        GridRow row;
        lay_out_grid_row(g, copy, 1, row);
        // Place 1 of the row has its digits in cells 10 and 11, its blank in 12 and its glyph in
        // 59.
        expect_colours(row.cells[10], c.high, "first digit");
        expect_colours(row.cells[11], c.low, "second digit");
        // This blank has the view index of the cursor byte but must not be highlighted, so
        // colouring by index alone would fail here.
        expect_colours(row.cells[12], BLACK_ON_WHITE, "blank after the cursor byte");
        expect_colours(row.cells[59], c.glyph, "glyph");
        expect_colours(row.cells[7], BLACK_ON_WHITE, "digit of the byte before");
        expect_colours(row.cells[14], BLACK_ON_WHITE, "digit of the byte after");
        expect_colours(row.cells[58], BLACK_ON_WHITE, "glyph below 0x80");
        expect_colours(row.cells[60], WHITE_ON_BLACK, "glyph of 0x80 or more");
        for (int cell : {0, 3, 4, 5, 6, 31, 56, 57})
            expect_colours(row.cells[cell], BLACK_ON_WHITE, "offset, separators and blanks");
    }
}

TEST(GridColours, read_only_shows_no_red_and_rows_without_the_cursor_no_yellow)
{
    HexGridState g = grid_state(513, 40, GRID_MODE_READ_ONLY);
    // The start values 0, 16, ... 240 together with i % 16 bring all 256 byte values into the grid
    // over the 16 passes. The cursor byte, at place 8 of its row, goes from 0x08 to 0xF8 and so is
    // shown both plain and inverse.
    for (int value = 0; value < 256; value += 16) {
        for (int i = 0; i < 513; ++i)
            copy[DATA + i] = uint8_t(value + i % 16);
        for (int r = 0; r < grid_row_count(g); ++r) {
            GridRow row;
            lay_out_grid_row(g, copy, r, row);
            for (int c = 0; c < row.cell_count; ++c) {
                const RowCell& cell = row.cells[c];
                ASSERT_NE(cell.text, GRID_COLOUR_RED) << value << " row " << r << " cell " << c;
                ASSERT_NE(cell.background, GRID_COLOUR_RED) << value << " row " << r << " cell " << c;
                // Index 40 is in row 2. That row is left out of this check because its cursor byte
                // is drawn with yellow.
                if (r != 40 / 16) {
                    ASSERT_NE(cell.text, GRID_COLOUR_YELLOW) << value << " row " << r << " cell " << c;
                    ASSERT_NE(cell.background, GRID_COLOUR_YELLOW) << value << " row " << r << " cell " << c;
                }
            }
        }
    }
}

// GRID_RGB is indexed by the colour constant, so its entries must stay in the order of the enum.
// Reordering one without the other would swap colours without a compiler error.
TEST(GridColours, the_five_colours)
{
    struct Case {
        GridColour colour;
        int red, green, blue;
    };
    const Case cases[] = {
        {GRID_COLOUR_WHITE, 255, 255, 255}, {GRID_COLOUR_BLACK, 0, 0, 0},  {GRID_COLOUR_YELLOW, 255, 255, 0},
        {GRID_COLOUR_RED, 255, 0, 0},       {GRID_COLOUR_BLUE, 0, 0, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GRID_RGB[c.colour].red, c.red) << c.colour;
        EXPECT_EQ(GRID_RGB[c.colour].green, c.green) << c.colour;
        EXPECT_EQ(GRID_RGB[c.colour].blue, c.blue) << c.colour;
    }
}

// ---------------------------------------------------------------------------
// The layout and the hit test agree

TEST(GridLayoutAndHitTest, a_click_on_a_cell_selects_what_the_cell_shows)
{
    fill_copy_with_distinct_bytes();
    for (int length : VIEW_LENGTHS)
        for (int width = 5; width <= 12; ++width) {
            // Used for the layout alone and never clicked. The clicks below go to a separate
            // state, so one click cannot change what the next is compared with.
            HexGridState shown = grid_state(length, 0, GRID_MODE_HIGH_NIBBLE, 20, width);
            for (int r = 0; r < grid_row_count(shown); ++r) {
                GridRow row;
                lay_out_grid_row(shown, copy, r, row);
                // Goes two cells past the longest row, so clicks to the right of the glyphs are
                // included.
                for (int c = 0; c < GRID_ROW_CELLS + 2; ++c) {
                    SCOPED_TRACE(std::to_string(length) + " width " + std::to_string(width) + " row " +
                                 std::to_string(r) + " cell " + std::to_string(c));
                    // Stays null past the end of the row. The test of cell comes first in the next
                    // statement, so such a place counts as not clickable and is not dereferenced.
                    const RowCell* cell = c < row.cell_count ? &row.cells[c] : nullptr;
                    bool clickable = cell && (cell->kind == CELL_HIGH_DIGIT || cell->kind == CELL_LOW_DIGIT ||
                                              cell->kind == CELL_GLYPH);
                    HexGridState g = grid_state(length, length - 1, GRID_MODE_LOW_NIBBLE, 20, width);
                    // Clicks the middle of the cell, and a hit must be reported exactly for digits
                    // and glyphs. If columns are moved in the layout but not in the hit test, this
                    // is where it shows.
                    ASSERT_EQ(grid_hit_test(g, r, x_in_cell(c, width / 2, width)), clickable);
                    if (!clickable)
                        continue;
                    EXPECT_EQ(g.cursor_index, cell->view_index);
                    // The column clicked decides where typing goes on: a click on the second digit
                    // changes just that digit, and a click on the glyph switches to the character
                    // pane.
                    GridMode mode = cell->kind == CELL_HIGH_DIGIT  ? GRID_MODE_HIGH_NIBBLE
                                    : cell->kind == CELL_LOW_DIGIT ? GRID_MODE_LOW_NIBBLE
                                                                   : GRID_MODE_CHARACTER;
                    EXPECT_EQ(g.edit_mode, mode);
                }
            }
        }
}

// ---------------------------------------------------------------------------
// Views

TEST(GridViews, choosing_a_view_starts_it_afresh)
{
    struct Case {
        GridView view;
        // True leaves the checksum byte out, so the view is one byte shorter, and also makes it
        // read-only. Shown, the view starts on the high nibble.
        bool hidden;
        int view_start;
        int view_length;
        GridMode mode;
    };
    const Case cases[] = {
        {GRID_VIEW_SECTOR_HEADER, true, 0, 14, GRID_MODE_READ_ONLY},  {GRID_VIEW_SECTOR_HEADER, false, 0, 15, GRID_MODE_HIGH_NIBBLE},
        {GRID_VIEW_RECORD_HEADER, true, 15, 14, GRID_MODE_READ_ONLY}, {GRID_VIEW_RECORD_HEADER, false, 15, 15, GRID_MODE_HIGH_NIBBLE},
        {GRID_VIEW_DATA, true, 30, 512, GRID_MODE_READ_ONLY},         {GRID_VIEW_DATA, false, 30, 513, GRID_MODE_HIGH_NIBBLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.view) + (c.hidden ? " hidden" : " shown"));
        // Each field begins with a value that the call must either replace or keep: 300 and
        // character mode have to go, while 27 rows, width 9 and height 16 have to survive, since
        // they describe the window and font and not the view.
        HexGridState g = grid_state(513, 300, GRID_MODE_CHARACTER, 27, 9);
        choose_view(g, c.view, c.hidden);
        EXPECT_EQ(g.view_start, c.view_start);
        EXPECT_EQ(g.view_length, c.view_length);
        EXPECT_EQ(g.cursor_index, 0);
        EXPECT_EQ(g.edit_mode, c.mode);
        EXPECT_EQ(g.rows_per_page, 27);
        EXPECT_EQ(g.char_width, 9);
        EXPECT_EQ(g.row_height, 16);
    }
}

// The checksum has to be the last byte of the shown view, directly after the end of the hidden
// one. For the sector header that is 0 + 14 and 0 + 15 - 1, both 14.
TEST(GridViews, the_checksum_byte_is_the_byte_that_showing_it_adds)
{
    // Indexed by the GridView value, so the order must follow the enum, and a new view needs an
    // entry here.
    const int checksum_offsets[GRID_VIEW_COUNT] = {HEADER_CHECKSUM, RECORD_CHECKSUM, DATA_CHECKSUM};
    for (int v = 0; v < GRID_VIEW_COUNT; ++v) {
        HexGridState hidden = grid_state(14, 0, GRID_MODE_READ_ONLY);
        HexGridState shown = hidden;
        choose_view(hidden, GridView(v), true);
        choose_view(shown, GridView(v), false);
        EXPECT_EQ(hidden.view_start + hidden.view_length, checksum_offsets[v]) << v;
        EXPECT_EQ(shown.view_start + shown.view_length - 1, checksum_offsets[v]) << v;
    }
}

TEST(GridViews, the_window_opens_on_the_data_read_only)
{
    HexGridState g = grid_state(15, 9, GRID_MODE_CHARACTER, 27, 9);
    // Moves the state to the sector header, so that neither the start nor the length already has
    // the value open_grid must set.
    g.view_start = 0;
    open_grid(g);
    EXPECT_EQ(g.view_start, DATA);
    EXPECT_EQ(g.view_length, SECTOR_DATA_SIZE);
    EXPECT_EQ(g.cursor_index, 0);
    EXPECT_EQ(g.edit_mode, GRID_MODE_READ_ONLY);
    EXPECT_EQ(g.rows_per_page, 27);
    EXPECT_EQ(g.char_width, 9);
}

// Ticking shortens the view by one byte and makes it read-only; clearing does the reverse and
// starts on the high nibble. The cursor is changed only when its byte disappears: index 512 is
// outside a view of 512 bytes and becomes 511, while 511 and 0 stay.
TEST(GridViews, hiding_and_showing_the_checksum_byte)
{
    struct Case {
        const char* what;
        int length;
        int cursor;
        GridMode mode;
        bool hidden;
        int length_after;
        int cursor_after;
        GridMode mode_after;
    };
    const Case cases[] = {
        {"ticked on the checksum byte of the data", 513, 512, GRID_MODE_HIGH_NIBBLE, true, 512, 511, GRID_MODE_READ_ONLY},
        {"ticked on the checksum byte of a header", 15, 14, GRID_MODE_LOW_NIBBLE, true, 14, 13, GRID_MODE_READ_ONLY},
        {"ticked on the byte before it", 513, 511, GRID_MODE_CHARACTER, true, 512, 511, GRID_MODE_READ_ONLY},
        {"ticked on byte 0", 15, 0, GRID_MODE_LOW_NIBBLE, true, 14, 0, GRID_MODE_READ_ONLY},
        {"cleared", 512, 511, GRID_MODE_READ_ONLY, false, 513, 511, GRID_MODE_HIGH_NIBBLE},
        {"cleared in a header", 14, 13, GRID_MODE_READ_ONLY, false, 15, 13, GRID_MODE_HIGH_NIBBLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HexGridState g = grid_state(c.length, c.cursor, c.mode);
        // Remembered because hiding the byte must change the end of the view and never its start.
        int start = g.view_start;
        set_checksum_hidden(g, c.hidden);
        EXPECT_EQ(g.view_length, c.length_after);
        EXPECT_EQ(g.cursor_index, c.cursor_after);
        EXPECT_EQ(g.edit_mode, c.mode_after);
        EXPECT_EQ(g.view_start, start);
    }

    // Ticking and clearing again does not bring GRID_MODE_CHARACTER back.
    HexGridState g = grid_state(513, 100, GRID_MODE_CHARACTER);
    set_checksum_hidden(g, true);
    set_checksum_hidden(g, false);
    // Making the view read-only overwrites the mode and the old one is stored nowhere, so editing
    // resumes in the hex pane. The cursor, at 100, was not affected.
    EXPECT_EQ(g.edit_mode, GRID_MODE_HIGH_NIBBLE);
    EXPECT_EQ(g.cursor_index, 100);
}

// Rounds up to whole rows: 16 bytes fill one row, 17 need a second, and 513 need 33.
TEST(GridViews, row_counts)
{
    struct Case {
        int view_length;
        int rows;
    };
    const Case cases[] = {{14, 1}, {15, 1}, {16, 1}, {17, 2}, {512, 32}, {513, 33}};
    for (const Case& c : cases)
        EXPECT_EQ(grid_row_count(grid_state(c.view_length, 0, GRID_MODE_READ_ONLY)), c.rows) << c.view_length;
}

// ---------------------------------------------------------------------------
// Checksum status line

TEST(ChecksumStatus, names_the_sum_whenever_the_checksum_byte_differs)
{
    struct Case {
        const char* what;
        GridView view;
        // Applied in order after the sector has been zeroed; an entry of -1 is skipped together
        // with its value.
        int offsets[3];  // sector bytes to set, -1 for none
        uint8_t values[3];
        // The text is the same with the box ticked or clear, because the checksum byte is not part
        // of the sum and is compared in both cases.
        const char* text;  // nullptr: the line is hidden
    };
    // The right value is the sum of the covered bytes modulo 255. 200 + 55 = 255 therefore wants
    // 0x00, and 254 wants 0xFE. The remainder cannot be 255, so a stored 0xFF is wrong for every
    // sum.
    const Case cases[] = {
        {"all zero is right", GRID_VIEW_DATA, {-1, -1, -1}, {0, 0, 0}, nullptr},
        {"a sum of 60 wants 3C", GRID_VIEW_DATA, {DATA + 5, -1, -1}, {60, 0, 0}, "Checksum should be 0x3C (60)"},
        {"typing that value hides the line", GRID_VIEW_DATA, {DATA + 5, DATA_CHECKSUM, -1}, {60, 60, 0}, nullptr},
        {"bytes adding up to 255 want 00", GRID_VIEW_DATA, {DATA, DATA + 511, -1}, {200, 55, 0}, nullptr},
        {"a checksum of 0xFF is never right", GRID_VIEW_DATA, {DATA, DATA + 511, DATA_CHECKSUM}, {200, 55, 0xFF},
         "Checksum should be 0x00 (0)"},
        {"0xFF never matches a sum of 254", GRID_VIEW_DATA, {DATA, DATA_CHECKSUM, -1}, {0xFE, 0xFF, 0},
         "Checksum should be 0xFE (254)"},
        {"upper-case digits", GRID_VIEW_DATA, {DATA + 100, -1, -1}, {0xAB, 0, 0}, "Checksum should be 0xAB (171)"},
        {"sector header", GRID_VIEW_SECTOR_HEADER, {SECTOR_NUMBER, -1, -1}, {0x10, 0, 0}, "Checksum should be 0x10 (16)"},
        {"sector header checksum set", GRID_VIEW_SECTOR_HEADER, {SECTOR_NUMBER, HEADER_CHECKSUM, -1}, {0x10, 0x10, 0},
         nullptr},
        {"record header", GRID_VIEW_RECORD_HEADER, {RECORD_NUMBER, FILE_NAME + 9, -1}, {0x20, 0x02, 0},
         "Checksum should be 0x22 (34)"},
        {"bytes outside the view do not count", GRID_VIEW_RECORD_HEADER, {HEADER_CHECKSUM, DATA, -1}, {0x99, 0x42, 0},
         nullptr},
        {"the header checksum is no record byte", GRID_VIEW_RECORD_HEADER, {HEADER_CHECKSUM, -1, -1}, {0x07, 0, 0},
         nullptr},
    };
    for (const Case& c : cases)
        for (bool hidden : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (hidden ? ", box ticked" : ", box clear"));
            std::memset(copy, 0, sizeof copy);
            for (int i = 0; i < 3; ++i)
                if (c.offsets[i] >= 0)
                    copy[c.offsets[i]] = c.values[i];
            HexGridState g = grid_state(15, 0, GRID_MODE_READ_ONLY);
            // Hiding shortens the view by the checksum byte, and the third argument of
            // checksum_status_text follows it: 0 when the byte is hidden, 1 when it is shown at
            // the end of the view.
            choose_view(g, c.view, hidden);
            char text[CHECKSUM_STATUS_BUFFER];
            // Filled with a visible character so that the comparison succeeds only if the function
            // ends the text itself.
            std::memset(text, '#', sizeof text);
            bool shown = checksum_status_text(g, copy, hidden ? 0 : 1, text);
            EXPECT_EQ(shown, c.text != nullptr);
            // The text is compared only when a line is due; for a hidden line just the return
            // value counts.
            if (c.text) {
                EXPECT_STREQ(text, c.text);
            }
        }
}

// The status line must appear exactly when data_checksum_valid says no, so the grid and the rest
// of the program cannot disagree about the same sector.
TEST(ChecksumStatus, agrees_with_the_data_checksum_predicate)
{
    for (int seed = 0; seed < 300; ++seed) {
        std::memset(copy, 0, sizeof copy);
        // Since 31 is odd, the 512 bytes go through each of the 256 values twice, whatever the
        // seed. The sum is 2 * 32640 = 65280 = 256 * 255, which is 0 modulo 255.
        for (int i = 0; i < SECTOR_DATA_SIZE; ++i)
            copy[DATA + i] = uint8_t((i * 31 + seed * 97) % 256);
        // Keeps the low eight bits of the seed. The stored byte is the wanted 0 for seeds 0 and
        // 256, and the line must be hidden there; the other seeds store a different value and must
        // show it.
        copy[DATA_CHECKSUM] = uint8_t(seed);
        HexGridState g = grid_state(513, 0, GRID_MODE_READ_ONLY);
        choose_view(g, GRID_VIEW_DATA, false);
        char text[CHECKSUM_STATUS_BUFFER];
        EXPECT_EQ(checksum_status_text(g, copy, 1, text), !data_checksum_valid(copy)) << seed;
    }
}

// ---------------------------------------------------------------------------
// Geometry

TEST(GridGeometry, the_font_height_follows_the_screen)
{
    struct Case {
        int dpi;
        int height;
    };
    // The values match 13 pixels at 96 dpi, scaled and rounded to the nearest pixel: 13 * 120 / 96
    // = 16.25 gives 16 and 13 * 144 / 96 = 19.5 gives 20.
    const Case cases[] = {{96, 13}, {120, 16}, {144, 20}};
    for (const Case& c : cases)
        EXPECT_EQ(spectrum_font_height(c.dpi), c.height) << c.dpi;
}

TEST(GridGeometry, after_widening_a_whole_row_fits_beside_the_scroll_bar)
{
    // A row is 74 cells starting 2 pixels in; a font is at least 2 pixels wide.
    for (int width = 2; width <= 24; ++width)
        for (int scroll_bar : {17, 21})
            for (int list_width : {200, 450, 600, 2000}) {
                // Negative when the list is already wide enough, as with a list of 2000 pixels and
                // a narrow font.
                int extra = grid_width_needed(width, scroll_bar) - list_width;
                // The list is only ever widened; a negative difference counts as 0.
                int widened = list_width + (extra > 0 ? extra : 0);
                // At width 8 a row ends at 2 + 74 * 8 = 594, so beside a scroll bar of 17 pixels
                // the list has to be at least 611 wide, and one of 450 must grow.
                EXPECT_LE(2 + 74 * width, widened - scroll_bar) << width << " " << scroll_bar << " " << list_width;
            }
}

}  // namespace

// The rows from top to top + whole_rows - 1 are fully visible. A cursor row among them leaves top
// alone, one above becomes the top row, and one below becomes the last whole row: 32 - 10 + 1 =
// 23. With no whole row that formula would give a top one past the cursor row, so the last case
// pins the result to the row itself.
TEST(GridGeometry, scrolling_shows_the_cursor_row_whole_moving_as_little_as_it_can)
{
    struct { int row, top, whole_rows, expected; } cases[] = {
        {5, 0, 10, 0},    // already shown
        {9, 0, 10, 0},    // the last whole row
        {10, 0, 10, 1},   // one below: one row down
        {32, 0, 10, 23},  // the last row of a 33-row view at the bottom
        {3, 7, 10, 3},    // above: it becomes the top row
        {7, 7, 10, 7},
        {4, 2, 0, 4},     // no whole row fits: the cursor row at the top all the same
    };
    for (auto c : cases)
        EXPECT_EQ(top_row_showing(c.row, c.top, c.whole_rows), c.expected)
            << "row " << c.row << " top " << c.top << " rows " << c.whole_rows;
}
