// The File window without windows: how each Spectrum code of a view is drawn, the
// rows it wraps into, and the window's layout at a given font and resolution.
// Platform-free.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "ui/win32/screen_rect_model.h"
#include "view/file_view.h"

// ---------------------------------------------------------------------------
// Cells: one character position of a row

enum CellStyle {
    STYLE_GLYPH,    // the font's glyph of `code`, ink on paper
    STYLE_INVERSE,  // the font's glyph of `code`, paper on ink: a UDG's letter
    STYLE_MARK,     // the font's glyph of `code` on the mark colour: part of a control's mark
    STYLE_BLOCK,    // block graphic: the quadrants set in `code`'s low four bits
};

struct TextCell {
    uint8_t code;  // 32..127 for the glyph styles; 0x80..0x8F for STYLE_BLOCK
    CellStyle style;
};

// The Spectrum's block graphic bits: which quarter of the character square each sets.
constexpr uint8_t QUADRANT_TOP_RIGHT = 1;
constexpr uint8_t QUADRANT_TOP_LEFT = 2;
constexpr uint8_t QUADRANT_BOTTOM_RIGHT = 4;
constexpr uint8_t QUADRANT_BOTTOM_LEFT = 8;

constexpr uint32_t TEXT_INK = 0x000000;
constexpr uint32_t TEXT_PAPER = 0xFFFFFF;
// Marks of controls sit on the Spectrum's blue, so they stand apart from the UDGs'
// black and from anything a program prints.
constexpr uint32_t MARK_INK = 0xFFFFFF;
constexpr uint32_t MARK_PAPER = 0x0000D7;

// The colours a cell's glyph is drawn in (0xRRGGBB); a block graphic's quarters are ink.
struct GlyphColours {
    uint32_t ink;
    uint32_t paper;
};
GlyphColours glyph_colours(CellStyle style);

// The cells of one line: characters as glyphs; block graphics as quadrants; UDGs A..U as
// their letter in inverse; each control code 6..23 with its parameters as one mark, the
// readable text's ("ink 2", "at 3,4", "ent"), and any other code below 32 or above the
// UDGs as its two hex digits in a mark, where the readable text has a bullet the
// Spectrum's font lacks.
std::vector<TextCell> text_cells(const SpectrumText& line);

// ---------------------------------------------------------------------------
// Rows: lines wrapped at the window's width

struct TextRow {
    int line;   // index in the view's lines
    int first;  // first cell of the line on this row
    int count;  // cells on this row, at most the row width
};

// Every line from its first cell on, `columns` cells a row; an empty line is one empty row.
std::vector<TextRow> wrap_rows(const std::vector<std::vector<TextCell>>& cells, int columns);

// ---------------------------------------------------------------------------
// Copy and find: whole lines, as the selection of rows covers them

// The readable text of every line that has a row in `selected` (row indices, any order),
// each ending in a new line as in file_view_text; with no row selected, the whole text.
std::string selected_lines_text(const FileView& view, const std::vector<TextRow>& rows,
                                const std::vector<int>& selected);
// The first line after `after` (-1: from the top) whose readable text holds `text`,
// letters compared regardless of case, going round to the top; -1 when none does.
int find_line(const FileView& view, const std::string& text, int after);
// The first row of `line`.
int first_row_of_line(const std::vector<TextRow>& rows, int line);
// "demo - File": the title names the entry; "File" for one without a name.
std::string file_window_title(const std::string& name);

// ---------------------------------------------------------------------------
// Layout

// Where the font's 8 x 8 design square lies in a cell: block graphics fill it as the
// glyphs do, so a block graphic lines up with the letters beside it.
struct DesignSquare {
    int left;
    int top;
    int size;  // 8 times the font's scale
};
DesignSquare design_square(int char_width, int row_height);

// The text rows hold at least the Spectrum's 32 columns and at most the 80 of a wide
// hex dump; longer lines wrap.
constexpr int MIN_COLUMNS = 32;
constexpr int MAX_COLUMNS = 80;
// The text area grows with the rows up to this many, then scrolls.
constexpr int MAX_VISIBLE_ROWS = 24;

// Everything the window's size depends on, in pixels.
struct FileWindowMetrics {
    int char_width;        // the Spectrum font's cell
    int row_height;
    int dpi;               // the screen's dots per inch
    int margin;            // around and between the parts
    int scroll_bar_width;  // the text area keeps room for it
    int text_border;       // the text area's frame, on each side
    int button_height;
    int buttons_width;     // the buttons side by side with their gaps
    int stop_height;       // the line that says where the view stops; 0 when it does not
    int max_client_width;  // the work area less the window's frame
    int max_client_height;
};

struct FileWindowLayout {
    int picture_scale;    // screen pixels per Spectrum pixel; 0 without a picture
    ScreenRect picture;   // in the client area; empty without a picture
    ScreenRect text;      // the text area with its frame
    int columns;          // cells a row
    int visible_rows;     // rows the text area shows at once
    ScreenRect stop;      // the stop line; empty when the view does not stop short
    int buttons_top;
    int client_width;
    int client_height;
};

// A screen is drawn 2 x, 3 x from 144 dots per inch on; smaller (down to 1 x) when the
// work area cannot hold it with a row of text and the buttons.
int picture_scale_for(int dpi);

// The layout of a view whose lines are `cells`: the picture (for a screen) above the
// text, the stop line, then the buttons; as small as the content allows and never larger
// than the maximum client size, the text scrolling when its rows do not all fit.
FileWindowLayout file_window_layout(const FileView& view, const std::vector<std::vector<TextCell>>& cells,
                                    const FileWindowMetrics& metrics);

// The view's text as people read it: readable_text of each line, each ending in a new
// line, as the command line prints it. What "Save as text..." writes.
std::string file_view_text(const FileView& view);

// ---------------------------------------------------------------------------
// The open window's working record

struct FileWindowState {
    FileView view;
    std::string name;  // UTF-8, the entry's safe file name without an extension
    std::vector<std::vector<TextCell>> cells;  // of each line of the view
    std::vector<TextRow> rows;                 // at the layout's columns
    FileWindowLayout layout;
    int found_line;  // where the last find landed, -1 before one has
};

// What F1 shows in the File window: its keys, one a line.
constexpr char FILE_WINDOW_KEYS[] =
    "Arrows, Page Up, Page Down, Home, End\tMove through the text\n"
    "Shift with those keys\tSelect lines\n"
    "Ctrl+A\tSelect all\n"
    "Ctrl+C\tCopy the selected lines (a screen as a picture too)\n"
    "Ctrl+F\tFind a text\n"
    "F3\tFind the next\n"
    "Esc\tClose\n"
    "F1\tThese keys";
