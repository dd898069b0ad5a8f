// The sector map as the user sees it in the real main dialog: every cell's
// colour, frame and label read back from the screen after loads, list
// selections and mouse clicks, and partial repaints after being covered.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "resources/resource_ids.h"
#include "tests/support/cartridge_builder.h"
#include "tests/ui/data_window_driver.h"
#include "tests/ui/ui_test_support.h"
#include "ui/main/build_catalogue.h"
#include "ui/main/image_file.h"
#include "ui/main/program_state.h"
#include "ui/main/sector_map.h"

namespace {

CartridgeImage built;  // a test's cartridge before it is loaded

// Writes `image` to the test's folder as `name` and loads it as "Open..." does, then paints.
void load(const CartridgeImage& image, const char* name = "cartridge.mdr", bool paint = true)
{
    std::string path = test_folder() + "\\" + name;
    ASSERT_TRUE(write_file_bytes(path, mdr_bytes(image)));
    open_image_path(path.c_str());
    if (paint)
        paint_now(main_window.main_dialog);
}

// 14 sectors, numbered 14 down to 1:
//   file 0 "one" (file) records 0, 1, 2 on sectors 1, 2, 3; sector 2's data checksum is broken;
//   file 1 "two" (stream) records 0, 1 on sectors 6, 7;
//   file 2 "late": record 1 on sector 10, record 0 on sector 12;
//   sector 8 has header flag 0 and belongs to no file; 0, 4, 5, 9, 11, 13 are free.
void build_mixed(CartridgeImage& image)
{
    format_cartridge(image, 14, "MIXED");
    lay_records(image, 1, "01c", "one");
    sector_at(image, 2)[DATA + 7] ^= 0x5A;
    lay_records(image, 6, "0b", "two", 100, false);
    write_record(image, 10, "late", RECORD_FLAG_FILE | RECORD_FLAG_EOF, 1, 50);
    write_record(image, 12, "late", RECORD_FLAG_FILE, 0, 512);
    uint8_t* orphan = sector_at(image, 8);
    orphan[HEADER_FLAG] = 0;
    seal_sector(orphan);
}

constexpr int MIXED_COUNT = 14;
// Colour of each sector of the mixed cartridge with no file selected, and with file 0, 1 or 2 selected.
const uint8_t MIXED_COLOURS[4][MIXED_COUNT] = {
    {MAP_FREE, MAP_IN_USE, MAP_BAD, MAP_IN_USE, MAP_FREE, MAP_FREE, MAP_IN_USE, MAP_IN_USE, MAP_BAD, MAP_FREE,
     MAP_IN_USE, MAP_FREE, MAP_IN_USE, MAP_FREE},
    {MAP_FREE, MAP_IN_USE_SELECTED, MAP_BAD_SELECTED, MAP_IN_USE_SELECTED, MAP_FREE, MAP_FREE, MAP_IN_USE,
     MAP_IN_USE, MAP_BAD, MAP_FREE, MAP_IN_USE, MAP_FREE, MAP_IN_USE, MAP_FREE},
    {MAP_FREE, MAP_IN_USE, MAP_BAD, MAP_IN_USE, MAP_FREE, MAP_FREE, MAP_IN_USE_SELECTED, MAP_IN_USE_SELECTED,
     MAP_BAD, MAP_FREE, MAP_IN_USE, MAP_FREE, MAP_IN_USE, MAP_FREE},
    {MAP_FREE, MAP_IN_USE, MAP_BAD, MAP_IN_USE, MAP_FREE, MAP_FREE, MAP_IN_USE, MAP_IN_USE, MAP_BAD, MAP_FREE,
     MAP_IN_USE_SELECTED, MAP_FREE, MAP_IN_USE_SELECTED, MAP_FREE},
};

COLORREF palette_colour(uint8_t index)
{
    const PaletteColour& c = MAP_PALETTE[index];
    return RGB(c.red, c.green, c.blue);
}

std::string hex(int value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

// One cell as the map must show it, drawn here apart from the program: black
// grid lines at its top and left, the interior in `colour`, a red ring when
// framed, and the label in cell_height - 1 pixel Arial, top-centred, black.
Picture expected_cell(uint8_t colour, bool framed, const std::string& label)
{
    const MapGeometry& g = sector_map_state.geometry;
    const int w = g.cell_width, h = g.cell_height;
    Canvas canvas(w, h);
    HDC dc = canvas.dc;
    RECT all = {0, 0, w, h};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    HBRUSH fill = CreateSolidBrush(palette_colour(colour));
    RECT interior = {1, 1, w, h};
    FillRect(dc, &interior, fill);
    DeleteObject(fill);
    if (framed) {
        HBRUSH red = CreateSolidBrush(palette_colour(MAP_FRAME));
        FrameRect(dc, &interior, red);
        DeleteObject(red);
    }
    if (!label.empty()) {
        HFONT font = CreateFontA(h - 1, 0, 0, 0, 0, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, "Arial");
        HGDIOBJ old_font = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextAlign(dc, TA_CENTER);
        TextOutA(dc, w / 2, 1, label.c_str(), 2);
        SelectObject(dc, old_font);
        DeleteObject(font);
    }
    return canvas.picture();
}

// The map's screen pixels of `sector`'s cell equal the expected picture.
::testing::AssertionResult cell_shows(const Picture& map, int sector, uint8_t colour, bool framed,
                                      const std::string& label)
{
    const MapGeometry& g = sector_map_state.geometry;
    Picture expected = expected_cell(colour, framed, label);
    CellOrigin o = cell_origin(g, sector);
    int wrong = 0;
    std::string first;
    for (int y = 0; y < g.cell_height; ++y)
        for (int x = 0; x < g.cell_width; ++x) {
            COLORREF seen = map.at(o.x + x, o.y + y);
            if (seen != expected.at(x, y) && wrong++ == 0) {
                char text[96];
                std::snprintf(text, sizeof text, "first at (%d,%d): %06lX instead of %06lX", x, y,
                              static_cast<unsigned long>(seen), static_cast<unsigned long>(expected.at(x, y)));
                first = text;
            }
        }
    if (wrong == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "sector " << sector << " (colour " << int(colour)
                                         << (framed ? ", framed" : "") << ", label \"" << label << "\"): " << wrong
                                         << " pixels differ, " << first;
}

Picture map_picture()
{
    paint_now(main_window.main_dialog);
    return capture_window(main_window.sector_map);
}

// Every cell of the grid: sectors below sector_count in their colour with
// their label and the frame on `framed`, all others black and unlabelled;
// the line on the right and at the bottom black.
void expect_map(const uint8_t* colours, int sector_count, int framed, const std::vector<std::string>& labels)
{
    Picture map = map_picture();
    const MapGeometry& g = sector_map_state.geometry;
    ASSERT_EQ(map.width, g.map_width + 1);
    ASSERT_EQ(map.height, g.map_height + 1);
    for (int s = 0; s < g.map_columns * g.map_rows; ++s) {
        if (s < sector_count)
            EXPECT_TRUE(cell_shows(map, s, colours[s], s == framed, labels[size_t(s)]));
        else
            EXPECT_TRUE(cell_shows(map, s, MAP_BLACK, s == framed, ""));
    }
    RECT right = {g.map_width, 0, g.map_width + 1, g.map_height + 1};
    RECT bottom = {0, g.map_height, g.map_width + 1, g.map_height + 1};
    EXPECT_EQ(count_pixels(map, right, is_dark), g.map_height + 1);
    EXPECT_EQ(count_pixels(map, bottom, is_dark), g.map_width + 1);
}

// Labels with no file selected: each sector's sector_number.
std::vector<std::string> sector_number_labels()
{
    std::vector<std::string> labels;
    for (int s = 0; s < cartridge_image.sector_count; ++s)
        labels.push_back(hex(sector_number(sector_at(cartridge_image, s))));
    return labels;
}

// Labels with file `file` selected: its records' numbers, nothing elsewhere.
std::vector<std::string> record_number_labels(int file)
{
    std::vector<std::string> labels(size_t(cartridge_image.sector_count));
    for (int k = 0; k < chain_length(catalogue, file); ++k) {
        int s = chain_sector(catalogue, file, k);
        labels[size_t(s)] = hex(record_number(sector_at(cartridge_image, s)));
    }
    return labels;
}

POINT cell_centre(int sector)
{
    const MapGeometry& g = sector_map_state.geometry;
    CellOrigin o = cell_origin(g, sector);
    return {o.x + g.cell_width / 2, o.y + g.cell_height / 2};
}

void click_sector(int sector)
{
    POINT p = cell_centre(sector);
    click(main_window.sector_map, p.x, p.y);
}

void double_click_sector(int sector)
{
    POINT p = cell_centre(sector);
    double_click(main_window.sector_map, p.x, p.y);
}

// Selects the list row of `file` as a click on it would: the list reports the change.
void select_row_of(int file)
{
    HWND list = main_window.catalogue_list;
    int row = list_row_of(list, file);
    ASSERT_GE(row, 0);
    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, WPARAM(row), LPARAM(&item));
}

using SectorMapTest = MainDialogTest;

TEST_F(SectorMapTest, is_all_black_without_labels_before_a_load)
{
    expect_map(nullptr, 0, -1, {});
}

TEST_F(SectorMapTest, a_load_colours_and_numbers_each_sector_and_leaves_the_rest_black)
{
    build_mixed(built);
    load(built);
    ASSERT_EQ(catalogue.file_count, 3);
    expect_map(MIXED_COLOURS[0], MIXED_COUNT, -1, sector_number_labels());
}

TEST_F(SectorMapTest, selecting_a_file_highlights_its_sectors_labels_its_records_and_frames_its_first)
{
    build_mixed(built);
    load(built);
    struct Case { int file; int first_sector; };
    const Case cases[] = {{0, 1}, {2, 12}, {1, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        select_row_of(c.file);
        EXPECT_EQ(selection.selected_file, c.file);
        EXPECT_EQ(selection.selected_sector, c.first_sector);
        expect_map(MIXED_COLOURS[c.file + 1], MIXED_COUNT, c.first_sector, record_number_labels(c.file));
    }
}

TEST_F(SectorMapTest, a_click_frames_the_sector_and_keeps_the_file)
{
    build_mixed(built);
    load(built);
    select_row_of(0);
    paint_now(dialog);
    click_sector(9);
    EXPECT_EQ(selection.selected_sector, 9);
    EXPECT_EQ(selection.selected_file, 0);
    expect_map(MIXED_COLOURS[1], MIXED_COUNT, 9, record_number_labels(0));
    click_sector(2);
    expect_map(MIXED_COLOURS[1], MIXED_COUNT, 2, record_number_labels(0));
}

TEST_F(SectorMapTest, clicks_on_grid_lines_select_by_the_cell_they_begin)
{
    build_mixed(built);
    load(built);
    const MapGeometry& g = sector_map_state.geometry;
    struct Case { int x, y, sector; };
    const Case cases[] = {
        {0, 0, 0},                                    // the top left corner line belongs to sector 0
        {g.cell_width, g.cell_height / 2, 1},         // the left line of sector 1
        {g.cell_width * 3 + 2, 0, 3},                 // the top line of sector 3
        {g.cell_width - 1, g.cell_height - 1, 0},     // the last interior pixel of sector 0
        {g.cell_width * 13 + 5, 4, 13},
        {g.map_width, 4, -1},                         // the black line at the right-hand end
        {g.cell_width * 14 + 5, 4, -1},               // sector 14 of a 14-sector image
        {5, g.cell_height + 4, -1},                   // the second row holds no sector yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        selection.selected_sector = 5;
        click(main_window.sector_map, c.x, c.y);
        EXPECT_EQ(selection.selected_sector, c.sector == -1 ? 5 : c.sector);
    }
}

TEST_F(SectorMapTest, a_double_click_selects_the_owning_files_row)
{
    build_mixed(built);
    load(built);
    double_click_sector(10);  // record 1 of "late"
    EXPECT_EQ(selection.selected_file, 2);
    EXPECT_EQ(selection.selected_sector, 10) << "the clicked sector stays selected, not the file's first";
    HWND list = main_window.catalogue_list;
    ASSERT_GE(selected_list_row(list), 0);
    EXPECT_EQ(list_item_param(list, selected_list_row(list)), 2);
    expect_map(MIXED_COLOURS[3], MIXED_COUNT, 10, record_number_labels(2));

    // Again on a sector of the same file: only the first click's selection of the sector.
    double_click_sector(12);
    EXPECT_EQ(selection.selected_file, 2);
    EXPECT_EQ(selection.selected_sector, 12);
    EXPECT_EQ(list_item_param(list, selected_list_row(list)), 2);
    expect_map(MIXED_COLOURS[3], MIXED_COUNT, 12, record_number_labels(2));
}

TEST_F(SectorMapTest, a_double_click_on_a_free_sector_deselects_the_file)
{
    build_mixed(built);
    load(built);
    select_row_of(1);
    paint_now(dialog);
    double_click_sector(4);
    EXPECT_EQ(selection.selected_file, -1);
    EXPECT_EQ(selection.selected_sector, 4);
    EXPECT_EQ(selected_list_row(main_window.catalogue_list), -1);
    expect_map(MIXED_COLOURS[0], MIXED_COUNT, 4, sector_number_labels());
}

TEST_F(SectorMapTest, a_bad_sector_of_no_file_stays_light_red_and_deselects_like_a_free_one)
{
    build_mixed(built);
    load(built);
    select_row_of(0);
    paint_now(dialog);
    double_click_sector(8);
    EXPECT_EQ(selection.selected_file, -1);
    EXPECT_EQ(selected_list_row(main_window.catalogue_list), -1);
    expect_map(MIXED_COLOURS[0], MIXED_COUNT, 8, sector_number_labels());
}

// A real cartridge fresh from an Interface 1's FORMAT: its mark at position 1
// is drawn as a bad sector of no file, starts no row, and the panel shows it.
TEST_F(SectorMapTest, the_mark_format_leaves_is_a_bad_cell_of_no_file_and_no_row)
{
    SKIP_WITHOUT_SHARED(SHARED);
    open_image_path(real_cartridge_path("pico-if1-test_image_32blk.mdr").c_str());
    ASSERT_EQ(cartridge_image.sector_count, 32);
    auto rows = list_rows(main_window.catalogue_list);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][2], "t         ");
    std::vector<uint8_t> colours(32, MAP_FREE);
    colours[1] = MAP_BAD;
    colours[23] = MAP_IN_USE;
    expect_map(colours.data(), 32, -1, sector_number_labels());

    click_sector(1);
    paint_now(dialog);
    EXPECT_EQ(selection.selected_sector, 1);
    EXPECT_EQ(selection.selected_file, -1);
    EXPECT_EQ(window_text(control(IDC_SECTOR_NUMBER)), "Sector number: 32");
    EXPECT_EQ(window_text(control(IDC_DATA_CHECKSUM)), "Data checksum: 252");
    expect_map(colours.data(), 32, 1, sector_number_labels());
}

TEST_F(SectorMapTest, an_image_of_five_sectors_shows_five_cells)
{
    format_cartridge(built, 5, "FIVE");
    built.storage[SECTOR_SIZE * 0 + SECTOR_NUMBER] = 0x1F;
    seal_sector(sector_at(built, 0));
    load(built);
    const uint8_t colours[5] = {MAP_FREE, MAP_FREE, MAP_FREE, MAP_FREE, MAP_FREE};
    const std::vector<std::string> labels = {"1F", "04", "03", "02", "01"};
    expect_map(colours, 5, -1, labels);
    click_sector(7);
    EXPECT_EQ(selection.selected_sector, -1);
    expect_map(colours, 5, -1, labels);
}

TEST_F(SectorMapTest, an_image_of_no_sectors_is_black_and_ignores_clicks)
{
    build_mixed(built);
    load(built, "mixed.mdr");
    click_sector(3);
    paint_now(dialog);
    built.sector_count = 0;
    answer_message_box(IDOK);  // "All headers are corrupted!"
    load(built, "empty.mdr");
    EXPECT_EQ(cartridge_image.sector_count, 0);
    expect_map(nullptr, 0, -1, {});
    click_sector(0);
    double_click_sector(0);
    EXPECT_EQ(selection.selected_sector, -1);
    EXPECT_EQ(selection.selected_file, -1);
    expect_map(nullptr, 0, -1, {});
}

// A load empties the Selection and makes the map's markers stale: a click on
// sector 0, or file 0 chosen, before the next paint must still show the new image.
TEST_F(SectorMapTest, a_load_forgets_the_old_picture_even_for_sector_0_and_file_0)
{
    build_mixed(built);
    load(built, "first.mdr");
    select_row_of(0);
    paint_now(dialog);
    click_sector(0);
    paint_now(dialog);

    // Another cartridge: sector 0 now belongs to file 0, "new", and is numbered 0x33.
    format_cartridge(built, 20, "SECOND");
    lay_records(built, 0, "0b", "new");
    built.storage[SECTOR_NUMBER] = 0x33;
    seal_sector(sector_at(built, 0));
    load(built, "second.mdr", false);
    select_row_of(0);  // file 0, first sector 0: what the markers held before the load
    uint8_t colours[20];
    for (int s = 0; s < 20; ++s)
        colours[s] = s < 2 ? MAP_IN_USE_SELECTED : MAP_FREE;
    expect_map(colours, 20, 0, record_number_labels(0));
    EXPECT_EQ(window_text(control(IDC_SECTOR_NUMBER)), "Sector number: 51");

    // The same without a paint between the load and the click on sector 0.
    format_cartridge(built, 3, "THIRD");
    load(built, "third.mdr", false);
    click_sector(0);
    const uint8_t free3[3] = {MAP_FREE, MAP_FREE, MAP_FREE};
    expect_map(free3, 3, 0, {"03", "02", "01"});
    EXPECT_EQ(window_text(control(IDC_SECTOR_NUMBER)), "Sector number: 3");
}

TEST_F(SectorMapTest, a_rebuild_after_an_edit_recolours_without_a_highlighted_file)
{
    build_mixed(built);
    load(built);
    select_row_of(0);
    paint_now(dialog);
    // What accepting the Data window does after writing sector 3 back with a broken data checksum.
    sector_at(cartridge_image, 3)[DATA] ^= 1;
    sector_map_state.framed_sector = -1;
    build_catalogue(true);
    EXPECT_EQ(selection.selected_file, -1);
    EXPECT_EQ(selection.selected_sector, 1);
    uint8_t colours[MIXED_COUNT];
    for (int s = 0; s < MIXED_COUNT; ++s)
        colours[s] = MIXED_COLOURS[0][s];
    colours[3] = MAP_BAD;
    expect_map(colours, MIXED_COUNT, 1, sector_number_labels());
}

// Covering and uncovering: only the invalid rectangle is copied from the
// picture, each pixel to its own place.
TEST_F(SectorMapTest, a_partial_repaint_restores_exactly_the_uncovered_rectangle)
{
    build_mixed(built);
    load(built);
    select_row_of(0);
    Picture whole = map_picture();
    HWND map = main_window.sector_map;
    const MapGeometry& g = sector_map_state.geometry;
    const COLORREF spoiled = RGB(0x12, 0x34, 0x56);
    HDC dc = GetDC(map);
    HBRUSH brush = CreateSolidBrush(spoiled);
    RECT all = {0, 0, g.map_width + 1, g.map_height + 1};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    ReleaseDC(map, dc);

    RECT uncovered = {g.cell_width + 3, 2, 3 * g.cell_width + 5, g.cell_height + 7};
    InvalidateRect(map, &uncovered, FALSE);
    UpdateWindow(map);
    Picture after = capture_window(map);
    for (int y = 0; y <= g.map_height; ++y)
        for (int x = 0; x <= g.map_width; ++x) {
            bool inside = x >= uncovered.left && x < uncovered.right && y >= uncovered.top && y < uncovered.bottom;
            if (inside && after.at(x, y) != whole.at(x, y))
                FAIL() << "not restored at " << x << "," << y;
            if (!inside && after.at(x, y) != spoiled)
                FAIL() << "painted outside the invalid rectangle at " << x << "," << y;
        }
}

// ---------------------------------------------------------------------------
// The keyboard

// Sectors whose cell shows the red ring on the screen.
std::vector<int> framed_on_screen(const Picture& map)
{
    const MapGeometry& g = sector_map_state.geometry;
    std::vector<int> framed;
    for (int s = 0; s < cartridge_image.sector_count; ++s) {
        CellOrigin o = cell_origin(g, s);
        RECT ring = {o.x + 1, o.y + 1, o.x + g.cell_width, o.y + g.cell_height};
        RECT inside = {ring.left + 1, ring.top + 1, ring.right - 1, ring.bottom - 1};
        int ring_pixels = (ring.right - ring.left) * (ring.bottom - ring.top) -
                          (inside.right - inside.left) * (inside.bottom - inside.top);
        if (count_pixels(map, ring, is_red) - count_pixels(map, inside, is_red) == ring_pixels)
            framed.push_back(s);
    }
    return framed;
}

class SectorMapKeysTest : public MainDialogTest {
protected:
    // 80 sectors, none in use: four rows at every resolution the tests run at. The map
    // takes the keyboard from "Open..." with Shift+Tab, as the last control.
    void SetUp() override
    {
        MainDialogTest::SetUp();
        if (HasFatalFailure())
            return;
        SetForegroundWindow(dialog);
        format_cartridge(built, 80, "KEYS");
        load(built);
        SendMessageA(dialog, WM_NEXTDLGCTL, WPARAM(control(IDC_OPEN)), TRUE);
        send_key(VK_TAB, {VK_SHIFT});
        pump_messages();
        ASSERT_EQ(GetFocus(), main_window.sector_map);
    }
};

TEST_F(SectorMapKeysTest, arrows_home_and_end_move_the_frame_and_enter_views_the_sector)
{
    const int columns = sector_map_state.geometry.map_columns;
    ASSERT_LT(3 * columns, 80) << "the steps below need four rows";
    EXPECT_EQ(sector_viewed_after_key(VK_RETURN), -1) << "nothing selected, nothing to view";
    click_sector(columns + 1);  // row 1, column 1
    struct Step {
        const char* name;
        WORD key;
        int sector;
    };
    const Step steps[] = {
        {"Right", VK_RIGHT, columns + 2},
        {"Down", VK_DOWN, 2 * columns + 2},
        {"Left", VK_LEFT, 2 * columns + 1},
        {"Up", VK_UP, columns + 1},
        {"Left to the end of the row above", VK_LEFT, columns},
        {"Left", VK_LEFT, columns - 1},
        {"End", VK_END, 79},
        {"Right at the last sector", VK_RIGHT, 79},
        {"Down in the last row", VK_DOWN, 79},
        {"Home", VK_HOME, 0},
        {"Up in the top row", VK_UP, 0},
        {"Left at the first sector", VK_LEFT, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        send_key(step.key);
        pump_messages();
        EXPECT_EQ(selection.selected_sector, step.sector);
        EXPECT_EQ(framed_on_screen(map_picture()), std::vector<int>{step.sector});
        EXPECT_EQ(GetFocus(), main_window.sector_map) << "the arrows are the map's, not the dialog's";
    }
    send_key(VK_END);
    pump_messages();
    EXPECT_EQ(sector_viewed_after_key(VK_RETURN), 79) << "Enter views the selected sector";
    EXPECT_EQ(selection.selected_sector, 79);
}

// Inverted dots over the black edge of the grid, and nothing else of the picture touched;
// gone again when the focus moves on.
TEST_F(SectorMapKeysTest, draws_a_focus_rectangle_while_it_has_the_keyboard)
{
    Picture focused = map_picture();
    send_key(VK_TAB);
    pump_messages();
    ASSERT_EQ(GetFocus(), control(IDC_OPEN));
    Picture plain = map_picture();
    ASSERT_EQ(plain.width, focused.width);
    ASSERT_EQ(plain.height, focused.height);
    int inverted = 0;
    int outline = 0;
    for (int y = 0; y < plain.height; ++y)
        for (int x = 0; x < plain.width; ++x) {
            bool on_outline = x == 0 || y == 0 || x == plain.width - 1 || y == plain.height - 1;
            COLORREF was = plain.at(x, y);
            COLORREF is = focused.at(x, y);
            if (!on_outline) {
                ASSERT_EQ(is, was) << "inside the outline at " << x << "," << y;
                continue;
            }
            ++outline;
            ASSERT_TRUE(is == was || is == (was ^ 0xFFFFFF)) << "on the outline at " << x << "," << y;
            if (is != was)
                ++inverted;
        }
    EXPECT_GT(inverted, outline / 4) << "the dotted outline shows";
    RECT edge = {0, 0, plain.width, 1};
    EXPECT_EQ(count_pixels(plain, edge, is_dark), plain.width) << "unfocused, the grid's edge is black";

    send_key(VK_TAB, {VK_SHIFT});
    pump_messages();
    EXPECT_EQ(map_picture().pixels, focused.pixels) << "back again with the focus";
}

TEST(SectorMapDpi144, cells_are_27_by_19_with_18_pixel_labels)
{
    start_dialog_script();
    recreate_main_dialog();
    EXPECT_EQ(sector_map_state.geometry.cell_width, 27);
    EXPECT_EQ(sector_map_state.geometry.cell_height, 19);
    build_mixed(built);
    load(built);
    select_row_of(2);
    expect_map(MIXED_COLOURS[3], MIXED_COUNT, 12, record_number_labels(2));
    expect_script_done();
    destroy_main_dialog();
}

}  // namespace
