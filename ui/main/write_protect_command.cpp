#include "ui/main/write_protect_command.h"
#include "ui/main/image_file.h"
#include "ui/main/program_state.h"

void toggle_write_protect()
{
    uint8_t& write_protect = cartridge_image.storage[write_protect_offset(cartridge_image)];
    write_protect = write_protect == 0 ? 1 : 0;
    // The label's colour follows the byte.
    RedrawWindow(main_window.write_protected_label, nullptr, nullptr, RDW_INVALIDATE);
    if (!image_modified)
        set_image_modified(true);
}
