// The File window's drawing rules (the cells each Spectrum code becomes) and its layout:
// rows, the picture's scale, and the sizes that keep it on the work area.
#include "ui/file/file_window_model.h"
#include <algorithm>
#include <cstdio>
#include "text/ascii_case.h"

namespace {

constexpr int DESIGN_SIZE = 8;  // the font's glyphs are drawn on 8 x 8, scaled whole

void add_mark(std::vector<TextCell>& cells, const std::string& text)
{
    for (char c : text)
        cells.push_back({uint8_t(c), STYLE_MARK});
}

int cells_needed(const std::vector<std::vector<TextCell>>& cells)
{
    size_t longest = 0;
    for (const auto& line : cells)
        longest = std::max(longest, line.size());
    return int(longest);
}

int rows_needed(const std::vector<std::vector<TextCell>>& cells, int columns)
{
    int rows = 0;
    for (const auto& line : cells)
        rows += line.empty() ? 1 : int((line.size() + size_t(columns) - 1) / size_t(columns));
    return rows;
}

}  // namespace

GlyphColours glyph_colours(CellStyle style)
{
    switch (style) {
    case STYLE_INVERSE:
        return {TEXT_PAPER, TEXT_INK};
    case STYLE_MARK:
        return {MARK_INK, MARK_PAPER};
    case STYLE_GLYPH:
    case STYLE_BLOCK:
        break;
    }
    return {TEXT_INK, TEXT_PAPER};
}

std::vector<TextCell> text_cells(const SpectrumText& line)
{
    std::vector<TextCell> cells;
    for (size_t at = 0; at < line.size();) {
        uint8_t code = uint8_t(line[at]);
        const SpectrumCodeKind kind = spectrum_code_kind(code);
        if (kind == CODE_CHARACTER) {
            cells.push_back({code, STYLE_GLYPH});
        } else if (kind == CODE_BLOCK_GRAPHIC) {
            cells.push_back({code, STYLE_BLOCK});
        } else if (kind == CODE_UDG) {
            cells.push_back({uint8_t(udg_letter(code)), STYLE_INVERSE});
        } else if (kind == CODE_CONTROL) {
            // As the readable text marks it, without the guillemets.
            std::string mark;
            at += control_mark(line, at, mark);
            add_mark(cells, mark);
            continue;
        } else {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", code);
            add_mark(cells, hex);
        }
        ++at;
    }
    return cells;
}

std::vector<TextRow> wrap_rows(const std::vector<std::vector<TextCell>>& cells, int columns)
{
    std::vector<TextRow> rows;
    for (size_t line = 0; line < cells.size(); ++line) {
        int size = int(cells[line].size());
        int first = 0;
        do {
            rows.push_back({int(line), first, std::min(columns, size - first)});
            first += columns;
        } while (first < size);
    }
    return rows;
}

DesignSquare design_square(int char_width, int row_height)
{
    int size = std::max(1, char_width / DESIGN_SIZE) * DESIGN_SIZE;
    return {(char_width - size) / 2, (row_height - size) / 2, size};
}

int picture_scale_for(int dpi)
{
    return dpi >= 144 ? 3 : 2;
}

FileWindowLayout file_window_layout(const FileView& view, const std::vector<std::vector<TextCell>>& cells,
                                    const FileWindowMetrics& m)
{
    FileWindowLayout layout = {};
    const int text_frame = m.scroll_bar_width + 2 * m.text_border;
    const int widest = m.max_client_width - 2 * m.margin;
    // Heights beside the picture and the text rows: margins, the text's frame, the
    // stop line and the buttons.
    const int fixed_height = 3 * m.margin + 2 * m.text_border + (m.stop_height > 0 ? m.margin + m.stop_height : 0) +
                             m.button_height;
    int picture_height = 0;
    int picture_width = 0;
    if (view.kind == FILE_VIEW_SCREEN) {
        int scale = picture_scale_for(m.dpi);
        while (scale > 1 && (SCREEN_WIDTH * scale > widest ||
                             SCREEN_HEIGHT * scale + m.margin + m.row_height + fixed_height > m.max_client_height))
            --scale;
        layout.picture_scale = scale;
        picture_width = SCREEN_WIDTH * scale;
        picture_height = SCREEN_HEIGHT * scale + m.margin;
    }
    int columns = std::clamp(cells_needed(cells), MIN_COLUMNS, MAX_COLUMNS);
    int content_width = std::max({columns * m.char_width + text_frame, picture_width, m.buttons_width});
    content_width = std::min(content_width, widest);
    layout.columns = std::max(1, (content_width - text_frame) / std::max(1, m.char_width));

    int rows = rows_needed(cells, layout.columns);
    int room = (m.max_client_height - fixed_height - picture_height) / std::max(1, m.row_height);
    layout.visible_rows = std::max(1, std::min({rows, MAX_VISIBLE_ROWS, room}));

    int y = m.margin;
    if (layout.picture_scale > 0) {
        int left = m.margin + (content_width - picture_width) / 2;
        layout.picture = {left, y, left + picture_width, y + SCREEN_HEIGHT * layout.picture_scale};
        y += picture_height;
    }
    layout.text = {m.margin, y, m.margin + content_width, y + layout.visible_rows * m.row_height + 2 * m.text_border};
    y = layout.text.bottom;
    if (m.stop_height > 0) {
        y += m.margin;
        layout.stop = {m.margin, y, m.margin + content_width, y + m.stop_height};
        y += m.stop_height;
    }
    layout.buttons_top = y + m.margin;
    layout.client_width = content_width + 2 * m.margin;
    layout.client_height = layout.buttons_top + m.button_height + m.margin;
    return layout;
}

std::string file_view_text(const FileView& view)
{
    std::string text;
    for (const SpectrumText& line : view.lines)
        text += readable_text(line) + "\n";
    return text;
}

std::string selected_lines_text(const FileView& view, const std::vector<TextRow>& rows,
                                const std::vector<int>& selected)
{
    if (selected.empty())
        return file_view_text(view);
    std::vector<bool> wanted(view.lines.size(), false);
    for (int row : selected)
        if (row >= 0 && size_t(row) < rows.size())
            wanted[size_t(rows[size_t(row)].line)] = true;
    std::string text;
    for (size_t line = 0; line < view.lines.size(); ++line)
        if (wanted[line])
            text += readable_text(view.lines[line]) + "\n";
    return text;
}

int find_line(const FileView& view, const std::string& text, int after)
{
    const int count = int(view.lines.size());
    if (text.empty() || count == 0)
        return -1;
    std::string wanted = text;
    for (char& c : wanted)
        c = ascii_lower(c);
    for (int k = 1; k <= count; ++k) {
        const int line = ((after < 0 ? -1 : after) + k) % count;
        std::string shown = readable_text(view.lines[size_t(line)]);
        for (char& c : shown)
            c = ascii_lower(c);
        if (shown.find(wanted) != std::string::npos)
            return line;
    }
    return -1;
}

int first_row_of_line(const std::vector<TextRow>& rows, int line)
{
    for (size_t row = 0; row < rows.size(); ++row)
        if (rows[row].line == line)
            return int(row);
    return -1;
}

std::string file_window_title(const std::string& name)
{
    return name.empty() ? "File" : name + " - File";
}
