// Toggling write_protect from the window: the byte, the modified mark and the
// label's repaint.
#include "ui/main/write_protect_command.h"
#include "ui/main/image_file.h"
#include "ui/main/program_state.h"

void toggle_write_protect()
{
    set_write_protect(cartridge_image, write_protect(cartridge_image) == 0);
    // The label's colour follows the byte.
    RedrawWindow(main_window.write_protected_label, nullptr, nullptr, RDW_INVALIDATE);
    if (!image_modified)
        set_image_modified(true);
}
