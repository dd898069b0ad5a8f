// The sector map's geometry, picture, hit testing and labels, on a plain
// palette-indexed pixel buffer. Platform-free.
#include "ui/main/sector_map_model.h"
#include <cstring>
#include "text/number_text.h"

MapGeometry map_geometry(int cell_width, int cell_height, int client_width, int left_margin)
{
    int columns = (client_width - 2 * left_margin - 1) / cell_width;
    if (columns > CARTRIDGE_MAX_SECTORS)
        columns = CARTRIDGE_MAX_SECTORS;
    if (columns < 1)
        columns = 1;
    return map_geometry_for_columns(cell_width, cell_height, columns);
}

MapGeometry map_geometry_for_columns(int cell_width, int cell_height, int columns)
{
    MapGeometry g;
    g.cell_width = cell_width;
    g.cell_height = cell_height;
    g.map_columns = columns;
    g.map_rows = (g.map_columns + CARTRIDGE_MAX_SECTORS - 1) / g.map_columns;
    g.map_width = g.map_columns * cell_width;
    g.map_height = g.map_rows * cell_height;
    g.map_stride = (g.map_width + 4) / 4 * 4;
    return g;
}

int map_pixel_bytes_most(int cell_width, int cell_height)
{
    int most = 0;
    for (int columns = 1; columns <= CARTRIDGE_MAX_SECTORS; ++columns) {
        int bytes = map_pixel_bytes(map_geometry_for_columns(cell_width, cell_height, columns));
        if (bytes > most)
            most = bytes;
    }
    return most;
}

uint8_t cell_colour(uint8_t status, uint8_t owner, int selected_file)
{
    if (status & SECTOR_FREE)
        return MAP_FREE;
    bool owned = selected_file >= 0 && owner == selected_file + 1;
    if (status & SECTOR_BAD)
        return owned ? MAP_BAD_SELECTED : MAP_BAD;
    return owned ? MAP_IN_USE_SELECTED : MAP_IN_USE;
}

void discard_map_picture(MapState& map)
{
    map.painted_file = MAP_MARKER_STALE;
    map.framed_sector = MAP_MARKER_STALE;
    if (map.map_pixels)
        std::memset(map.map_pixels, MAP_BLACK, size_t(map.geometry.map_stride) * size_t(map.geometry.map_height));
}

void change_map_geometry(MapState& map, const MapGeometry& g)
{
    map.geometry = g;
    map.painted_file = MAP_MARKER_STALE;
    map.framed_sector = MAP_MARKER_STALE;
    if (map.map_pixels)
        std::memset(map.map_pixels, MAP_BLACK, size_t(map_pixel_bytes(g)));
}

namespace {

// The grid has room for more cells than any image has sectors; anything
// beyond it would lie outside the buffer.
bool sector_in_grid(const MapGeometry& g, int sector)
{
    return sector >= 0 && sector < g.map_columns * g.map_rows;
}

void set_pixel_run(MapState& map, int x, int y, int count, uint8_t colour)
{
    std::memset(map.map_pixels + size_t(y) * size_t(map.geometry.map_stride) + size_t(x), colour, size_t(count));
}

void set_frame_ring(MapState& map, int sector, uint8_t colour)
{
    const MapGeometry& g = map.geometry;
    CellOrigin o = cell_origin(g, sector);
    if (g.cell_width > 1) {
        set_pixel_run(map, o.x + 1, o.y + 1, g.cell_width - 1, colour);
        set_pixel_run(map, o.x + 1, o.y + g.cell_height - 1, g.cell_width - 1, colour);
    }
    if (g.cell_height > 3) {
        for (int y = o.y + 2; y <= o.y + g.cell_height - 2; ++y) {
            set_pixel_run(map, o.x + 1, y, 1, colour);
            set_pixel_run(map, o.x + g.cell_width - 1, y, 1, colour);
        }
    }
}

}  // namespace

void fill_map_cells(MapState& map, const Catalogue& catalogue, int sector_count, int selected_file)
{
    const MapGeometry& g = map.geometry;
    if (g.cell_width <= 1 || g.cell_height <= 1)
        return;
    for (int s = 0; s < sector_count && sector_in_grid(g, s); ++s) {
        uint8_t colour = cell_colour(catalogue.sector_status[s], catalogue.sector_owner[s], selected_file);
        CellOrigin o = cell_origin(g, s);
        for (int y = o.y + 1; y <= o.y + g.cell_height - 1; ++y)
            set_pixel_run(map, o.x + 1, y, g.cell_width - 1, colour);
    }
}

void draw_sector_frame(MapState& map, int old, int new_sector)
{
    const MapGeometry& g = map.geometry;
    // MAP_MARKER_STALE is negative too: after a load there is no frame to erase.
    if (sector_in_grid(g, old)) {
        CellOrigin o = cell_origin(g, old);
        // The fill colour is read back from inside the ring rather than recomputed.
        uint8_t fill = map.map_pixels[size_t(o.y + 2) * size_t(g.map_stride) + size_t(o.x + 2)];
        set_frame_ring(map, old, fill);
    }
    if (sector_in_grid(g, new_sector))
        set_frame_ring(map, new_sector, MAP_FRAME);
}

int sector_at_point(const MapGeometry& g, int x, int y, int sector_count)
{
    // Only a captured mouse reports points left of or above the window; the map never captures it.
    if (x < 0 || y < 0)
        return NO_SECTOR;
    int column = x / g.cell_width;
    if (column >= g.map_columns)
        return NO_SECTOR;
    int sector = y / g.cell_height * g.map_columns + column;
    return sector < sector_count ? sector : NO_SECTOR;
}

int sector_after_key(const MapGeometry& g, int sector_count, int sector, int virtual_key)
{
    if (sector_count <= 0)
        return NO_SECTOR;
    const int last = sector_count - 1;
    if (virtual_key == MAP_KEY_END)
        return last;
    if (sector < 0 || sector > last)
        return virtual_key >= MAP_KEY_END && virtual_key <= MAP_KEY_DOWN ? 0 : NO_SECTOR;
    switch (virtual_key) {
    case MAP_KEY_HOME:
        return 0;
    case MAP_KEY_LEFT:
        return sector > 0 ? sector - 1 : sector;
    case MAP_KEY_RIGHT:
        return sector < last ? sector + 1 : sector;
    case MAP_KEY_UP:
        return sector >= g.map_columns ? sector - g.map_columns : sector;
    case MAP_KEY_DOWN:
        // The row below exists when the last sector lies on it or further down.
        if (sector / g.map_columns == last / g.map_columns)
            return sector;
        return sector + g.map_columns <= last ? sector + g.map_columns : last;
    default:
        return NO_SECTOR;
    }
}

MapCatchUp catch_up_map(MapState& map, const Catalogue& catalogue, int sector_count, int selected_file,
                        int selected_sector)
{
    MapCatchUp result = {false, false};
    if (selected_file != map.painted_file) {
        fill_map_cells(map, catalogue, sector_count, selected_file);
        result.file_changed = true;
        map.painted_file = selected_file;
        if (selected_sector == map.framed_sector) {
            // The fill painted over the frame; the panel's sector is unchanged.
            draw_sector_frame(map, -1, selected_sector);
            return result;
        }
    }
    if (selected_sector != map.framed_sector) {
        draw_sector_frame(map, map.framed_sector, selected_sector);
        result.sector_changed = true;
        map.framed_sector = selected_sector;
    }
    return result;
}

void format_hex_byte(uint8_t value, char (&text)[3])
{
    write_hex_byte(text, value);
    text[2] = '\0';
}

namespace {

void place_label(const MapGeometry& g, int sector, uint8_t value, MapLabel& label)
{
    CellOrigin o = cell_origin(g, sector);
    label.x = o.x + g.cell_width / 2;
    label.y = o.y + 1;
    format_hex_byte(value, label.text);
}

}  // namespace

int map_labels(const MapGeometry& g, const CartridgeImage& image, const Catalogue& catalogue, int selected_file,
               MapLabel (&labels)[CARTRIDGE_MAX_SECTORS])
{
    if (selected_file < 0) {
        for (int s = 0; s < image.sector_count; ++s)
            place_label(g, s, sector_number(sector_at(image, s)), labels[s]);
        return image.sector_count;
    }
    if (selected_file >= catalogue.file_count)
        return 0;
    int count = chain_length(catalogue, selected_file);
    for (int k = 0; k < count; ++k) {
        int s = chain_sector(catalogue, selected_file, k);
        place_label(g, s, record_number(sector_at(image, s)), labels[k]);
    }
    return count;
}
