// Changing the Selection and bringing the map's picture, the file buttons and
// the details panel up to it; the paints that follow only paint.
#include "ui/main/selection.h"
#include <windows.h>
#include <commctrl.h>
#include "ui/main/details_panel.h"
#include "ui/main/program_state.h"
#include "ui/main/status_bar.h"

namespace {

void set_row_state(HWND list, int row, UINT state)
{
    LVITEMA item = {};
    item.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
    item.state = state;
    SendMessageA(list, LVM_SETITEMSTATE, WPARAM(row), LPARAM(&item));
}

}  // namespace

void select_listed_file(int entry)
{
    selection.selected_file = entry;
    selection.selected_sector = entry >= 0 ? first_sector(catalogue, entry) : -1;
    show_selection();
}

void select_sector(int sector)
{
    selection.selected_sector = sector;
    show_selection();
}

void select_file_in_list(int entry)
{
    HWND list = main_window.catalogue_list;
    selection.selected_file = entry;
    list_notifications_enabled = false;
    set_row_state(list, -1, 0);
    LVFINDINFOA find = {};
    find.flags = LVFI_PARAM;
    find.lParam = entry;
    int row = int(SendMessageA(list, LVM_FINDITEMA, WPARAM(-1), LPARAM(&find)));
    if (row >= 0) {
        set_row_state(list, row, LVIS_FOCUSED | LVIS_SELECTED);
        SendMessageA(list, LVM_ENSUREVISIBLE, WPARAM(row), FALSE);
    }
    list_notifications_enabled = true;
    show_selection();
}

void show_selection()
{
    // Without its pixels (before the map exists) there is nothing to catch up.
    if (!sector_map_state.map_pixels)
        return;
    MapCatchUp changed = catch_up_map(sector_map_state, catalogue, cartridge_image.sector_count,
                                      selection.selected_file, selection.selected_sector);
    if (changed.file_changed) {
        update_file_buttons();
        // The counts change only with a build, which makes the file count as changed too.
        show_status();
    }
    if (changed.sector_changed)
        show_sector_details(selection.selected_sector);
    // A null window would make RedrawWindow repaint the whole desktop.
    if (main_window.sector_map)
        RedrawWindow(main_window.sector_map, nullptr, nullptr, RDW_INVALIDATE);
}
