// The sector map's geometry, picture, hit testing, labels and catch-up with
// the Selection, on a plain pixel buffer and cartridges built for each case.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "tests/support/cartridge_builder.h"
#include "ui/main/sector_map_model.h"

namespace {

// Checks the sector map as plain bytes: geometry, cell colours, the red frame, hit testing, labels
// and arrow keys, with no window or drawing surface. Most picture tests build a cartridge in the
// shared image, derive the shared catalogue from it, paint into a TestMap and compare pixels cell
// by cell. Because image and catalogue are shared, a test that uses them rebuilds them first. The
// catalogue has to be built again after a change to the image that it should reflect.
CartridgeImage image;
Catalogue catalogue;

// A map with its own pixel buffer; UNTOUCHED marks bytes nothing has written.
constexpr uint8_t UNTOUCHED = 0xEE;

// Owns the buffer that state.map_pixels points into. The pointer does not follow the vector: after
// a resize it must be set again, and a copied TestMap would still point at the original's pixels.
struct TestMap {
    MapState state;
    std::vector<uint8_t> pixels;

    // The size comes from g, since state.geometry is not set until the body runs.
    explicit TestMap(const MapGeometry& g, uint8_t initial = MAP_BLACK)
        : pixels(size_t(map_pixel_bytes(g)), initial)
    {
        // Both markers start at -1, "none selected", so a catch-up with nothing selected finds
        // nothing to do. They do not start stale.
        state.painted_file = -1;
        state.framed_sector = -1;
        state.geometry = g;
        state.map_pixels = pixels.data();
    }
    // Rows are map_stride bytes apart, not map_width: at 96 dots per inch, pixel (2, 3) is byte 3
    // * 400 + 2 = 1202.
    uint8_t at(int x, int y) const { return pixels[size_t(y * state.geometry.map_stride + x)]; }
};

// The geometry of the main dialog at 96 dots per inch.
const MapGeometry GEOMETRY_96 = map_geometry(18, 13, 416, 8);

// Every pixel of the cell's interior, ring included, has `colour`.
void expect_interior(const TestMap& map, int sector, uint8_t colour)
{
    const MapGeometry& g = map.state.geometry;
    CellOrigin o = cell_origin(g, sector);
    // Starts one past the origin because a cell's first row and column are the black grid lines;
    // an 18 x 13 cell has an interior of 17 x 12. A failed ASSERT here leaves this helper but not
    // the test that called it.
    for (int y = o.y + 1; y < o.y + g.cell_height; ++y)
        for (int x = o.x + 1; x < o.x + g.cell_width; ++x)
            ASSERT_EQ(map.at(x, y), colour) << "sector " << sector << " at " << x << "," << y;
}

// The ring is the outermost pixel of the interior, inside the grid lines. In an 18 x 13 cell at
// 0,0 it is the pixels with x at 1 or 17 or y at 1 or 12, within the interior.
bool on_ring(const MapGeometry& g, int sector, int x, int y)
{
    CellOrigin o = cell_origin(g, sector);
    bool inside = x > o.x && x < o.x + g.cell_width && y > o.y && y < o.y + g.cell_height;
    bool edge = x == o.x + 1 || x == o.x + g.cell_width - 1 || y == o.y + 1 || y == o.y + g.cell_height - 1;
    return inside && edge;
}

// The cell shows a red ring around a core of `fill`.
void expect_framed(const TestMap& map, int sector, uint8_t fill)
{
    const MapGeometry& g = map.state.geometry;
    CellOrigin o = cell_origin(g, sector);
    for (int y = o.y + 1; y < o.y + g.cell_height; ++y)
        for (int x = o.x + 1; x < o.x + g.cell_width; ++x)
            ASSERT_EQ(map.at(x, y), on_ring(g, sector, x, y) ? MAP_FRAME : fill)
                << "sector " << sector << " at " << x << "," << y;
}

// A cartridge of 10 sectors: file "one" of 3 records on sectors 1, 2, 3 with
// the data checksum of sector 2 broken; free sectors 0, 4, 5; file "two" on
// 6, 7; a sector with a broken header at 8 that no chain claims; free 9.
void build_mixed_cartridge()
{
    format_cartridge(image, 10);
    lay_records(image, 1, "01c", "one");
    // Changing a data byte after the records are laid leaves the stored data checksum out of step
    // with the data.
    sector_at(image, 2)[DATA + 5] ^= 0xFF;
    lay_records(image, 6, "0b", "two");
    sector_at(image, 8)[HEADER_FLAG] = 0;
    seal_sector(sector_at(image, 8));
    // Comes after all the edits, because the status and owner tables are derived from the image as
    // it stands now. The checks that follow pin down the layout the tests rely on.
    ASSERT_TRUE(build_catalogue_tables(image, catalogue));
    ASSERT_EQ(catalogue.file_count, 2);
    ASSERT_EQ(catalogue.sector_status[2], SECTOR_BAD | SECTOR_TAKEN);
    ASSERT_EQ(catalogue.sector_status[8], SECTOR_BAD | SECTOR_TAKEN);
    // Owners count from 1, so 0 means no file and file 0 owns the sectors marked 1.
    ASSERT_EQ(catalogue.sector_owner[8], 0);
}

TEST(CellSize, follows_the_screen_resolution)
{
    struct Case { int dpi; int width; int height; };
    // Sizes scale from 18 x 13 at 96 dots per inch and round down: at 120, 18 * 120 / 96 = 22.5
    // gives 22. At 6 the height is 0, so cells without an interior can occur.
    const Case cases[] = {{96, 18, 13}, {120, 22, 16}, {144, 27, 19}, {192, 36, 26}, {72, 13, 9}, {6, 1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(cell_width_for_dpi(c.dpi), c.width) << c.dpi;
        EXPECT_EQ(cell_height_for_dpi(c.dpi), c.height) << c.dpi;
    }
}

TEST(MapGeometry, has_room_for_every_sector_and_a_stride_of_whole_words)
{
    struct Case {
        int cell_width, cell_height, client_width, left_margin;
        int columns, rows, width, height, stride;
    };
    // Columns are what fits between the two margins after one pixel is kept for the closing grid
    // line. For a width of 230 with margins of 5, (230 - 10 - 1) / 10 gives 21, although 220
    // pixels would seem to hold 22. Rows are then 254 / columns, rounded up.
    const Case cases[] = {
        {18, 13, 416, 8, 22, 12, 396, 156, 400},   // 96 dpi: 397 bytes round up to 400
        {22, 16, 520, 10, 22, 12, 484, 192, 488},  // 120 dpi
        {27, 19, 624, 12, 22, 12, 594, 228, 596},  // 595 rounds up to 596
        {10, 10, 230, 5, 21, 13, 210, 130, 212},   // 254 = 12 x 21 + 2: a 13th row
        {10, 10, 242, 0, 24, 11, 240, 110, 244},   // 241 rounds up to 244
        {9, 9, 52, 8, 3, 85, 27, 765, 28},         // 28 is already whole: no extra word
        {18, 13, 5000, 8, 254, 1, 4572, 13, 4576}, // wider than 254 cells: one row of them
        {18, 13, 20, 8, 1, 254, 18, 3302, 20},     // narrower than one cell: one column still
    };
    for (const Case& c : cases) {
        MapGeometry g = map_geometry(c.cell_width, c.cell_height, c.client_width, c.left_margin);
        SCOPED_TRACE(c.client_width);
        EXPECT_EQ(g.map_columns, c.columns);
        EXPECT_EQ(g.map_rows, c.rows);
        EXPECT_EQ(g.map_width, c.width);
        EXPECT_EQ(g.map_height, c.height);
        EXPECT_EQ(g.map_stride, c.stride);
        EXPECT_GE(g.map_columns * g.map_rows, CARTRIDGE_MAX_SECTORS);
        // One row fewer would be too few, so the grid has no empty row at the bottom.
        EXPECT_LT(g.map_columns * (g.map_rows - 1), CARTRIDGE_MAX_SECTORS);
        EXPECT_EQ(g.map_stride % 4, 0);
        EXPECT_GE(g.map_stride, g.map_width + 1);
        // Together with the two checks above, this allows just the smallest multiple of 4 that
        // holds map_width + 1. For a width of 27 that is 28; a stride of 32 would fail here.
        EXPECT_LT(g.map_stride, g.map_width + 5);
    }
}

TEST(MapGeometry, centres_the_map_and_grows_the_dialog_by_the_map_and_the_bottom_margin)
{
    // 416 - 397 = 19 pixels to share: 9 left of the map, 10 right of it.
    EXPECT_EQ(map_x(416, GEOMETRY_96), 9);
    EXPECT_EQ(map_x(417, GEOMETRY_96), 10);
    // The button row ends at 380 of 390: the map (157 pixels) and another 10 below it.
    EXPECT_EQ(dialog_growth(390, 380, GEOMETRY_96), 167);
    // The byte count takes in the closing line: 156 rows of pixels plus 1, each 400 bytes long.
    EXPECT_EQ(map_pixel_bytes(GEOMETRY_96), 400 * 157);
}

TEST(MapGeometry, the_buffer_allocated_once_holds_the_grid_of_any_width)
{
    for (int dpi : {96, 144, 192}) {
        const int w = cell_width_for_dpi(dpi), h = cell_height_for_dpi(dpi);
        // The buffer is never allocated again when the dialog changes width, so this bound must
        // cover every layout. The reached flag checks the other side: some layout needs exactly
        // this much.
        const int most = map_pixel_bytes_most(w, h);
        bool reached = false;
        for (int client_width = 0; client_width < 9000; client_width += 7) {
            const int bytes = map_pixel_bytes(map_geometry(w, h, client_width, 8));
            ASSERT_LE(bytes, most) << dpi << " dpi, " << client_width << " pixels";
            reached = reached || bytes == most;
        }
        // The widths above go in steps of 7 and may skip a column count, so the search for the
        // largest layout also tries each count directly.
        for (int columns = 1; columns <= CARTRIDGE_MAX_SECTORS; ++columns)
            reached = reached || map_pixel_bytes(map_geometry_for_columns(w, h, columns)) == most;
        EXPECT_TRUE(reached) << "no larger than some grid needs, at " << dpi << " dpi";
    }
}

TEST(ChangeMapGeometry, blackens_the_whole_new_grid_and_makes_both_markers_stale)
{
    build_mixed_cartridge();
    // Four columns first: sector 9 in the third row; then a wide grid: in the first.
    const MapGeometry narrow = map_geometry_for_columns(18, 13, 4);
    const MapGeometry wide = map_geometry(18, 13, 800, 8);
    TestMap map(narrow, UNTOUCHED);
    map.pixels.resize(size_t(map_pixel_bytes_most(18, 13)), UNTOUCHED);
    // The resize may have moved the vector's storage, so the pointer set by the constructor can no
    // longer be used.
    map.state.map_pixels = map.pixels.data();
    // Paints a picture and a frame in the narrow layout, so that there is something to be wiped.
    catch_up_map(map.state, catalogue, image.sector_count, 1, 6);
    change_map_geometry(map.state, wide);
    EXPECT_EQ(map.state.geometry.map_columns, 43);
    EXPECT_EQ(map.state.painted_file, MAP_MARKER_STALE);
    EXPECT_EQ(map.state.framed_sector, MAP_MARKER_STALE);
    for (int i = 0; i < map_pixel_bytes(wide); ++i)
        ASSERT_EQ(map.pixels[size_t(i)], MAP_BLACK) << "byte " << i;

    // The selection is the same as before. Both changes are reported because the markers are
    // stale, and without that the new grid would stay black.
    const MapCatchUp changed = catch_up_map(map.state, catalogue, image.sector_count, 1, 6);
    EXPECT_TRUE(changed.file_changed);
    EXPECT_TRUE(changed.sector_changed);
    expect_interior(map, 9, MAP_FREE);
    expect_framed(map, 6, MAP_IN_USE_SELECTED);
    const CellOrigin old_place = cell_origin(narrow, 9);
    // Sector 9 was in column 1, row 2 of the narrow grid. In the wide one that place belongs to
    // sector 2 * 43 + 1 = 87, past the count of 10, so nothing repaints it and leftovers would
    // show.
    EXPECT_EQ(map.at(old_place.x + 2, old_place.y + 2), MAP_BLACK) << "nothing left where the narrow grid had it";
}

TEST(CellColour, depends_on_status_and_on_ownership_by_the_selected_file)
{
    // The owner counts from 1 and the selected file from 0, so they match when owner is
    // selected_file + 1: owner 1 with file 0, up to owner 254 with file 253.
    struct Case { uint8_t status; uint8_t owner; int selected_file; uint8_t colour; };
    const uint8_t FREE = SECTOR_FREE | SECTOR_TAKEN, BAD = SECTOR_BAD | SECTOR_TAKEN, SOUND = SECTOR_TAKEN;
    const Case cases[] = {
        {FREE, 0, -1, MAP_FREE},         {FREE, 0, 0, MAP_FREE},
        {SOUND, 1, -1, MAP_IN_USE},      {SOUND, 1, 0, MAP_IN_USE_SELECTED},  {SOUND, 2, 0, MAP_IN_USE},
        {BAD, 1, -1, MAP_BAD},           {BAD, 1, 0, MAP_BAD_SELECTED},       {BAD, 3, 1, MAP_BAD},
        // Owner 0 is "no file", not file -1: with nothing selected, unclaimed sectors stay plain.
        {BAD, 0, -1, MAP_BAD},           {SOUND, 0, -1, MAP_IN_USE},          {BAD, 0, 0, MAP_BAD},
        // SECTOR_TAKEN plays no part (the build leaves it set everywhere).
        {SECTOR_BAD, 1, 0, MAP_BAD_SELECTED}, {0, 1, 0, MAP_IN_USE_SELECTED}, {SECTOR_FREE, 0, -1, MAP_FREE},
        {254, 254, 253, MAP_BAD_SELECTED},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cell_colour(c.status, c.owner, c.selected_file), c.colour)
            << int(c.status) << " " << int(c.owner) << " " << c.selected_file;
}

// Map pixels are one-byte indexes into this table, so swapping two entries would recolour the map
// with no pixel changed. The loop runs to MAP_PALETTE_SIZE, so a new colour needs a row in
// expected too.
TEST(MapPalette, holds_the_seven_colours_in_index_order)
{
    const PaletteColour expected[] = {{0, 0, 0},          {255, 0, 0},       {255, 255, 255}, {255, 192, 192},
                                      {192, 192, 255},    {255, 192, 0},     {192, 255, 255}};
    for (int i = 0; i < MAP_PALETTE_SIZE; ++i) {
        EXPECT_EQ(MAP_PALETTE[i].red, expected[i].red) << i;
        EXPECT_EQ(MAP_PALETTE[i].green, expected[i].green) << i;
        EXPECT_EQ(MAP_PALETTE[i].blue, expected[i].blue) << i;
    }
}

TEST(FillMapCells, colours_each_interior_and_leaves_grid_lines_and_cells_past_the_count_alone)
{
    build_mixed_cartridge();
    TestMap map(GEOMETRY_96, UNTOUCHED);
    fill_map_cells(map.state, catalogue, image.sector_count, 0);
    const uint8_t expected[10] = {MAP_FREE, MAP_IN_USE_SELECTED, MAP_BAD_SELECTED, MAP_IN_USE_SELECTED,
                                  MAP_FREE, MAP_FREE,            MAP_IN_USE,       MAP_IN_USE,
                                  MAP_BAD,  MAP_FREE};
    for (int s = 0; s < 10; ++s)
        expect_interior(map, s, expected[s]);
    const MapGeometry& g = map.state.geometry;
    // The grid lines, the last row and column and the cells from sector 10 on are never written.
    for (int y = 0; y <= g.map_height; ++y)
        for (int x = 0; x < g.map_stride; ++x) {
            bool grid = x % g.cell_width == 0 || y % g.cell_height == 0 || x >= g.map_width || y >= g.map_height;
            // The inverse of cell_origin: pixel (20, 14) is row 1, column 1, so sector 22 + 1 =
            // 23. To the right of the last column the result would run on into the next row, but
            // grid is already true there.
            int sector = y / g.cell_height * g.map_columns + x / g.cell_width;
            if (grid || sector >= 10) {
                ASSERT_EQ(map.at(x, y), UNTOUCHED) << x << "," << y;
            }
        }

    // Paints over the first picture without clearing it, so cells of file 0 must go back to their
    // plain colours. Sector 8 has no owner and stays plain bad for either selection.
    fill_map_cells(map.state, catalogue, image.sector_count, 1);
    expect_interior(map, 1, MAP_IN_USE);
    expect_interior(map, 2, MAP_BAD);
    expect_interior(map, 6, MAP_IN_USE_SELECTED);
    expect_interior(map, 8, MAP_BAD);
}

TEST(FillMapCells, fills_nothing_when_a_cell_has_no_interior)
{
    build_mixed_cartridge();
    // The interior starts at offset 1 and ends before the cell size, so a size of 1 in either
    // direction leaves no pixel to fill.
    for (MapGeometry g : {map_geometry(1, 13, 416, 8), map_geometry(18, 1, 416, 8)}) {
        TestMap map(g, UNTOUCHED);
        fill_map_cells(map.state, catalogue, image.sector_count, -1);
        for (uint8_t p : map.pixels)
            ASSERT_EQ(p, UNTOUCHED);
    }
}

TEST(DrawSectorFrame, draws_a_red_ring_and_erases_it_with_the_cell_colour)
{
    build_mixed_cartridge();
    TestMap map(GEOMETRY_96);
    fill_map_cells(map.state, catalogue, image.sector_count, 0);
    // The second argument is the sector to take the frame off, the third the one to put it on; -1
    // stands for none.
    draw_sector_frame(map.state, -1, 2);
    expect_framed(map, 2, MAP_BAD_SELECTED);
    expect_interior(map, 3, MAP_IN_USE_SELECTED);

    // No catalogue is passed, so the colour that replaces the old ring has to come from the
    // picture. That is why the cells must be filled before a frame is moved.
    draw_sector_frame(map.state, 2, 6);
    expect_interior(map, 2, MAP_BAD_SELECTED);
    expect_framed(map, 6, MAP_IN_USE);

    // A stale marker is no sector: nothing to erase, and no crash.
    draw_sector_frame(map.state, MAP_MARKER_STALE, 9);
    expect_framed(map, 6, MAP_IN_USE);
    expect_framed(map, 9, MAP_FREE);
    // Sector 6 keeps its ring because no call named it as the old sector. A caller that loses
    // track of the framed sector leaves two rings on the map.
    draw_sector_frame(map.state, 9, -1);
    expect_interior(map, 9, MAP_FREE);
    expect_framed(map, 6, MAP_IN_USE);
}

TEST(DrawSectorFrame, does_not_check_the_sector_count)
{
    build_mixed_cartridge();
    TestMap map(GEOMETRY_96);
    fill_map_cells(map.state, catalogue, image.sector_count, -1);
    // The cartridge has 10 sectors, but cell 253 exists in the grid at row 11, column 11, and gets
    // its ring around a black core. Keeping the sector within the cartridge is up to the caller.
    draw_sector_frame(map.state, -1, 253);
    expect_framed(map, 253, MAP_BLACK);
    draw_sector_frame(map.state, 253, -1);
    expect_interior(map, 253, MAP_BLACK);
}

TEST(DrawSectorFrame, leaves_out_edges_a_small_cell_has_no_room_for)
{
    struct Case { int cell_width, cell_height; bool top_bottom, sides; };
    // At height 4 the interior is rows 1 to 3, which leaves row 2 for the sides. At height 3 the
    // top and bottom edges use both rows. At width 2 the left and right sides fall on the same
    // column.
    const Case cases[] = {{18, 13, true, true}, {18, 4, true, true}, {18, 3, true, false}, {2, 13, true, true}};
    for (const Case& c : cases) {
        MapGeometry g = map_geometry(c.cell_width, c.cell_height, 416, 8);
        TestMap map(g);
        draw_sector_frame(map.state, -1, 0);
        SCOPED_TRACE(std::to_string(c.cell_width) + "x" + std::to_string(c.cell_height));
        EXPECT_EQ(map.at(c.cell_width / 2, 1), c.top_bottom ? MAP_FRAME : MAP_BLACK);
        EXPECT_EQ(map.at(c.cell_width / 2, c.cell_height - 1), c.top_bottom ? MAP_FRAME : MAP_BLACK);
        // In a cell 3 high, row 2 is the bottom edge, so a red pixel there would say nothing about
        // the sides.
        if (c.cell_height > 3) {
            EXPECT_EQ(map.at(1, 2), c.sides ? MAP_FRAME : MAP_BLACK);
            EXPECT_EQ(map.at(c.cell_width - 1, c.cell_height - 2), c.sides ? MAP_FRAME : MAP_BLACK);
        }
        EXPECT_EQ(map.at(0, 1), MAP_BLACK);
        EXPECT_EQ(map.at(c.cell_width, 1), MAP_BLACK);
    }
}

TEST(DiscardMapPicture, blackens_the_cell_rows_and_makes_both_markers_stale)
{
    TestMap map(GEOMETRY_96, UNTOUCHED);
    // File 0 and sector 0 are valid selections, so the checks below show that the markers were
    // really reset.
    map.state.painted_file = 0;
    map.state.framed_sector = 0;
    discard_map_picture(map.state);
    EXPECT_EQ(map.state.painted_file, MAP_MARKER_STALE);
    EXPECT_EQ(map.state.framed_sector, MAP_MARKER_STALE);
    const MapGeometry& g = map.state.geometry;
    // The closing line at map_height is left alone, unlike in change_map_geometry, which blackens
    // the whole buffer. Filling cells never writes that line, so it needs no wiping while the grid
    // stays the same.
    for (int y = 0; y <= g.map_height; ++y)
        for (int x = 0; x < g.map_stride; ++x)
            ASSERT_EQ(map.at(x, y), y < g.map_height ? MAP_BLACK : UNTOUCHED) << x << "," << y;
}

TEST(SectorAtPoint, maps_points_to_cells_in_file_order)
{
    const MapGeometry& g = GEOMETRY_96;  // 22 columns of 18 x 13
    struct Case { int x, y, sector_count, sector; };
    // Point (100, 150) is row 150 / 13 = 11, column 100 / 18 = 5. The negative points matter
    // because integer division rounds towards zero: -1 / 18 is 0 and would pass for the first
    // cell. Likewise x = 396 divides to column 22, which would count as the start of the next row.
    const Case cases[] = {
        {0, 0, 254, 0},            // the grid line at the top left belongs to the cell
        {17, 12, 254, 0},          {18, 0, 254, 1},
        {395, 0, 254, 21},         // last pixel of the last column
        {396, 0, 254, NO_SECTOR},  // the black line at the right-hand end of the row
        {396, 20, 254, NO_SECTOR}, {0, 13, 254, 22},  {20, 14, 254, 23},
        {100, 150, 254, 11 * 22 + 5},  {396, 156, 254, NO_SECTOR},
        {5 * 18, 0, 5, NO_SECTOR},  // sector 5 of a 5-sector image
        {4 * 18, 0, 5, 4},         {7 * 18 + 3, 3, 5, NO_SECTOR},
        {0, 0, 0, NO_SECTOR},      {0, 13 * 11, 254, 242},  {18 * 12, 13 * 11, 254, NO_SECTOR},
        {-1, 0, 254, NO_SECTOR},   {0, -1, 254, NO_SECTOR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sector_at_point(g, c.x, c.y, c.sector_count), c.sector)
            << c.x << "," << c.y << " of " << c.sector_count;
}

TEST(CatchUpMap, recolours_and_moves_the_frame_only_for_what_changed)
{
    build_mixed_cartridge();
    // Each step starts from the markers the previous step left.
    struct Step {
        const char* what;
        // Throws the picture away before the step, as a load does.
        bool discard;
        int selected_file, selected_sector;
        bool file_changed, sector_changed;
        int framed;  // the sector with the red ring afterwards, -1 for none
    };
    // The order matters: moving or removing a step changes what the later ones should report.
    const Step steps[] = {
        {"start-up: nothing to do", false, -1, -1, false, false, -1},
        {"after a load", true, -1, -1, true, true, -1},
        {"click on sector 0", false, -1, 0, false, true, 0},
        {"same click again", false, -1, 0, false, false, 0},
        {"file 0 from the list", false, 0, 1, true, true, 1},
        {"click on another sector", false, 0, 5, false, true, 5},
        {"file 1 whose first sector is framed elsewhere", false, 1, 6, true, true, 6},
        {"double click on a free sector: deselects", false, -1, 6, true, false, 6},
        {"click on sector 0 again", false, -1, 0, false, true, 0},
        // Markers reset to 0 instead would take sector 0 for already framed: no panel refresh.
        {"a load, then a click on sector 0 before the paint", true, -1, 0, true, true, 0},
        {"a load, then file 0 selected before the paint", true, 0, 1, true, true, 1},
        {"the list's row loses its selection", false, -1, -1, true, true, -1},
    };
    TestMap map(GEOMETRY_96);
    // Until a step reports a file change the cells have not been filled, and the black the buffer
    // started with is what should be there.
    bool filled = false;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.discard)
            discard_map_picture(map.state);
        MapCatchUp result = catch_up_map(map.state, catalogue, image.sector_count, step.selected_file,
                                         step.selected_sector);
        EXPECT_EQ(result.file_changed, step.file_changed);
        EXPECT_EQ(result.sector_changed, step.sector_changed);
        // After each catch-up the markers equal the selection, even when it is -1, so the same
        // call again would find nothing to do.
        EXPECT_EQ(map.state.painted_file, step.selected_file);
        EXPECT_EQ(map.state.framed_sector, step.selected_sector);
        filled = filled || step.file_changed;
        for (int s = 0; s < image.sector_count; ++s) {
            uint8_t fill = filled ? cell_colour(catalogue.sector_status[s], catalogue.sector_owner[s],
                                                step.selected_file)
                                  : MAP_BLACK;
            // Looking at all sectors, not just the framed one, also shows that the ring has gone
            // from its previous place.
            if (s == step.framed)
                expect_framed(map, s, fill);
            else
                expect_interior(map, s, fill);
        }
    }
}

TEST(CatchUpMap, redraws_the_frame_in_place_when_only_the_file_changed)
{
    build_mixed_cartridge();
    TestMap map(GEOMETRY_96);
    discard_map_picture(map.state);
    catch_up_map(map.state, catalogue, image.sector_count, -1, 1);
    expect_framed(map, 1, MAP_IN_USE);
    // Recolouring fills the whole interior and so wipes the ring. The frame must be drawn again
    // even though sector_changed is false.
    MapCatchUp result = catch_up_map(map.state, catalogue, image.sector_count, 0, 1);
    EXPECT_TRUE(result.file_changed);
    EXPECT_FALSE(result.sector_changed);
    expect_framed(map, 1, MAP_IN_USE_SELECTED);
    expect_interior(map, 2, MAP_BAD_SELECTED);
}

TEST(MapLabels, show_sector_numbers_or_the_selected_files_record_numbers_in_hex)
{
    build_mixed_cartridge();
    // The catalogue is not built again after these two writes, so the new numbers can show up in
    // the labels only if they are read from the image.
    sector_at(image, 3)[SECTOR_NUMBER] = 0x1F;
    sector_at(image, 4)[SECTOR_NUMBER] = 0xA0;
    // Has room for the largest cartridge; the return value says how many entries were filled in.
    MapLabel labels[CARTRIDGE_MAX_SECTORS];
    const MapGeometry& g = GEOMETRY_96;

    ASSERT_EQ(map_labels(g, image, catalogue, -1, labels), 10);
    for (int s = 0; s < 10; ++s) {
        // Labels are placed at the middle of the cell, 18 / 2 = 9 from its left, and one pixel
        // below its top grid line.
        EXPECT_EQ(labels[s].x, s * 18 + 9);
        EXPECT_EQ(labels[s].y, 1);
    }
    EXPECT_STREQ(labels[0].text, "0A");  // format_cartridge numbers sectors downwards from the count
    EXPECT_STREQ(labels[3].text, "1F");
    EXPECT_STREQ(labels[4].text, "A0");
    EXPECT_STREQ(labels[9].text, "01");

    // A chain out of file order: record 0 on sector 30, record 1 on sector 23 (second row).
    format_cartridge(image, 40);
    write_record(image, 30, "late", RECORD_FLAG_FILE, 0, 512);
    write_record(image, 23, "late", RECORD_FLAG_FILE | RECORD_FLAG_EOF, 1, 7);
    ASSERT_TRUE(build_catalogue_tables(image, catalogue));
    ASSERT_EQ(catalogue.file_count, 1);
    // With a file selected there is one label for each of its records, in record order and not in
    // map order: sector 30 comes before sector 23.
    ASSERT_EQ(map_labels(g, image, catalogue, 0, labels), 2);
    EXPECT_STREQ(labels[0].text, "00");
    // Sector 30 is 22 + 8, so column 8 of the second row: x is 8 * 18 + 9 = 153.
    EXPECT_EQ(labels[0].x, 8 * 18 + 9);
    EXPECT_EQ(labels[0].y, 13 + 1);
    EXPECT_STREQ(labels[1].text, "01");
    EXPECT_EQ(labels[1].x, 1 * 18 + 9);
    EXPECT_EQ(labels[1].y, 14);
}

TEST(FormatHexByte, writes_two_upper_case_digits)
{
    struct Case { uint8_t value; const char* text; };
    const Case cases[] = {{0, "00"}, {9, "09"}, {10, "0A"}, {31, "1F"}, {160, "A0"}, {255, "FF"}};
    for (const Case& c : cases) {
        // Holds no zero byte to begin with, so the terminator that EXPECT_STREQ relies on has to
        // come from format_hex_byte.
        char text[3] = {'x', 'x', 'x'};
        format_hex_byte(c.value, text);
        EXPECT_STREQ(text, c.text);
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Keys

namespace {

constexpr int OTHER_KEY = 0x0D;  // VK_RETURN: the map's too, but it selects nothing

// One key press: sector is the selection before it, -1 for none, and expected the sector to
// select, or NO_SECTOR when the key should change nothing.
struct KeyCase {
    const char* name;
    int sector_count;
    int sector;
    int key;
    int expected;
};

// GEOMETRY_96 has 22 columns: 50 sectors lie in rows 0-21, 22-43 and a short row 44-49;
// 44 sectors fill exactly two rows.
const KeyCase KEY_CASES[] = {
    {"left steps back", 50, 30, MAP_KEY_LEFT, 29},
    {"left crosses to the end of the row above", 50, 22, MAP_KEY_LEFT, 21},
    {"left stops at the first sector", 50, 0, MAP_KEY_LEFT, 0},
    {"right steps on", 50, 30, MAP_KEY_RIGHT, 31},
    {"right crosses to the start of the row below", 50, 21, MAP_KEY_RIGHT, 22},
    {"right stops at the last sector", 50, 49, MAP_KEY_RIGHT, 49},
    {"up keeps the column", 50, 27, MAP_KEY_UP, 5},
    {"up stops in the top row", 50, 5, MAP_KEY_UP, 5},
    {"down keeps the column", 50, 5, MAP_KEY_DOWN, 27},
    {"down onto the last row's own column", 50, 27, MAP_KEY_DOWN, 49},
    {"down onto a shorter last row goes to its last sector", 50, 30, MAP_KEY_DOWN, 49},
    {"down stops in the last row", 50, 44, MAP_KEY_DOWN, 44},
    {"down stops in a full last row", 44, 30, MAP_KEY_DOWN, 30},
    {"home goes to the first sector", 50, 30, MAP_KEY_HOME, 0},
    {"end goes to the last sector", 50, 3, MAP_KEY_END, 49},
    {"a single sector stays", 1, 0, MAP_KEY_DOWN, 0},
    {"with none selected an arrow starts at the first sector", 50, -1, MAP_KEY_DOWN, 0},
    {"with none selected left starts at the first sector", 50, -1, MAP_KEY_LEFT, 0},
    {"with none selected end goes to the last sector", 50, -1, MAP_KEY_END, 49},
    {"a sector past the count counts as none", 10, 30, MAP_KEY_LEFT, 0},
    {"another key selects nothing", 50, 30, OTHER_KEY, NO_SECTOR},
    {"page down is not the map's", 50, 30, 0x22, NO_SECTOR},
    {"another key with none selected selects nothing", 50, -1, OTHER_KEY, NO_SECTOR},
    {"no sectors, nothing to select", 0, -1, MAP_KEY_END, NO_SECTOR},
    {"no sectors, not even from a stale selection", 0, 3, MAP_KEY_HOME, NO_SECTOR},
};

constexpr int MAP_KEYS[] = {MAP_KEY_LEFT, MAP_KEY_RIGHT, MAP_KEY_UP, MAP_KEY_DOWN, MAP_KEY_HOME, MAP_KEY_END};

}  // namespace

TEST(SectorAfterKey, moves_through_the_rows_and_stops_at_their_edges)
{
    // The expected sectors in KEY_CASES hold just for 22 columns. Down from 30 of 50 would be 52,
    // past the end, so it goes to 49; with another column count the rows would fail for no real
    // reason.
    ASSERT_EQ(GEOMETRY_96.map_columns, 22);
    for (const KeyCase& c : KEY_CASES)
        EXPECT_EQ(sector_after_key(GEOMETRY_96, c.sector_count, c.sector, c.key), c.expected) << c.name;
}

// Whatever the count and the layout, every key lands on a sector of the cartridge, and
// Up undoes Down and Left undoes Right wherever they moved.
TEST(SectorAfterKey, always_lands_on_a_sector_and_opposite_keys_undo_each_other)
{
    // The last geometry has (40 - 2 - 1) / 5 = 7 columns, so the rules are not tried on 22 columns
    // alone.
    for (const MapGeometry& g : {GEOMETRY_96, map_geometry(27, 19, 624, 12), map_geometry(5, 5, 40, 1)}) {
        // The counts around map_columns give a row one short, an exactly full row and a second row
        // with a single sector, where the edge rules differ.
        for (int count : {1, 2, g.map_columns - 1, g.map_columns, g.map_columns + 1, 137, CARTRIDGE_MAX_SECTORS}) {
            for (int s = 0; s < count; ++s) {
                for (int key : MAP_KEYS) {
                    int t = sector_after_key(g, count, s, key);
                    ASSERT_TRUE(t >= 0 && t < count) << count << " sectors, " << s << ", key " << key;
                }
                int down = sector_after_key(g, count, s, MAP_KEY_DOWN);
                // Up is expected to return only after a move of one full row. On a short last row
                // Down stops early: with 22 columns and 50 sectors, 30 goes to 49, and Up from
                // there gives 27.
                if (down == s + g.map_columns) {
                    EXPECT_EQ(sector_after_key(g, count, down, MAP_KEY_UP), s);
                }
                int right = sector_after_key(g, count, s, MAP_KEY_RIGHT);
                // At the last sector Right stays put, and Left would then go to the sector before
                // it, so there is nothing to undo.
                if (right != s) {
                    EXPECT_EQ(sector_after_key(g, count, right, MAP_KEY_LEFT), s);
                }
            }
        }
    }
}
