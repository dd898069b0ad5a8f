// "Write protected" clicked: the cartridge's flag toggled and the image marked modified.
#include "ui/main/write_protect_command.h"
#include "ui/main/image_modified.h"
#include "ui/main/program_state.h"

void toggle_write_protect()
{
    set_write_protect(cartridge_image, write_protect(cartridge_image) == 0);
    // The label's colour follows the byte.
    RedrawWindow(main_window.write_protected_label, nullptr, nullptr, RDW_INVALIDATE);
    mark_image_modified();
}
