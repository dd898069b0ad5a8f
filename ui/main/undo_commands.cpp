// Undo and redo as the window shows them: the image moved through its history, then
// rebuilt as after any change, the "*" following whether it is the saved state.
#include "ui/main/undo_commands.h"
#include <windows.h>
#include "ui/main/build_catalogue.h"
#include "ui/main/image_modified.h"
#include "ui/main/program_state.h"
#include "ui/main/sector_map.h"

namespace {

void show_moved_image()
{
    RedrawWindow(main_window.write_protected_label, nullptr, nullptr, RDW_INVALIDATE);
    show_history_state();
    sector_map_state.framed_sector = MAP_MARKER_STALE;
    build_catalogue(true);
}

}  // namespace

void undo_command()
{
    if (undo_change(undo_history, cartridge_image))
        show_moved_image();
}

void redo_command()
{
    if (redo_change(undo_history, cartridge_image))
        show_moved_image();
}
