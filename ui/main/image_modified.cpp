// The flag of unsaved changes and the two controls that show it.
#include "ui/main/image_modified.h"
#include <windows.h>
#include "ui/main/control_state.h"
#include "ui/main/program_state.h"

void set_image_modified(bool modified)
{
    image_modified = modified;
    RedrawWindow(main_window.path_label, nullptr, nullptr, RDW_INVALIDATE);
    enable_control(main_window.save_button, modified);
}
