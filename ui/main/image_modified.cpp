// The flag of unsaved changes and what shows it: the title, the path label and "Save...".
#include "ui/main/image_modified.h"
#include <windows.h>
#include "ui/main/control_state.h"
#include "ui/main/main_dialog_model.h"
#include "ui/main/program_state.h"

void set_image_modified(bool modified)
{
    image_modified = modified;
    RedrawWindow(main_window.path_label, nullptr, nullptr, RDW_INVALIDATE);
    enable_control(main_window.save_button, modified);
    show_window_title();
}

void show_window_title()
{
    char title[TITLE_BUFFER];
    SetWindowTextA(main_window.main_dialog, window_title_text(image_path, image_modified, title));
}
