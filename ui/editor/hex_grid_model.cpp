// The hex grid's logic: row layout and cell colours, cursor keys, nibble and character
// entry, the click hit test, the Data window's views and its checksum status text.
// Platform-free.
#include "ui/editor/hex_grid_model.h"
#include <cstdio>
#include "image/cartridge_image.h"
#include "text/number_text.h"

namespace {

// Cells are counted from the row's first; the hit test's k counts from the first digit and,
// past the blank between the halves, one less.
constexpr int FIRST_HEX_CELL = 7;
// From the row's start, cell 58 less FIRST_HEX_CELL is 51, and one less for the blank between the
// halves gives 50.
constexpr int GLYPH_COLUMN_K = 50;  // cell 58, glyph 0

// Appends at cell_count without a bounds check. A full row is 4 + 3 + 48 + 1 + 2 + 16 = 74 cells,
// exactly GRID_ROW_CELLS, so any extra cell needs a larger array.
void put_cell(GridRow& out, CellKind kind, int view_index, char character, CellPaint paint)
{
    RowCell& cell = out.cells[out.cell_count++];
    cell.kind = kind;
    cell.view_index = view_index;
    cell.character = character;
    cell.glyph = 0;
    cell.inverse = false;
    cell.text = CELL_COLOURS[paint].text;
    cell.background = CELL_COLOURS[paint].background;
}

void put_text(GridRow& out, CellKind kind, const char* text)
{
    for (; *text; ++text)
        put_cell(out, kind, -1, *text, PAINT_PLAIN);
}

// `digit` is the mode in which this cell would take the next keystroke; only the cursor byte can
// differ from plain.
CellPaint digit_paint(const HexGridState& grid, bool is_cursor, GridMode digit)
{
    if (!is_cursor)
        return PAINT_PLAIN;
    return grid.edit_mode == digit ? PAINT_CURSOR_DIGIT_TYPING : PAINT_CURSOR_DIGIT;
}

void put_hex_position(GridRow& out, const HexGridState& grid, const uint8_t* view, int index)
{
    // A position past the end still takes three cells, so the character column starts at cell 58
    // even in a short last row.
    if (index >= grid.view_length) {
        put_text(out, CELL_BLANK, "   ");
        return;
    }
    bool is_cursor = index == grid.cursor_index;
    uint8_t byte = view[index];
    put_cell(out, CELL_HIGH_DIGIT, index, hex_digit(byte >> 4), digit_paint(grid, is_cursor, GRID_MODE_HIGH_NIBBLE));
    put_cell(out, CELL_LOW_DIGIT, index, hex_digit(byte), digit_paint(grid, is_cursor, GRID_MODE_LOW_NIBBLE));
    put_cell(out, CELL_BYTE_BLANK, index, ' ', is_cursor ? PAINT_CURSOR_BLANK : PAINT_PLAIN);
}

CellPaint glyph_paint(const HexGridState& grid, bool is_cursor, bool inverse)
{
    if (!is_cursor)
        return inverse ? PAINT_GLYPH_INVERSE : PAINT_GLYPH;
    bool typing = grid.edit_mode == GRID_MODE_CHARACTER;
    if (inverse)
        return typing ? PAINT_CURSOR_GLYPH_INVERSE_TYPING : PAINT_CURSOR_GLYPH_INVERSE;
    return typing ? PAINT_CURSOR_GLYPH_TYPING : PAINT_CURSOR_GLYPH;
}

void put_glyph(GridRow& out, const HexGridState& grid, const uint8_t* view, int index)
{
    uint8_t byte = view[index];
    bool inverse = (byte & 0x80) != 0;
    put_cell(out, CELL_GLYPH, index, 0, glyph_paint(grid, index == grid.cursor_index, inverse));
    // put_cell cleared the glyph fields, so they are filled in afterwards. Byte 0xC1 gives glyph
    // 0x41 inverse; 0x80 gives glyph 1 inverse.
    RowCell& cell = out.cells[out.cell_count - 1];
    cell.glyph = glyph_index(byte);
    cell.inverse = inverse;
}

// A key's target before the view's bounds are applied.
int key_target(const HexGridState& grid, const GridKeyRule& rule)
{
    switch (rule.move) {
    case KEY_MOVE_TO_FIRST:
        return 0;
    case KEY_MOVE_TO_LAST:
        return grid.view_length - 1;
    case KEY_MOVE_BY_PAGES:
        // Whole rows keep the column: with 10 rows a page, the step is 160 bytes. The result may
        // lie outside the view; grid_key clamps it.
        return grid.cursor_index + rule.step * GRID_BYTES_PER_ROW * grid.rows_per_page;
    case KEY_MOVE_BY_BYTES:
        return grid.cursor_index + rule.step;
    // grid_key handles the toggle before asking for a target, so this case just leaves the cursor
    // where it is.
    case KEY_MOVE_TOGGLE_MODE:
        break;
    }
    return grid.cursor_index;
}

bool is_hex_mode(GridMode mode) { return mode == GRID_MODE_HIGH_NIBBLE || mode == GRID_MODE_LOW_NIBBLE; }

GridKeyEffect toggle_mode(HexGridState& grid)
{
    if (grid.edit_mode == GRID_MODE_READ_ONLY)
        return KEY_EFFECT_NONE;
    // Leaving either nibble goes to characters, and coming back starts at the high nibble. The
    // cursor byte stays the same.
    grid.edit_mode = is_hex_mode(grid.edit_mode) ? GRID_MODE_CHARACTER : GRID_MODE_HIGH_NIBBLE;
    return KEY_EFFECT_REPAINT;
}

// A half-typed byte is abandoned as it stands: the next digit starts a new byte.
void move_to(HexGridState& grid, int index)
{
    grid.cursor_index = index;
    if (is_hex_mode(grid.edit_mode))
        grid.edit_mode = GRID_MODE_HIGH_NIBBLE;
}

int hex_digit_value(uint8_t code)
{
    if (code >= '0' && code <= '9')
        return code - '0';
    if (code >= 'A' && code <= 'F')
        return code - 'A' + 10;
    if (code >= 'a' && code <= 'f')
        return code - 'a' + 10;
    return -1;
}

// On the last byte of the view the cursor stays, so that typing on never leaves the view.
bool advance_cursor(HexGridState& grid)
{
    if (grid.cursor_index + 1 >= grid.view_length)
        return false;
    ++grid.cursor_index;
    return true;
}

}  // namespace

int lay_out_grid_row(const HexGridState& grid, const uint8_t* edit_copy, int row, GridRow& out)
{
    out.cell_count = 0;
    // Row 32 starts at byte 512: it does not exist in a view of 512 bytes, but has one byte, and
    // so 59 cells, in a view of 513.
    if (row < 0 || GRID_BYTES_PER_ROW * row >= grid.view_length)
        return 0;
    const uint8_t* view = edit_copy + grid.view_start;
    int first = GRID_BYTES_PER_ROW * row;
    // Four hex digits, highest first, counted from the start of the view and not of the EditCopy:
    // row 31 shows 01F0.
    for (int shift = 12; shift >= 0; shift -= 4)
        put_cell(out, CELL_OFFSET, -1, hex_digit(unsigned(first) >> shift), PAINT_PLAIN);
    put_text(out, CELL_SEPARATOR, " | ");
    for (int position = 0; position < GRID_BYTES_PER_ROW; ++position) {
        // This extra cell moves bytes 8 to 15 one cell right; grid_hit_test takes it out again.
        if (position == GRID_BYTES_PER_ROW / 2)
            put_text(out, CELL_BLANK, " ");
        put_hex_position(out, grid, view, first + position);
    }
    put_text(out, CELL_SEPARATOR, "| ");
    // Unlike the digits, missing glyphs are not padded, so the cell count depends on the bytes
    // left.
    for (int index = first; index < first + GRID_BYTES_PER_ROW && index < grid.view_length; ++index)
        put_glyph(out, grid, view, index);
    return out.cell_count;
}

GridKeyEffect grid_key(HexGridState& grid, int virtual_key)
{
    for (const GridKeyRule& rule : GRID_KEYS) {
        if (rule.key != virtual_key)
            continue;
        if (rule.move == KEY_MOVE_TOGGLE_MODE)
            return toggle_mode(grid);
        int target = key_target(grid, rule);
        // Arrows are refused at the edge, while the other moves are clamped. From byte 500 of 512,
        // Down aims at 516 and does nothing; Page Down with 10 rows aims at 660 and lands on 511.
        if (rule.move == KEY_MOVE_BY_BYTES && (target < 0 || target >= grid.view_length))
            return KEY_EFFECT_NONE;
        if (target >= grid.view_length)
            target = grid.view_length - 1;
        if (target < 0)
            target = 0;
        // Runs even when the target is the current byte, so Home on byte 0 still resets a
        // half-typed byte to its high nibble.
        move_to(grid, target);
        return KEY_EFFECT_MOVED;
    }
    return KEY_EFFECT_NOT_MINE;
}

GridCharResult grid_char(HexGridState& grid, uint8_t* edit_copy, uint8_t code)
{
    GridCharResult result = {false, false};
    // Tab also arrives as a character after its key message has toggled the mode; without this
    // test it would overwrite the cursor byte with 0x09.
    if (grid.edit_mode == GRID_MODE_READ_ONLY || code == '\t')
        return result;
    uint8_t& byte = edit_copy[grid.view_start + grid.cursor_index];
    if (grid.edit_mode == GRID_MODE_CHARACTER) {
        byte = code;
        result.accepted = true;
        result.cursor_advanced = advance_cursor(grid);
        return result;
    }
    int digit = hex_digit_value(code);
    // A character that is no hex digit changes neither the byte nor the mode, so a half-typed byte
    // can still be completed.
    if (digit < 0)
        return result;
    result.accepted = true;
    if (grid.edit_mode == GRID_MODE_HIGH_NIBBLE) {
        // Each digit is written at once and the other nibble kept: typing A then 5 over 0x3C gives
        // 0xAC, then 0xA5. The cursor waits for the second digit.
        byte = uint8_t(digit << 4 | (byte & 0x0F));
        grid.edit_mode = GRID_MODE_LOW_NIBBLE;
    } else {
        byte = uint8_t((byte & 0xF0) | digit);
        // The mode goes back even if the cursor cannot advance, so on the last byte a third digit
        // starts that same byte again.
        grid.edit_mode = GRID_MODE_HIGH_NIBBLE;
        result.cursor_advanced = advance_cursor(grid);
    }
    return result;
}

bool grid_hit_test(HexGridState& grid, int row, int x)
{
    if (row < 0 || grid.char_width <= 0)
        return false;
    // Division truncates towards zero, so points just left of the margin give k = -7 too.
    int k = (x - GRID_LEFT_MARGIN) / grid.char_width - FIRST_HEX_CELL;
    if (k < 0)
        return false;
    // The blank itself, k = 24, becomes 23, the blank after byte 7, and is refused below. The
    // first digit of byte 8, k = 25, becomes 24, and 24 / 3 = 8.
    if (k > 23)
        --k;  // the blank between the halves
    int index;
    GridMode mode;
    if (k <= 47) {
        int p = k % 3;
        if (p == 2)
            return false;
        index = GRID_BYTES_PER_ROW * row + k / 3;
        // The cast relies on the high and low nibble modes being 0 and 1, the digit's place in its
        // cell group.
        mode = GridMode(p);
    } else {
        int j = k - GLYPH_COLUMN_K;
        // The separator before the glyphs gives j = -2 and -1.
        if (j < 0 || j >= GRID_BYTES_PER_ROW)
            return false;
        index = GRID_BYTES_PER_ROW * row + j;
        mode = GRID_MODE_CHARACTER;
    }
    // Every refusal comes before the first write to the grid, so a miss leaves cursor and mode
    // alone.
    if (index >= grid.view_length)
        return false;
    grid.cursor_index = index;
    // A click may move the cursor in a read-only grid but must not make it editable.
    if (grid.edit_mode != GRID_MODE_READ_ONLY)
        grid.edit_mode = mode;
    return true;
}

int top_row_showing(int row, int top, int whole_rows)
{
    if (whole_rows < 1)
        whole_rows = 1;
    if (row < top)
        return row;
    // Scrolling down puts the row at the bottom: row 12 with top 0 and 10 whole rows gives top 3,
    // showing rows 3 to 12.
    if (row >= top + whole_rows)
        return row - whole_rows + 1;
    return top;
}

void open_grid(HexGridState& grid)
{
    choose_view(grid, GRID_VIEW_DATA, true);
}

void choose_view(HexGridState& grid, GridView view, bool checksum_hidden)
{
    const GridViewRule& rule = GRID_VIEWS[view];
    grid.view_start = rule.view_start;
    grid.view_length = checksum_hidden ? rule.length_ticked : rule.length_clear;
    grid.cursor_index = 0;
    // Editing is tied to the checksum byte: the grid is editable exactly while that byte is shown.
    grid.edit_mode = checksum_hidden ? GRID_MODE_READ_ONLY : GRID_MODE_HIGH_NIBBLE;
}

// Changes the length by one from its present value, so it must be called once per real change of
// the box; a repeated call would shift the view's end again.
void set_checksum_hidden(HexGridState& grid, bool checksum_hidden)
{
    if (checksum_hidden) {
        --grid.view_length;
        // A cursor on the checksum byte, 512 in the data view, falls back to 511 when that byte
        // goes.
        if (grid.cursor_index >= grid.view_length)
            grid.cursor_index = grid.view_length - 1;
        grid.edit_mode = GRID_MODE_READ_ONLY;
    } else {
        ++grid.view_length;
        grid.edit_mode = GRID_MODE_HIGH_NIBBLE;
    }
}

bool checksum_status_text(const HexGridState& grid, const uint8_t* edit_copy, int checksum_shown,
                          char (&text)[CHECKSUM_STATUS_BUFFER])
{
    // Whether or not the checksum byte is shown, it is the byte right after the bytes it covers.
    int covered = grid.view_length - checksum_shown;
    const uint8_t* view = edit_copy + grid.view_start;
    int s = sum_mod_255(view, covered);
    // With the byte hidden, view[covered] lies just past the view but still inside the EditCopy:
    // in the data view, 30 + 512 = 542.
    if (s == view[covered])
        return false;
    std::snprintf(text, sizeof text, "Checksum should be 0x%02X (%d)", unsigned(s), s);
    return true;
}

GridExit grid_exit_key(const HexGridState& grid, int virtual_key, bool control, bool shift)
{
    constexpr int KEY_ENTER = 0x0D;   // VK_RETURN
    constexpr int KEY_ESCAPE = 0x1B;  // VK_ESCAPE
    if (grid.edit_mode == GRID_MODE_READ_ONLY)
        return GRID_EXIT_NONE;
    // grid_key does not look at Ctrl and would toggle the mode for this key, which is why this
    // function has to be asked first. Plain Tab falls through to it.
    if (virtual_key == GRID_KEY_TAB && control)
        return shift ? GRID_EXIT_PREVIOUS_CONTROL : GRID_EXIT_NEXT_CONTROL;
    if (virtual_key == KEY_ENTER && control)
        return GRID_EXIT_OK;
    if (virtual_key == KEY_ESCAPE && !control && grid.edit_mode != GRID_MODE_CHARACTER)
        return GRID_EXIT_CANCEL;
    return GRID_EXIT_NONE;
}
