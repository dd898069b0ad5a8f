// The hex grid without windows: HexGridState and its edit modes, the row layout with the
// colours of its cells, the key, character and click rules, the Data window's views and
// the checksum status text. Platform-free; ui/editor/hex_grid.cpp draws and dispatches.
#pragma once
#include <cstdint>

// Values follow the character position within a hex cell (0 first digit, 1 second,
// 2 the blank, never held); 3 stands for the character column.
enum GridMode : int32_t {
    GRID_MODE_READ_ONLY = -1,
    GRID_MODE_HIGH_NIBBLE = 0,
    GRID_MODE_LOW_NIBBLE = 1,
    GRID_MODE_CHARACTER = 3,
};

// The list box's standard window procedure, which the grid also keeps, is Win32 and
// lives with the glue.
struct HexGridState {
    int view_start;     // offset in the EditCopy of view index 0: 0, 15 or 30
    int view_length;    // bytes shown: 14, 15, 512 or 513
    int cursor_index;   // 0 .. view_length - 1
    GridMode edit_mode;
    int rows_per_page;  // >= 0: whole rows in the list box's client height
    int char_width;     // > 0, pixels: every cell of the Spectrum font (spectrum_cell)
    int row_height;     // > 0, pixels
};

constexpr int GRID_BYTES_PER_ROW = 16;
constexpr int GRID_ROW_CELLS = 74;
constexpr int GRID_LEFT_MARGIN = 2;  // pixels between the row's left edge and cell 0

// ceil(view_length / 16): 1 in a header view, 32 or 33 in the data view.
constexpr int grid_row_count(const HexGridState& grid)
{
    return (grid.view_length + GRID_BYTES_PER_ROW - 1) / GRID_BYTES_PER_ROW;
}

// ---------------------------------------------------------------------------
// Row layout and colours

enum GridColour { GRID_COLOUR_WHITE, GRID_COLOUR_BLACK, GRID_COLOUR_YELLOW, GRID_COLOUR_RED, GRID_COLOUR_BLUE, GRID_COLOUR_COUNT };

struct GridRgb {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};
constexpr GridRgb GRID_RGB[GRID_COLOUR_COUNT] = {
    {255, 255, 255},  // white
    {0, 0, 0},        // black
    {255, 255, 0},    // yellow
    {255, 0, 0},      // red
    {0, 0, 255},      // blue
};

// The rows of the grid's colour table; "typing" marks where the next keystroke lands.
enum CellPaint {
    PAINT_PLAIN,                        // offset, separators, blanks, digits of other bytes
    PAINT_CURSOR_DIGIT_TYPING,          // the cursor digit the next hex digit replaces
    PAINT_CURSOR_DIGIT,                 // the other one; both in GRID_MODE_READ_ONLY and GRID_MODE_CHARACTER
    PAINT_CURSOR_BLANK,                 // the blank after the cursor byte's digits
    PAINT_GLYPH,                        // byte below 0x80
    PAINT_GLYPH_INVERSE,                // byte of 0x80 or more
    PAINT_CURSOR_GLYPH_TYPING,          // cursor byte below 0x80, GRID_MODE_CHARACTER
    PAINT_CURSOR_GLYPH,                 // cursor byte below 0x80, other modes
    PAINT_CURSOR_GLYPH_INVERSE_TYPING,  // cursor byte of 0x80 or more, GRID_MODE_CHARACTER
    PAINT_CURSOR_GLYPH_INVERSE,         // cursor byte of 0x80 or more, other modes
    PAINT_COUNT
};

struct CellColours {
    GridColour text;
    GridColour background;
};
constexpr CellColours CELL_COLOURS[PAINT_COUNT] = {
    {GRID_COLOUR_BLACK, GRID_COLOUR_WHITE},   // PAINT_PLAIN
    {GRID_COLOUR_YELLOW, GRID_COLOUR_RED},    // PAINT_CURSOR_DIGIT_TYPING
    {GRID_COLOUR_YELLOW, GRID_COLOUR_BLUE},   // PAINT_CURSOR_DIGIT
    {GRID_COLOUR_BLACK, GRID_COLOUR_WHITE},   // PAINT_CURSOR_BLANK
    {GRID_COLOUR_BLACK, GRID_COLOUR_WHITE},   // PAINT_GLYPH
    {GRID_COLOUR_WHITE, GRID_COLOUR_BLACK},   // PAINT_GLYPH_INVERSE
    {GRID_COLOUR_YELLOW, GRID_COLOUR_RED},    // PAINT_CURSOR_GLYPH_TYPING
    {GRID_COLOUR_YELLOW, GRID_COLOUR_BLUE},   // PAINT_CURSOR_GLYPH
    {GRID_COLOUR_RED, GRID_COLOUR_YELLOW},    // PAINT_CURSOR_GLYPH_INVERSE_TYPING
    {GRID_COLOUR_BLUE, GRID_COLOUR_YELLOW},   // PAINT_CURSOR_GLYPH_INVERSE
};

enum CellKind {
    CELL_OFFSET,      // cells 0-3
    CELL_SEPARATOR,   // " | " (cells 4-6) and "| " (cells 56-57)
    CELL_BLANK,       // the blank between the halves, and the three cells of a position past the end
    CELL_HIGH_DIGIT,  // first hex digit of a byte
    CELL_LOW_DIGIT,   // second hex digit of a byte
    CELL_BYTE_BLANK,  // the blank after a byte's two digits
    CELL_GLYPH,       // the byte in the character column
};

struct RowCell {
    CellKind kind;
    int view_index;      // the byte of digit, byte-blank and glyph cells; -1 for the others
    char character;      // drawn as text (TextOutA); 0 in glyph cells
    uint8_t glyph;       // glyph cells: glyph index 1..127 (ExtTextOutA, ETO_GLYPH_INDEX); else 0
    bool inverse;        // glyph cells: the byte has bit 7 set
    GridColour text;
    GridColour background;
};

struct GridRow {
    RowCell cells[GRID_ROW_CELLS];  // cells[0 .. cell_count - 1], left to right
    int cell_count;  // 58 plus one glyph per byte of the row in the view; 0 for no such row
};

// Lays out row `row` of the view over the EditCopy (all 543 bytes; the view starts at
// view_start). A row that is negative or starts at or past view_length gets no cells.
// Returns out.cell_count.
int lay_out_grid_row(const HexGridState& grid, const uint8_t* edit_copy, int row, GridRow& out);

// b AND 0x7F, with 0 drawn as 1: the font has no glyph 0.
constexpr uint8_t glyph_index(uint8_t byte)
{
    return (byte & 0x7F) == 0 ? 1 : uint8_t(byte & 0x7F);
}

// ---------------------------------------------------------------------------
// Keys, characters and clicks

// The keys the grid consumes on WM_KEYDOWN, valued as their Win32 virtual-key codes so
// that the glue passes wParam as it comes.
enum GridKey {
    GRID_KEY_TAB = 0x09,        // VK_TAB
    GRID_KEY_PAGE_UP = 0x21,    // VK_PRIOR
    GRID_KEY_PAGE_DOWN = 0x22,  // VK_NEXT
    GRID_KEY_END = 0x23,        // VK_END
    GRID_KEY_HOME = 0x24,       // VK_HOME
    GRID_KEY_LEFT = 0x25,       // VK_LEFT
    GRID_KEY_UP = 0x26,         // VK_UP
    GRID_KEY_RIGHT = 0x27,      // VK_RIGHT
    GRID_KEY_DOWN = 0x28,       // VK_DOWN
};

enum KeyMove {
    KEY_MOVE_TOGGLE_MODE,  // no move: hex modes <-> GRID_MODE_CHARACTER
    KEY_MOVE_TO_FIRST,     // always completes
    KEY_MOVE_TO_LAST,      // always completes
    KEY_MOVE_BY_PAGES,     // step pages of 16 x rows_per_page bytes, held inside the view; always completes
    KEY_MOVE_BY_BYTES,     // step bytes; nothing at all when that leaves the view
};

struct GridKeyRule {
    GridKey key;
    KeyMove move;
    int step;
};
constexpr GridKeyRule GRID_KEYS[] = {
    {GRID_KEY_TAB, KEY_MOVE_TOGGLE_MODE, 0},
    {GRID_KEY_PAGE_UP, KEY_MOVE_BY_PAGES, -1},
    {GRID_KEY_PAGE_DOWN, KEY_MOVE_BY_PAGES, +1},
    {GRID_KEY_END, KEY_MOVE_TO_LAST, 0},
    {GRID_KEY_HOME, KEY_MOVE_TO_FIRST, 0},
    {GRID_KEY_LEFT, KEY_MOVE_BY_BYTES, -1},
    {GRID_KEY_UP, KEY_MOVE_BY_BYTES, -GRID_BYTES_PER_ROW},
    {GRID_KEY_RIGHT, KEY_MOVE_BY_BYTES, +1},
    {GRID_KEY_DOWN, KEY_MOVE_BY_BYTES, +GRID_BYTES_PER_ROW},
};

enum GridKeyEffect {
    KEY_EFFECT_NOT_MINE,   // not in GRID_KEYS: hand the message to the list box's standard procedure
    KEY_EFFECT_NONE,  // consumed; nothing changed (an arrow at its edge, Tab while read-only)
    KEY_EFFECT_REPAINT,    // consumed; repaint the whole grid (Tab)
    KEY_EFFECT_MOVED,      // consumed; make row cursor_index / 16 current (LB_SETCURSEL), then repaint
};

// One WM_KEYDOWN; virtual_key is its wParam.
GridKeyEffect grid_key(HexGridState& grid, int virtual_key);

struct GridCharResult {
    bool accepted;         // the grid repaints, calls update_checksum_status and enables OK
    bool cursor_advanced;  // before that, make row cursor_index / 16 current (LB_SETCURSEL)
};

// While the grid can be edited it takes every key, Tab, Enter and Escape among them;
// these are the ways out a hex editor's user expects.
enum GridExit {
    GRID_EXIT_NONE,              // the key is the grid's, or the dialog's as usual while read-only
    GRID_EXIT_NEXT_CONTROL,      // Ctrl+Tab
    GRID_EXIT_PREVIOUS_CONTROL,  // Ctrl+Shift+Tab
    GRID_EXIT_CANCEL,            // Escape in a hex pane (in the character pane it is a byte)
    GRID_EXIT_OK,                // Ctrl+Enter
};
// One WM_KEYDOWN with the state of Ctrl and Shift, asked before grid_key.
GridExit grid_exit_key(const HexGridState& grid, int virtual_key, bool control, bool shift);
// The line under the grid while it can be edited.
constexpr char GRID_EDIT_KEYS_TEXT[] = "Ctrl+Tab: next control   Esc (hex side): Cancel   Ctrl+Enter: OK";

// One WM_CHAR; code is the low 8 bits of its wParam. Writes the cursor byte of the
// view into edit_copy (all 543 bytes) at view_start + cursor_index. The glue consumes
// every character message, accepted or not.
GridCharResult grid_char(HexGridState& grid, uint8_t* edit_copy, uint8_t code);

// One WM_LBUTTONDOWN. row: the list box row under the point, -1 when there is none;
// x: the signed client x of the click. On a hit moves the cursor (and, unless read-only,
// sets the mode of the clicked column) and returns true: the glue repaints. Hit or not,
// the click then goes on to the list box's standard procedure.
bool grid_hit_test(HexGridState& grid, int row, int x);

// The top row that shows `row` whole, scrolling as little as possible from `top`, in a
// list box with room for `whole_rows` rows (at least one is taken).
int top_row_showing(int row, int top, int whole_rows);

// ---------------------------------------------------------------------------
// The Data window's views, checksum status line and geometry

// In the order of the radio buttons 2001, 2002, 2003.
enum GridView { GRID_VIEW_SECTOR_HEADER, GRID_VIEW_RECORD_HEADER, GRID_VIEW_DATA, GRID_VIEW_COUNT };

// The view's last byte is its checksum byte, shown only while the box is clear.
struct GridViewRule {
    int view_start;
    int length_ticked;  // "Hide checksum byte" ticked
    int length_clear;
};
constexpr GridViewRule GRID_VIEWS[GRID_VIEW_COUNT] = {
    {0, 14, 15},     // sector header: bytes 0-13, header_checksum 14
    {15, 14, 15},    // record header: bytes 15-28, record_checksum 29
    {30, 512, 513},  // data: bytes 30-541, data_checksum 542
};

// The state the Data window opens in: the data view, checksum byte hidden, read-only,
// cursor on byte 0. rows_per_page, char_width and row_height are left alone.
void open_grid(HexGridState& grid);
// A radio button: the view afresh, whatever was shown, with the cursor on its first byte.
void choose_view(HexGridState& grid, GridView view, bool checksum_hidden);
// The box has just changed to `checksum_hidden`.
void set_checksum_hidden(HexGridState& grid, bool checksum_hidden);

// "Checksum should be 0x18 (24)": hex as the grid shows bytes, decimal as the main
// window's panel shows the same checksum.
constexpr int CHECKSUM_STATUS_BUFFER = sizeof "Checksum should be 0xFF (255)";
// checksum_shown: 1 when the view includes its checksum byte (the box is clear), else 0.
// Returns false when the view's checksum byte is right (the line is hidden); otherwise
// writes the line's text and returns true.
bool checksum_status_text(const HexGridState& grid, const uint8_t* edit_copy, int checksum_shown,
                          char (&text)[CHECKSUM_STATUS_BUFFER]);

// The list box's client width a row needs: 74 cells and the 2-pixel margin, rounded up
// to 75 cells, plus the vertical scroll bar.
constexpr int grid_width_needed(int char_width, int scroll_bar_width) { return 75 * char_width + scroll_bar_width; }
