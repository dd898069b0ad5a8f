// loopcart-cli label: the cartridge's name changed on every valid header.
#include <cstdio>
#include "cli/cartridge_change.h"
#include "cli/cartridge_input.h"
#include "cli/entry_output.h"
#include "cli/typed_name.h"

int run_label(const LabelOptions& options)
{
    if (!load_cartridge_to_change(options.change))
        return EXIT_TROUBLE;
    uint8_t name[SPECTRUM_NAME_LENGTH];
    if (!name_typed(options.change.cartridge.c_str(), options.name.c_str(), name))
        return EXIT_TROUBLE;
    char was[QUOTED_NAME_BUFFER] = "";
    if (cartridge_named())
        quoted_name(cartridge_name(sector_at(cartridge_image, catalogue.name_sector)), was);
    EditResult result = relabel_cartridge(cartridge_image, name, options.change.force);
    if (result.verdict != EDIT_DONE)
        return refuse_edit(options.change, result);
    char quoted[QUOTED_NAME_BUFFER];
    char done[DONE_TEXT_BUFFER];
    std::snprintf(done, sizeof done, "relabelled %s as %s on %d sector%s", was, quoted_name(name, quoted),
                  result.sectors_changed, result.sectors_changed == 1 ? "" : "s");
    return write_change(options.change, done);
}
