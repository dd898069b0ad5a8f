// The sector map window (class "S"): one coloured, labelled cell per sector.
// Its geometry, picture and markers are the platform-free MapState of
// sector_map_model.h; this is the window around them.
#pragma once
#include <windows.h>
#include <cstdint>
#include "ui/main/sector_map_model.h"

// Start-up, before the dialog exists: the cell size from the screen
// resolution, and the window class "S".
void prepare_sector_map(HINSTANCE instance, int dpi_x, int dpi_y);
// Dialog initialisation: allocates the pixels and creates the map window (kept in
// main_window.sector_map), which the layout then places. Returns false when the pixel
// buffer cannot be allocated.
bool create_sector_map(HWND dialog);
// The map at (x, y) of the dialog with the grid `g`: a new grid blackens the picture and
// brings it up to the Selection again.
void place_sector_map(const MapGeometry& g, int x, int y);
// Loading: forget the cached picture (markers stale, pixels black).
void discard_map_picture();
