// The File window's cells for every kind of Spectrum code, the rows they wrap into, and
// the layout: the picture's scale, the growing and scrolling text, the work area.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "ui/file/file_window_model.h"

namespace {

// Cells written out for reading: a glyph as itself, an inverse letter as [A], a run of
// mark cells in braces, a block graphic as \ and its quadrant bits in hex.
std::string shown(const std::vector<TextCell>& cells)
{
    std::string text;
    bool in_mark = false;
    for (const TextCell& cell : cells) {
        if (in_mark && cell.style != STYLE_MARK)
            text += '}';
        if (!in_mark && cell.style == STYLE_MARK)
            text += '{';
        in_mark = cell.style == STYLE_MARK;
        switch (cell.style) {
        case STYLE_GLYPH:
        case STYLE_MARK:
            text += char(cell.code);
            break;
        case STYLE_INVERSE:
            text += std::string("[") + char(cell.code) + "]";
            break;
        case STYLE_BLOCK:
            text += "\\" + std::string(1, "0123456789ABCDEF"[cell.code & 0x0F]);
            break;
        }
    }
    return in_mark ? text + "}" : text;
}

std::vector<std::vector<TextCell>> cells_of(const std::vector<std::string>& lines)
{
    std::vector<std::vector<TextCell>> cells;
    for (const std::string& line : lines)
        cells.push_back(text_cells(line));
    return cells;
}

// At 96 dpi the font's cell is 8 x 13, at 144 dpi 16 x 20; a 1280 x 1024 screen.
FileWindowMetrics metrics_at(int dpi, int max_width = 1272, int max_height = 960)
{
    bool large = dpi >= 144;
    return {large ? 16 : 8, large ? 20 : 13, dpi, large ? 10 : 7, large ? 25 : 17, 1, large ? 33 : 23,
            large ? 420 : 280, 0, max_width, max_height};
}

FileView view_of(FileViewKind kind, int lines, size_t length)
{
    FileView view = {};
    view.kind = kind;
    view.lines.assign(size_t(lines), SpectrumText(length, 'x'));
    if (kind == FILE_VIEW_SCREEN)
        view.pixels.assign(SCREEN_WIDTH * SCREEN_HEIGHT, 0);
    return view;
}

}  // namespace

TEST(TextCells, each_kind_of_code_becomes_its_cells)
{
    struct {
        const char* what;
        std::string line;
        const char* expected;
    } cases[] = {
        {"characters, pound and copyright as glyphs", "10 PRINT \x60\x7F~", "10 PRINT \x60\x7F~"},
        {"block graphics keep their quadrant bits", "\x80\x81\x8A\x8F", "\\0\\1\\A\\F"},
        {"UDGs A and U as inverse letters", "\x90\x91\xA4", "[A][B][U]"},
        {"INK and PAPER with their colour", "\x10\x02\x11\x07X", "{ink 2pap 7}X"},
        {"FLASH BRIGHT INVERSE OVER", std::string("\x12\x01\x13\x00\x14\x01\x15\x08", 8),
         "{fls 1brg 0inv 1ovr 8}"},
        {"AT row and column", std::string("\x16\x03\x04", 3) + "A", "{at 3,4}A"},
        {"TAB's column; its second byte taken but not shown", "\x17\x0A\x01Z", "{tab 10}Z"},
        {"a control cut short marks what is missing", "A\x16\x05", "A{at 5,?}"},
        {"a control with no parameter left", "A\x10", "A{ink ?}"},
        {"control codes without parameters", "\x06\x0D\x08", "{cmaentlft}"},
        {"codes without a mnemonic as hex", std::string("\x00\x05\x0F", 3), "{00050F}"},
        {"codes above the UDGs as hex", "\xA5\xFF", "{A5FF}"},
        {"empty line", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(text_cells(c.line)), c.expected) << c.what;
}

TEST(TextCells, a_control_takes_its_parameters_whatever_their_value)
{
    // A parameter byte that is itself a control or a block graphic is a number, not a code.
    EXPECT_EQ(shown(text_cells(std::string("\x10\x16\x8F", 3))), "{ink 22}\\F");
    EXPECT_EQ(shown(text_cells(std::string("\x16\x10\x17", 3))), "{at 16,23}");
}

// A UDG's letter is the text inverted; a mark stands apart from both.
TEST(GlyphColours, udgs_invert_the_text_and_marks_differ_from_both)
{
    GlyphColours glyph = glyph_colours(STYLE_GLYPH);
    GlyphColours inverse = glyph_colours(STYLE_INVERSE);
    GlyphColours mark = glyph_colours(STYLE_MARK);
    GlyphColours block = glyph_colours(STYLE_BLOCK);
    EXPECT_NE(glyph.ink, glyph.paper);
    EXPECT_EQ(inverse.ink, glyph.paper);
    EXPECT_EQ(inverse.paper, glyph.ink);
    EXPECT_EQ(block.ink, glyph.ink) << "block graphics in the text's ink";
    EXPECT_EQ(block.paper, glyph.paper);
    for (uint32_t c : {glyph.ink, glyph.paper})
        EXPECT_NE(mark.paper, c) << "a mark's paper tells it from a UDG and from the text";
    EXPECT_NE(mark.ink, mark.paper);
}

TEST(WrapRows, lines_wrap_at_the_row_width_and_an_empty_line_keeps_its_row)
{
    auto cells = cells_of({std::string(70, 'a'), "", std::string(64, 'b'), "c"});
    std::vector<TextRow> rows = wrap_rows(cells, 32);
    struct Expected {
        int line, first, count;
    } expected[] = {{0, 0, 32}, {0, 32, 32}, {0, 64, 6}, {1, 0, 0}, {2, 0, 32}, {2, 32, 32}, {3, 0, 1}};
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].line, expected[i].line) << i;
        EXPECT_EQ(rows[i].first, expected[i].first) << i;
        EXPECT_EQ(rows[i].count, expected[i].count) << i;
    }
}

TEST(DesignSquare, block_graphics_fill_the_square_the_glyphs_are_drawn_in)
{
    struct {
        int width, height;
        DesignSquare expected;
    } cases[] = {{8, 13, {0, 2, 8}}, {8, 16, {0, 4, 8}}, {16, 20, {0, 2, 16}}, {16, 26, {0, 5, 16}}};
    for (auto c : cases) {
        DesignSquare got = design_square(c.width, c.height);
        EXPECT_EQ(got.left, c.expected.left) << c.width << "x" << c.height;
        EXPECT_EQ(got.top, c.expected.top) << c.width << "x" << c.height;
        EXPECT_EQ(got.size, c.expected.size) << c.width << "x" << c.height;
    }
}

TEST(FileWindowLayout, a_screen_is_drawn_twice_its_size_and_three_times_from_144_dpi)
{
    struct {
        int dpi;
        int scale;
    } cases[] = {{96, 2}, {120, 2}, {144, 3}, {192, 3}};
    for (auto c : cases) {
        FileView view = view_of(FILE_VIEW_SCREEN, 1, 20);
        FileWindowLayout layout = file_window_layout(view, cells_of(view.lines), metrics_at(c.dpi, 2000, 2000));
        EXPECT_EQ(layout.picture_scale, c.scale) << c.dpi;
        EXPECT_EQ(layout.picture.right - layout.picture.left, SCREEN_WIDTH * c.scale) << c.dpi;
        EXPECT_EQ(layout.picture.bottom - layout.picture.top, SCREEN_HEIGHT * c.scale) << c.dpi;
        EXPECT_LE(layout.picture.bottom, layout.text.top) << "the picture above the text";
    }
}

TEST(FileWindowLayout, a_screen_too_big_for_the_work_area_is_drawn_smaller)
{
    struct {
        int dpi, width, height;
        int scale;
    } cases[] = {
        {144, 1272, 650, 2},   // 3 x is 576 high: no room for a row of text and the buttons
        {144, 700, 960, 2},    // 3 x is 768 wide
        {96, 500, 700, 1},     // 2 x is 512 wide
        {96, 600, 300, 1},     // even 1 x leaves little: never below 1
    };
    for (auto c : cases) {
        FileView view = view_of(FILE_VIEW_SCREEN, 1, 20);
        FileWindowLayout layout = file_window_layout(view, cells_of(view.lines), metrics_at(c.dpi, c.width, c.height));
        EXPECT_EQ(layout.picture_scale, c.scale) << c.dpi << " dpi in " << c.width << "x" << c.height;
    }
}

TEST(FileWindowLayout, the_text_grows_with_its_rows_then_scrolls)
{
    struct {
        const char* what;
        int lines;
        size_t length;
        int columns;
        int visible_rows;
    } cases[] = {
        {"a short listing: Spectrum width, every row", 3, 20, MIN_COLUMNS, 3},
        {"a long listing scrolls", 200, 20, MIN_COLUMNS, MAX_VISIBLE_ROWS},
        {"a hex dump's width", 10, 70, 70, 10},
        {"longer lines wrap at the widest", 10, 100, MAX_COLUMNS, 20},
        {"an empty view keeps one row", 0, 0, MIN_COLUMNS, 1},
    };
    for (auto c : cases) {
        FileView view = view_of(FILE_VIEW_PROGRAM, c.lines, c.length);
        FileWindowMetrics m = metrics_at(96);
        FileWindowLayout layout = file_window_layout(view, cells_of(view.lines), m);
        EXPECT_EQ(layout.columns, c.columns) << c.what;
        EXPECT_EQ(layout.visible_rows, c.visible_rows) << c.what;
        EXPECT_EQ(layout.picture_scale, 0) << c.what;
        EXPECT_EQ(layout.text.bottom - layout.text.top, c.visible_rows * m.row_height + 2 * m.text_border) << c.what;
        EXPECT_GE(layout.text.right - layout.text.left, c.columns * m.char_width + m.scroll_bar_width) << c.what;
    }
}

// Whatever the view and the resolution, the parts lie in order inside the client area and
// that stays within the largest the work area allows.
TEST(FileWindowLayout, every_part_fits_inside_the_work_area)
{
    struct {
        FileViewKind kind;
        int lines;
        size_t length;
    } views[] = {{FILE_VIEW_PROGRAM, 500, 40}, {FILE_VIEW_SCREEN, 2, 30}, {FILE_VIEW_CODE, 400, 70}, {FILE_VIEW_STREAM, 5, 300}};
    struct {
        int dpi, width, height;
    } screens[] = {{96, 1272, 960}, {144, 1272, 960}, {96, 1016, 700}, {144, 1016, 700}, {144, 632, 440}};
    for (auto v : views)
        for (auto s : screens)
            for (int stop_height : {0, 20}) {
                FileView view = view_of(v.kind, v.lines, v.length);
                FileWindowMetrics m = metrics_at(s.dpi, s.width, s.height);
                m.stop_height = stop_height;
                FileWindowLayout l = file_window_layout(view, cells_of(view.lines), m);
                std::string where = std::to_string(v.kind) + " at " + std::to_string(s.dpi) + " dpi in " +
                                    std::to_string(s.width) + "x" + std::to_string(s.height);
                EXPECT_LE(l.client_width, s.width) << where;
                EXPECT_LE(l.client_height, s.height) << where;
                EXPECT_LE(l.text.right, l.client_width - m.margin) << where;
                EXPECT_LE(l.picture.right, l.client_width - m.margin) << where;
                EXPECT_LE(l.text.bottom + (stop_height ? m.margin : 0), stop_height ? l.stop.top : l.buttons_top)
                    << where;
                EXPECT_EQ(l.stop.bottom - l.stop.top, stop_height) << where;
                EXPECT_LE(l.stop.bottom, l.buttons_top) << where;
                EXPECT_EQ(l.client_height, l.buttons_top + m.button_height + m.margin) << where;
                EXPECT_GE(l.client_width, m.buttons_width + 2 * m.margin) << where;
                EXPECT_GE(l.visible_rows, 1) << where;
            }
}

TEST(FileViewText, each_line_readable_and_ended_by_a_new_line)
{
    FileView view = {};
    view.lines = {"10 PRINT \x60", "", "\x90\x8F"};
    EXPECT_EQ(file_view_text(view), "10 PRINT \xC2\xA3\n\n\xC2\xABudgA\xC2\xBB\xE2\x96\x88\n");
    EXPECT_EQ(file_view_text(FileView{}), "");
}

// Copy takes whole lines, however many of their rows are selected, in the view's order;
// find goes on from the line after the last found, round to the top, any letter case.
TEST(FileWindowCopyAndFind, copy_takes_whole_lines_and_find_goes_round)
{
    FileView view = {};
    view.kind = FILE_VIEW_PROGRAM;
    view.lines = {"10 REM first", "20 PRINT \x60" "5", std::string(70, 'y'), "40 print again"};
    const std::vector<TextRow> rows = wrap_rows(cells_of(view.lines), 32);
    ASSERT_EQ(rows.size(), 6u);  // the third line takes three rows
    EXPECT_EQ(first_row_of_line(rows, 3), 5);
    EXPECT_EQ(first_row_of_line(rows, 9), -1);

    struct Case {
        std::vector<int> selected;
        std::string text;
    };
    const Case cases[] = {
        {{1}, "20 PRINT \xC2\xA3" "5\n"},
        {{3}, std::string(70, 'y') + "\n"},        // the middle row of a wrapped line: all of it
        {{5, 0}, "10 REM first\n40 print again\n"},  // in the view's order
        {{2, 3, 4}, std::string(70, 'y') + "\n"},
        {{}, file_view_text(view)},  // nothing selected: everything
        {{99}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(selected_lines_text(view, rows, c.selected), c.text);

    EXPECT_EQ(find_line(view, "PRINT", -1), 1);
    EXPECT_EQ(find_line(view, "PRINT", 1), 3) << "lower case found too";
    EXPECT_EQ(find_line(view, "print", 3), 1) << "round to the top";
    EXPECT_EQ(find_line(view, "\xC2\xA3" "5", -1), 1) << "as the readable text shows it";
    EXPECT_EQ(find_line(view, "nowhere", -1), -1);
    EXPECT_EQ(find_line(view, "", -1), -1);
    EXPECT_EQ(file_window_title("demo"), "demo - File");
    EXPECT_EQ(file_window_title(""), "File");
}
