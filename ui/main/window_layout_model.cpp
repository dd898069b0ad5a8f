// The main window's layout for a client size: the map's grid from the width, the list's
// and the buttons' shift from what height the map leaves.
#include "ui/main/window_layout_model.h"

namespace {

// The template's margin below its button row, kept above and below the map.
int bottom_margin(const TemplateLayout& t)
{
    return t.client_height - t.button_bottom;
}

}  // namespace

ClientSize smallest_client_size(const TemplateLayout& t, int cell_width, int cell_height)
{
    const MapGeometry g = map_geometry(cell_width, cell_height, t.client_width, t.left_margin);
    return {t.client_width, t.client_height + dialog_growth(t.client_height, t.button_bottom, g) + t.status_height};
}

WindowLayout window_layout(const TemplateLayout& t, int cell_width, int cell_height, ClientSize client)
{
    const ClientSize smallest = smallest_client_size(t, cell_width, cell_height);
    const int width = client.width > smallest.width ? client.width : smallest.width;
    const int height = client.height > smallest.height ? client.height : smallest.height;
    WindowLayout l;
    l.map = map_geometry(cell_width, cell_height, width, t.left_margin);
    l.map_x = map_x(width, l.map);
    l.map_y = height - t.status_height - bottom_margin(t) - (l.map.map_height + 1);
    l.shift = l.map_y - t.client_height;
    l.list_height = t.list_bottom + l.shift - t.list_top;
    l.button_top = t.button_top + l.shift;
    return l;
}
