// loopcart-cli delete: an entry's records made free sectors, as an erase
// leaves them.
#include <cstdio>
#include "cli/cartridge_change.h"
#include "cli/cartridge_input.h"
#include "cli/entry_output.h"
#include "cli/entry_pick.h"

int run_delete(const DeleteOptions& options)
{
    if (!load_cartridge_to_change(options.change))
        return EXIT_TROUBLE;
    int entry = pick_one_entry(options.change.cartridge.c_str(), options.entry.c_str());
    if (entry < 0)
        return EXIT_TROUBLE;
    char label[ENTRY_LABEL_BUFFER];
    entry_label(entry, label);  // before the change takes the name away
    EditResult result = delete_entry(cartridge_image, catalogue, entry, options.change.force);
    if (result.verdict != EDIT_DONE)
        return refuse_edit(options.change, result);
    char free[FREE_SECTORS_BUFFER];
    char done[DONE_TEXT_BUFFER];
    std::snprintf(done, sizeof done, "deleted %s (%d sector%s); %s", label, result.sectors_changed,
                  result.sectors_changed == 1 ? "" : "s", free_sectors_text(free));
    return write_change(options.change, done);
}
