// Measuring the template, growing the window, and moving the controls that follow the
// window's size: the list (its height), the button row under it, the map and the bar.
#include "ui/main/window_layout.h"
#include "resources/resource_ids.h"
#include "ui/main/program_state.h"
#include "ui/main/sector_map.h"
#include "ui/main/status_bar.h"
#include "ui/main/window_layout_model.h"

namespace {

constexpr int BUTTON_ROW[] = {IDC_SAVE_FILE, IDC_SAVE_PAYLOAD, IDC_SAVE_TAP, IDC_VIEW_SECTOR};

// Measured once per dialog; until then (the dialog's creation sends a WM_SIZE before its
// controls exist) WM_SIZE places nothing.
struct MeasuredWindow {
    HWND dialog;
    TemplateLayout layout;
    SIZE smallest;  // the window, frame included
};
MeasuredWindow measured_window;

RECT rect_in_dialog(HWND dialog, HWND control)
{
    RECT r = {};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

TemplateLayout measure_template(HWND dialog)
{
    RECT client = {};
    GetClientRect(dialog, &client);
    const RECT button = rect_in_dialog(dialog, GetDlgItem(dialog, IDC_SAVE_FILE));
    const RECT list = rect_in_dialog(dialog, main_window.catalogue_list);
    return {client.right, client.bottom, button.left, button.top, button.bottom, list.top, list.bottom,
            status_bar_height()};
}

}  // namespace

void grow_main_window(HWND dialog)
{
    MeasuredWindow& m = measured_window;
    m.layout = measure_template(dialog);
    m.dialog = dialog;
    const MapGeometry& cells = sector_map_state.geometry;
    const ClientSize client = smallest_client_size(m.layout, cells.cell_width, cells.cell_height);
    RECT frame = {};
    RECT old_client = {};
    GetWindowRect(dialog, &frame);
    GetClientRect(dialog, &old_client);
    m.smallest = {frame.right - frame.left + client.width - old_client.right,
                  frame.bottom - frame.top + client.height - old_client.bottom};
    // Lays the window out through its WM_SIZE.
    SetWindowPos(dialog, nullptr, 0, 0, m.smallest.cx, m.smallest.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOCOPYBITS | SWP_NOOWNERZORDER);
}

void lay_out_main_window(HWND dialog, WPARAM size_kind)
{
    const MeasuredWindow& m = measured_window;
    if (m.dialog != dialog || size_kind == SIZE_MINIMIZED)
        return;
    RECT client = {};
    GetClientRect(dialog, &client);
    const MapGeometry& cells = sector_map_state.geometry;
    const WindowLayout l = window_layout(m.layout, cells.cell_width, cells.cell_height, {client.right, client.bottom});
    const RECT list = rect_in_dialog(dialog, main_window.catalogue_list);
    SetWindowPos(main_window.catalogue_list, nullptr, 0, 0, list.right - list.left, l.list_height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Without copying their pixels along: a control copied into the place another has
    // just left would carry that one's picture with it, and show it until covered.
    for (int id : BUTTON_ROW) {
        HWND button = GetDlgItem(dialog, id);
        SetWindowPos(button, nullptr, rect_in_dialog(dialog, button).left, l.button_top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    }
    place_sector_map(l.map, l.map_x, l.map_y);
    fit_status_bar();
}

void limit_main_window_size(MINMAXINFO* limits)
{
    if (measured_window.dialog == main_window.main_dialog)
        limits->ptMinTrackSize = {measured_window.smallest.cx, measured_window.smallest.cy};
}

SIZE smallest_main_window()
{
    return measured_window.dialog == main_window.main_dialog ? measured_window.smallest : SIZE{0, 0};
}
