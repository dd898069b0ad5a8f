// The sector map without windows: cell size and grid geometry, the palette,
// the palette-indexed picture (cell colours, the frame), hit testing, the cell
// labels and the paint's catch-up with the Selection. Platform-free.
#pragma once
#include <cstdint>
#include "image/cartridge_image.h"
#include "image/catalogue.h"

// A marker value that no selection can hold: set on load and rebuild so the
// next paint recolours every cell and moves the frame, even for file 0 or sector 0.
constexpr int MAP_MARKER_STALE = -2;
// What sector_at_point returns for a point that shows no sector.
constexpr int NO_SECTOR = -1;

struct PaletteColour {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

// Colour indices into MAP_PALETTE.
constexpr uint8_t MAP_BLACK = 0;         // grid lines, cells that show no sector
constexpr uint8_t MAP_FRAME = 1;         // frame of the selected sector
constexpr uint8_t MAP_FREE = 2;
constexpr uint8_t MAP_BAD = 3;
constexpr uint8_t MAP_IN_USE = 4;
constexpr uint8_t MAP_BAD_SELECTED = 5;     // bad sector of the selected file
constexpr uint8_t MAP_IN_USE_SELECTED = 6;  // sector in use of the selected file

constexpr int MAP_PALETTE_SIZE = 7;
constexpr PaletteColour MAP_PALETTE[MAP_PALETTE_SIZE] = {
    {0x00, 0x00, 0x00},  // black
    {0xFF, 0x00, 0x00},  // red
    {0xFF, 0xFF, 0xFF},  // white
    {0xFF, 0xC0, 0xC0},  // light red
    {0xC0, 0xC0, 0xFF},  // light blue
    {0xFF, 0xC0, 0x00},  // amber
    {0xC0, 0xFF, 0xFF},  // light cyan
};

// 22.5 and 16.5 pixels at 120 dots per inch, truncated.
constexpr int cell_width_for_dpi(int dpi_x) { return (22 * dpi_x + dpi_x / 2) / 120; }
constexpr int cell_height_for_dpi(int dpi_y) { return (16 * dpi_y + dpi_y / 2) / 120; }

struct MapGeometry {
    int cell_width;   // pixels
    int cell_height;  // pixels
    int map_columns;  // cells per row
    int map_rows;     // enough rows for CARTRIDGE_MAX_SECTORS cells
    int map_width;    // pixels; window and bitmap are one wider
    int map_height;   // pixels; window and bitmap are one higher
    int map_stride;   // bytes per pixel row: map_width + 1 rounded up to a multiple of 4
};

// client_width: the dialog's client width; left_margin: the left edge of the
// "Save file..." button in client coordinates. As many columns as fit between the
// margins, one at least and never more than a cartridge has sectors.
MapGeometry map_geometry(int cell_width, int cell_height, int client_width, int left_margin);
// The grid of `columns` cells per row.
MapGeometry map_geometry_for_columns(int cell_width, int cell_height, int columns);
// The map's x in the dialog: centred in the client width.
constexpr int map_x(int client_width, const MapGeometry& g) { return (client_width - g.map_width - 1) / 2; }
// How much the dialog grows: the map plus, below it, as much space as the
// template leaves below the button row (client_height - button_bottom).
constexpr int dialog_growth(int client_height, int button_bottom, const MapGeometry& g)
{
    return (client_height - button_bottom) + g.map_height + 1;
}
// Bytes of the pixel buffer: map_height + 1 rows of map_stride.
constexpr int map_pixel_bytes(const MapGeometry& g) { return g.map_stride * (g.map_height + 1); }
// The most bytes any number of columns needs with these cells: the buffer is allocated
// once, and a window of any width finds room in it.
int map_pixel_bytes_most(int cell_width, int cell_height);

// The cached picture and the markers that say what it was computed for.
struct MapState {
    int painted_file;   // selected_file the cell colours were computed for
    int framed_sector;  // sector whose frame map_pixels holds, -1 for none
    MapGeometry geometry;
    uint8_t* map_pixels;  // one palette index per pixel, top-down; null until allocated
};

struct CellOrigin {
    int x;  // X0: the cell's black grid column
    int y;  // Y0: the cell's black grid row
};
constexpr CellOrigin cell_origin(const MapGeometry& g, int sector)
{
    return {sector % g.map_columns * g.cell_width, sector / g.map_columns * g.cell_height};
}

// Colour index of a sector's cell from its SectorStatus and owner.
uint8_t cell_colour(uint8_t status, uint8_t owner, int selected_file);

// Loading: black picture (the first map_height rows) and both markers stale.
void discard_map_picture(MapState& map);
// A new grid (the window's width changed): the whole picture black, grid lines and
// all, and both markers stale. The buffer must hold map_pixel_bytes(g).
void change_map_geometry(MapState& map, const MapGeometry& g);
// Recolours the interiors of cells 0 .. sector_count - 1 for selected_file.
void fill_map_cells(MapState& map, const Catalogue& catalogue, int sector_count, int selected_file);
// Erases the frame of `old` (negative: none) with its cell's fill colour, then
// frames `new_sector` (negative: none) in red.
void draw_sector_frame(MapState& map, int old, int new_sector);
// The sector under client point (x, y), or NO_SECTOR.
int sector_at_point(const MapGeometry& g, int x, int y, int sector_count);

// The keys that move the selected sector while the map has the keyboard, valued as their
// Win32 virtual-key codes so that the glue passes wParam as it comes.
enum MapKey {
    MAP_KEY_END = 0x23,    // VK_END
    MAP_KEY_HOME = 0x24,   // VK_HOME
    MAP_KEY_LEFT = 0x25,   // VK_LEFT
    MAP_KEY_UP = 0x26,     // VK_UP
    MAP_KEY_RIGHT = 0x27,  // VK_RIGHT
    MAP_KEY_DOWN = 0x28,   // VK_DOWN
};
// The sector that `virtual_key` selects from `sector` (negative: none yet) in the map's
// rows of map_columns cells: Left and Right step through the sectors in order, across
// the ends of rows; Up and Down keep the column, and Down onto a shorter last row goes
// to its last sector; Home and End go to the first and last sector. A key at the edge
// it moves towards keeps the sector; with none selected every key starts at the first
// sector but End. NO_SECTOR for any other key and for a cartridge without sectors.
int sector_after_key(const MapGeometry& g, int sector_count, int sector, int virtual_key);

// What the paint must have the rest of the window do after catching up.
struct MapCatchUp {
    bool file_changed;    // call update_file_buttons
    bool sector_changed;  // call show_sector_details with selected_sector
};
// Brings the picture and the markers up to the Selection (paint steps 2 and 3).
MapCatchUp catch_up_map(MapState& map, const Catalogue& catalogue, int sector_count, int selected_file,
                        int selected_sector);

struct MapLabel {
    int x;  // reference point: top centre of the text
    int y;
    char text[3];  // two upper-case hexadecimal digits
};
// Writes "00".."FF".
void format_hex_byte(uint8_t value, char (&text)[3]);
// The labels to draw: every sector's sector_number when no file is selected,
// else the record_number of each sector of the selected file's chain, in
// chain order. Returns how many were written.
int map_labels(const MapGeometry& g, const CartridgeImage& image, const Catalogue& catalogue, int selected_file,
               MapLabel (&labels)[CARTRIDGE_MAX_SECTORS]);
