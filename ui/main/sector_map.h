// The sector map window (class "S"): one coloured, labelled cell per sector.
// Its geometry, picture and markers are the platform-free MapState of
// sector_map_model.h; this is the window around them.
#pragma once
#include <windows.h>
#include <cstdint>
#include "ui/main/sector_map_model.h"

// The map's one instance: markers -1 at start-up, geometry and pixels from
// create_sector_map. Other code resets the markers to MAP_MARKER_STALE.
extern MapState sector_map_state;

// Cell size from the screen resolution (start-up, before the dialog exists).
void compute_cell_size(int dpi_x, int dpi_y);
// Dialog initialisation steps: measure, allocate the pixels, create the label
// font, register class "S", grow the dialog and create the map window below
// the buttons (kept in main_window.sector_map). Returns false when the pixel
// buffer cannot be allocated.
bool create_sector_map(HWND dialog);
// Loading: forget the cached picture (markers stale, pixels black).
void discard_map_picture();
void invalidate_sector_map();
