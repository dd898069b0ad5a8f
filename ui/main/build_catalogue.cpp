// The window steps around the catalogue passes, in their order: the list emptied
// first, everything the build decides in place before any message box; and the
// rebuild after an edit of the entries.
#include "ui/main/build_catalogue.h"
#include <windows.h>
#include <commctrl.h>
#include "ui/main/catalogue_list.h"
#include "ui/main/image_modified.h"
#include "ui/main/label_text.h"
#include "ui/main/program_state.h"
#include "ui/main/sector_map.h"
#include "ui/main/selection.h"
#include "ui/win32/message_boxes.h"

namespace {

// The list shows its new rows, sorting starts afresh, the map recolours.
void finish_build()
{
    SendMessageA(main_window.catalogue_list, WM_SETREDRAW, TRUE, 0);
    last_sort_column = 0;
    show_selection();
}

}  // namespace

void empty_catalogue_list()
{
    SendMessageA(main_window.catalogue_list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(main_window.catalogue_list, LVM_DELETEALLITEMS, 0, 0);
    selection.selected_file = -1;
}

void build_catalogue(bool clear_list)
{
    HWND list = main_window.catalogue_list;
    if (clear_list) {
        empty_catalogue_list();
        sector_map_state.painted_file = MAP_MARKER_STALE;
    }
    if (!build_catalogue_tables(cartridge_image, catalogue)) {
        // The box is modal and the window repaints behind it: everything it
        // reports (all sectors bad, no files, no name) is in place first.
        set_label_text(main_window.cartridge_label, "");
        finish_build();
        message_box(main_window.main_dialog, NO_VALID_HEADER_TEXT, NO_VALID_HEADER_CAPTION,
                    MB_ICONINFORMATION | MB_TASKMODAL);
        return;
    }
    const uint8_t* name_sector = sector_at(cartridge_image, catalogue.name_sector);
    set_label_text(main_window.cartridge_label, format_spectrum_name(cartridge_name(name_sector), name_text));
    SendMessageA(list, LVM_SETITEMCOUNT, WPARAM(catalogue.file_count), 0);
    fill_catalogue_list();
    finish_build();
}

void entries_changed()
{
    mark_image_modified();
    // The panel shows the changed bytes of the selected sector: frame and panel anew.
    sector_map_state.framed_sector = MAP_MARKER_STALE;
    build_catalogue(true);
}
