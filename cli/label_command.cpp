// loopcart-cli label: the cartridge's name changed on every valid header.
#include <cstdio>
#include <CLI/CLI.hpp>
#include "cli/cartridge_change.h"
#include "cli/cartridge_input.h"
#include "cli/command_options.h"
#include "cli/entry_output.h"
#include "cli/typed_name.h"

CLI::App* add_label_options(CLI::App& app, LabelOptions& options)
{
    options = {{}, {}};
    CLI::App* command = app.add_subcommand("label", "Give the cartridge another name");
    add_change(*command, options.change, FORCE_CHANGE);
    command->add_option("NEW", options.name, "The cartridge's new name")->required()->type_name("");
    command->footer("Example: loopcart-cli label games.mdr \"GAMES 2\"");
    return command;
}

int run_label(CliState& state, const LabelOptions& options)
{
    if (!read_cartridge_to_change(state, options.change))
        return EXIT_TROUBLE;
    uint8_t name[SPECTRUM_NAME_LENGTH];
    if (!name_typed(options.change.cartridge.c_str(), options.name.c_str(), name))
        return EXIT_TROUBLE;
    char was[QUOTED_NAME_BUFFER] = "";
    if (cartridge_named(state.catalogue))
        quoted_name(cartridge_name(sector_at(state.image, state.catalogue.name_sector)), was);
    EditResult result = relabel_cartridge(state.image, name, options.change.force);
    if (result.verdict != EDIT_DONE)
        return refuse_edit(state, options.change, result);
    char quoted[QUOTED_NAME_BUFFER];
    char done[DONE_TEXT_BUFFER];
    std::snprintf(done, sizeof done, "relabelled %s as %s on %d sector%s", was, quoted_name(name, quoted),
                  result.sectors_changed, result.sectors_changed == 1 ? "" : "s");
    return write_change(state, options.change, done);
}
