// loopcart-cli protect and unprotect: the write protection turned on or off;
// neither is refused on a write-protected cartridge.
#include "cli/cartridge_change.h"
#include "cli/cartridge_input.h"

int run_protect(const ChangeOptions& options, bool protect)
{
    if (!load_cartridge_to_change(options))
        return EXIT_TROUBLE;
    set_write_protect(cartridge_image, protect);
    return write_change(options, protect ? "write-protected" : "not write-protected");
}
