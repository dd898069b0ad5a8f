// loopcart-cli rename: an entry given another name on every record.
#include <cstdio>
#include "cli/cartridge_change.h"
#include "cli/cartridge_input.h"
#include "cli/entry_output.h"
#include "cli/entry_pick.h"
#include "cli/typed_name.h"

int run_rename(const RenameOptions& options)
{
    const char* path = options.change.cartridge.c_str();
    if (!load_cartridge_to_change(options.change))
        return EXIT_TROUBLE;
    int entry = pick_one_entry(path, options.entry.c_str());
    if (entry < 0)
        return EXIT_TROUBLE;
    uint8_t name[SPECTRUM_NAME_LENGTH];
    if (!name_typed(path, options.name.c_str(), name))
        return EXIT_TROUBLE;
    char label[ENTRY_LABEL_BUFFER];
    entry_label(entry, label);
    EditResult result = rename_entry(cartridge_image, catalogue, entry, name, options.change.force);
    if (result.verdict != EDIT_DONE)
        return refuse_edit(options.change, result);
    char quoted[QUOTED_NAME_BUFFER];
    char done[DONE_TEXT_BUFFER];
    std::snprintf(done, sizeof done, "renamed %s to %s", label, quoted_name(name, quoted));
    return write_change(options.change, done);
}
