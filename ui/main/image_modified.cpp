// The flag of unsaved changes and what shows it: the title, the path label and "Save...".
#include "ui/main/image_modified.h"
#include <windows.h>
#include "io/wide_text.h"
#include "resources/resource_ids.h"
#include "ui/main/command_state.h"
#include "ui/main/main_dialog_model.h"
#include "ui/main/program_state.h"

void set_image_modified(bool modified)
{
    image_modified = modified;
    RedrawWindow(main_window.path_label, nullptr, nullptr, RDW_INVALIDATE);
    show_save_state();
    show_window_title();
}

// Only a change of the flag repaints the path label and touches "Save...".
void show_history_state()
{
    const bool modified = history_modified(undo_history);
    if (modified != image_modified)
        set_image_modified(modified);
}

void mark_image_modified()
{
    record_change(undo_history, cartridge_image);
    show_history_state();
}

void mark_image_saved()
{
    mark_history_saved(undo_history);
    set_image_modified(false);
}

void show_save_state()
{
    show_command_button(IDC_SAVE);
}

void show_window_title()
{
    char title[TITLE_BUFFER];
    // Of the images with no file, only a cartridge made in the window has sectors.
    const bool cartridge = cartridge_image.sector_count > 0;
    SetWindowTextW(main_window.main_dialog,
                   wide_text(window_title_text(image_path, cartridge, image_modified, title)).c_str());
}
