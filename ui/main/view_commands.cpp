// Opening the Data window and the File window from the main window, and applying the
// Data window's edited copy to the cartridge.
#include "ui/main/view_commands.h"
#include <cstring>
#include "export/output_name.h"
#include "image/catalogue_entry.h"
#include "ui/editor/data_window.h"
#include "ui/file/file_window.h"
#include "ui/main/build_catalogue.h"
#include "ui/main/image_modified.h"
#include "ui/main/program_state.h"

OwnerWindow main_window_owner()
{
    return {main_window.instance, main_window.main_dialog, main_window.screen_dpi_y};
}

void view_sector()
{
    uint8_t* sector = sector_at(cartridge_image, selection.selected_sector);
    DataWindowResult result = edit_sector_copy(main_window_owner(), sector, selection.selected_sector);
    if (!result.edited)
        return;
    std::memcpy(sector, result.edited, SECTOR_SIZE);
    mark_image_modified();
    sector_map_state.framed_sector = -1;
    build_catalogue(true);
}

void show_file_window(const FileView& view, const char* name)
{
    open_file_window(main_window_owner(), view, name);
}

void view_selected_file()
{
    if (selection.selected_file < 0)
        return;
    const int entry = selection.selected_file;
    char name[SUGGESTED_NAME_BUFFER];
    suggested_file_name(entry_name(cartridge_image, catalogue, entry), "", name);
    show_file_window(view_file(cartridge_image, catalogue, entry, false), name);
}
