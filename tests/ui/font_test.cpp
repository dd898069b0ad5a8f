// Checks the built cse.fon through the Win32 font API, as the Data window uses it: the face
// registers privately, every height the program can request has a fixed-pitch strike of
// exactly that height, and glyph g draws the picture of code g from resources/cse_font.txt.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include "tests/ui/ui_test_support.h"

#ifndef LOOPCART_SOURCE_DIR
#error "LOOPCART_SOURCE_DIR must name the project root (it holds resources/cse_font.txt)"
#endif

namespace {

constexpr const char* FACE_NAME = "Vavuved Ivizuz";
constexpr int DESIGN_SIZE = 8;
constexpr int CODE_COUNT = 128;
constexpr int STRIKE_COUNT = 4;
// The heights (13 * dpi + dpi / 2) / 96 at 96, 120, 144 and 192 dots per inch.
constexpr int REQUESTED_HEIGHTS[] = {13, 16, 20, 26};

constexpr COLORREF INK = RGB(0, 0, 0);
constexpr COLORREF PAPER = RGB(255, 255, 255);
// What the canvas holds before drawing: anything left in it lies outside the opaque cell.
constexpr COLORREF UNTOUCHED = RGB(128, 128, 128);

using Design = std::vector<std::string>;  // 8 rows of 8 cells, '#' ink

// Reads the glyph source on its own terms (not through the generator), so a fault in the
// generator shows up as a difference.
std::vector<Design> read_glyph_source(const std::string& path) {
    // Under Wine a Unix absolute path opens as it is, whatever the current drive.
    std::FILE* file = std::fopen(path.c_str(), "r");
    std::vector<Design> pictures(CODE_COUNT);
    if (!file) return pictures;
    char line[256];
    int code = -1;
    while (std::fgets(line, sizeof line, file)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
            text.pop_back();
        if (text.empty() || text[0] == ';') continue;
        unsigned value = 0;
        if (std::sscanf(text.c_str(), "char %x", &value) == 1) {
            code = value < CODE_COUNT ? static_cast<int>(value) : -1;
            continue;
        }
        if (code >= 0 && pictures[code].size() < DESIGN_SIZE) pictures[code].push_back(text);
    }
    std::fclose(file);
    return pictures;
}

std::string directory_of_executable() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string text(path, length);
    return text.substr(0, text.find_last_of("\\/") + 1);
}

// Every pixel set to UNTOUCHED before drawing.
void clear(Canvas& canvas)
{
    GdiFlush();
    for (int i = 0; i < canvas.width * canvas.height; ++i)
        canvas.bits[i] = 0x808080;  // UNTOUCHED as a DIB pixel
}

int average_char_width(HFONT font)
{
    Canvas probe(1, 1);
    HGDIOBJ old = SelectObject(probe.dc, font);
    TEXTMETRICA tm = {};
    GetTextMetricsA(probe.dc, &tm);
    SelectObject(probe.dc, old);
    return tm.tmAveCharWidth;
}

// What a cell of the given size must hold for a design: the picture scaled by the largest
// whole factor that fits the cell, centred (an odd spare pixel goes right or below), paper
// around it.
COLORREF expected_pixel(const Design& picture, int cell_width, int cell_height, int x, int y) {
    int scale = std::min(cell_width, cell_height) / DESIGN_SIZE;
    int left = (cell_width - DESIGN_SIZE * scale) / 2;
    int top = (cell_height - DESIGN_SIZE * scale) / 2;
    if (x < left || y < top) return PAPER;
    int dx = (x - left) / scale;
    int dy = (y - top) / scale;
    if (dx >= DESIGN_SIZE || dy >= DESIGN_SIZE) return PAPER;
    return picture[dy][dx] == '#' ? INK : PAPER;
}

// Counts the canvas pixels that differ from the picture drawn in an opaque cell at (x0, 0),
// and the pixels outside that cell that drawing touched.
int count_differences(const Canvas& canvas, const Design& picture, int x0, int cell_width,
                      int cell_height) {
    int differences = 0;
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            bool inside = x >= x0 && x < x0 + cell_width && y < cell_height;
            COLORREF want = inside ? expected_pixel(picture, cell_width, cell_height, x - x0, y)
                                   : UNTOUCHED;
            if (canvas.pixel(x, y) != want) ++differences;
        }
    }
    return differences;
}

std::string picture_of_canvas(const Canvas& canvas) {
    std::string text;
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            COLORREF c = canvas.pixel(x, y);
            text += c == INK ? '#' : c == PAPER ? '.' : ' ';
        }
        text += '\n';
    }
    return text;
}

HFONT create_grid_font(int height) {
    return CreateFontA(height, 0, 0, 0, 0, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH, FACE_NAME);
}

class FontFile : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        font_path_ = directory_of_executable() + "cse.fon";
        // Registered once for the process and left registered, as the program does: other
        // tests in this executable may hold fonts of the same file.
        strikes_added_ = AddFontResourceExA(font_path_.c_str(), FR_PRIVATE, nullptr);
        pictures_ = read_glyph_source(std::string(LOOPCART_SOURCE_DIR) + "/resources/cse_font.txt");
        source_complete_ = true;
        for (const Design& picture : pictures_) {
            if (picture.size() != DESIGN_SIZE) source_complete_ = false;
            for (const std::string& row : picture)
                if (row.size() != DESIGN_SIZE) source_complete_ = false;
        }
    }

    static std::string font_path_;
    static int strikes_added_;
    static std::vector<Design> pictures_;
    static bool source_complete_;
};

std::string FontFile::font_path_;
int FontFile::strikes_added_ = 0;
std::vector<Design> FontFile::pictures_;
bool FontFile::source_complete_ = false;

TEST_F(FontFile, glyph_source_has_a_complete_picture_for_every_code) {
    for (int code = 0; code < CODE_COUNT; ++code) {
        ASSERT_EQ(pictures_[code].size(), static_cast<size_t>(DESIGN_SIZE)) << "code " << code;
        for (const std::string& row : pictures_[code]) {
            EXPECT_EQ(row.size(), static_cast<size_t>(DESIGN_SIZE)) << "code " << code;
            EXPECT_EQ(row.find_first_not_of(".#"), std::string::npos) << "code " << code;
        }
    }
}

TEST_F(FontFile, registers_one_font_per_requested_height) {
    EXPECT_EQ(strikes_added_, STRIKE_COUNT) << font_path_;
}

TEST_F(FontFile, each_requested_height_selects_the_face_at_exactly_that_height) {
    ASSERT_GT(strikes_added_, 0) << font_path_;
    HDC dc = CreateCompatibleDC(nullptr);
    for (int height : REQUESTED_HEIGHTS) {
        SCOPED_TRACE("height " + std::to_string(height));
        HFONT font = create_grid_font(height);
        HGDIOBJ old_font = SelectObject(dc, font);
        char face[LF_FACESIZE] = {};
        GetTextFaceA(dc, LF_FACESIZE, face);
        // On a failed match CreateFontA silently substitutes another fixed-pitch font.
        EXPECT_STREQ(face, FACE_NAME);
        TEXTMETRICA tm = {};
        ASSERT_TRUE(GetTextMetricsA(dc, &tm));
        EXPECT_EQ(tm.tmHeight, height);
        EXPECT_EQ(tm.tmExternalLeading, 0);
        EXPECT_EQ(tm.tmAveCharWidth, tm.tmMaxCharWidth);
        EXPECT_GE(tm.tmAveCharWidth, DESIGN_SIZE);
        // The bit named TMPF_FIXED_PITCH is set for variable pitch.
        EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
        EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
        EXPECT_EQ(tm.tmWeight, FW_NORMAL);
        INT widths[CODE_COUNT] = {};
        ASSERT_TRUE(GetCharWidth32A(dc, 0, CODE_COUNT - 1, widths));
        for (int code = 0; code < CODE_COUNT; ++code)
            EXPECT_EQ(widths[code], tm.tmAveCharWidth) << "code " << code;
        SelectObject(dc, old_font);
        DeleteObject(font);
    }
    DeleteDC(dc);
}

// Each glyph is drawn into a canvas wider and taller than its cell, in opaque mode as the
// grid draws it: the cell must be filled exactly and hold the scaled picture, and nothing
// outside the cell may change.
TEST_F(FontFile, glyph_index_draws_the_picture_of_that_code_at_every_height) {
    ASSERT_GT(strikes_added_, 0) << font_path_;
    ASSERT_TRUE(source_complete_);
    for (int height : REQUESTED_HEIGHTS) {
        SCOPED_TRACE("height " + std::to_string(height));
        HFONT font = create_grid_font(height);
        const int cell_width = average_char_width(font);

        Canvas canvas(cell_width * 2 + 2, height + 3);
        HGDIOBJ old_font = SelectObject(canvas.dc, font);
        SetTextColor(canvas.dc, INK);
        SetBkColor(canvas.dc, PAPER);
        for (int code = 1; code < CODE_COUNT; ++code) {
            clear(canvas);
            WORD glyph = static_cast<WORD>(code);
            // With ETO_GLYPH_INDEX the string is read as 16-bit glyph indices.
            ExtTextOutA(canvas.dc, 1, 0, ETO_GLYPH_INDEX, nullptr,
                        reinterpret_cast<const char*>(&glyph), 1, nullptr);
            GdiFlush();
            EXPECT_EQ(count_differences(canvas, pictures_[code], 1, cell_width, height), 0)
                << "glyph 0x" << std::hex << code << " drawn as\n" << picture_of_canvas(canvas);
        }
        SelectObject(canvas.dc, old_font);
        DeleteObject(font);
    }
}

// The grid draws the offset, the hex digits, the blanks and the bars as ordinary ANSI text.
TEST_F(FontFile, text_of_the_grid_draws_the_pictures_of_its_characters) {
    ASSERT_GT(strikes_added_, 0) << font_path_;
    ASSERT_TRUE(source_complete_);
    const char* grid_text = "0123456789ABCDEF |";
    for (int height : REQUESTED_HEIGHTS) {
        SCOPED_TRACE("height " + std::to_string(height));
        HFONT font = create_grid_font(height);
        const int cell_width = average_char_width(font);

        Canvas canvas(cell_width * 2 + 2, height + 3);
        HGDIOBJ old_font = SelectObject(canvas.dc, font);
        SetTextColor(canvas.dc, INK);
        SetBkColor(canvas.dc, PAPER);
        for (const char* c = grid_text; *c; ++c) {
            clear(canvas);
            TextOutA(canvas.dc, 1, 0, c, 1);
            GdiFlush();
            EXPECT_EQ(count_differences(canvas, pictures_[static_cast<unsigned char>(*c)], 1,
                                        cell_width, height), 0)
                << "character '" << *c << "' drawn as\n" << picture_of_canvas(canvas);
        }
        SelectObject(canvas.dc, old_font);
        DeleteObject(font);
    }
}

// The grid's text and its glyphs must agree: "0" as text and glyph 0x30 are one picture.
TEST_F(FontFile, text_zero_and_glyph_0x30_draw_the_same_pixels) {
    ASSERT_GT(strikes_added_, 0) << font_path_;
    HFONT font = create_grid_font(REQUESTED_HEIGHTS[0]);
    Canvas as_text(24, 24);
    Canvas as_glyph(24, 24);
    for (Canvas* canvas : {&as_text, &as_glyph}) {
        SelectObject(canvas->dc, font);
        SetTextColor(canvas->dc, INK);
        SetBkColor(canvas->dc, PAPER);
        clear(*canvas);
    }
    TextOutA(as_text.dc, 2, 2, "0", 1);
    WORD glyph = 0x30;
    ExtTextOutA(as_glyph.dc, 2, 2, ETO_GLYPH_INDEX, nullptr, reinterpret_cast<const char*>(&glyph),
                1, nullptr);
    GdiFlush();
    int inked = 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            EXPECT_EQ(as_text.pixel(x, y), as_glyph.pixel(x, y)) << x << "," << y;
            if (as_text.pixel(x, y) == INK) ++inked;
        }
    }
    EXPECT_GT(inked, 0);
    SelectObject(as_text.dc, GetStockObject(SYSTEM_FONT));
    SelectObject(as_glyph.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

}  // namespace
