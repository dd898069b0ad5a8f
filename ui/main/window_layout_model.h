// Where the main window's controls go for a client size, without windows: the list and
// the button row under it take the height, the map takes the width in more columns of
// cells of the same size (so fewer rows, and the list the taller), the panel and the top
// rows keep their places. Platform-free.
#pragma once
#include "ui/main/sector_map_model.h"

// The template as the dialog manager laid it out, in client pixels, measured at
// initialisation before the map and the status bar are added.
struct TemplateLayout {
    int client_width;   // W
    int client_height;  // H
    int left_margin;    // L: left edge of "Save file..."
    int button_top;     // the button row under the list
    int button_bottom;  // B
    int list_top;
    int list_bottom;
    int status_height;  // the status bar's, 0 without one
};

struct WindowLayout {
    MapGeometry map;  // the grid for the client width
    int map_x;        // centred in the client width
    int map_y;
    int shift;        // how far the button row and the list's bottom edge move down
    int list_height;  // the list keeps its left, top and width
    int button_top;   // the button row keeps its x positions
};

struct ClientSize {
    int width;
    int height;
};

// Today's window: the template, below it the map for the template's width and as much
// space as the template leaves below its button row, then the status bar. The window is
// never made smaller.
ClientSize smallest_client_size(const TemplateLayout& t, int cell_width, int cell_height);
// The map keeps the template's margin below the button row and the same below itself,
// over the status bar; the list and the buttons take what height is left over. A client
// area smaller than the smallest (a maximised window on a small screen) is laid out as
// the smallest, its foot cut off.
WindowLayout window_layout(const TemplateLayout& t, int cell_width, int cell_height, ClientSize client);
