// loopcart-cli delete: an entry's records made free sectors, as an erase
// leaves them.
#include <cstdio>
#include <CLI/CLI.hpp>
#include "cli/cartridge_change.h"
#include "cli/command_options.h"
#include "cli/entry_output.h"
#include "cli/entry_pick.h"

CLI::App* add_delete_options(CLI::App& app, DeleteOptions& options)
{
    options = {{}, {}};
    CLI::App* command = app.add_subcommand("delete", "Delete an entry; its sectors become free");
    add_change(*command, options.change, FORCE_CHANGE);
    command->add_option("NAME", options.entry, ENTRY_HELP)->required()->type_name("");
    command->footer("Example: loopcart-cli delete games.mdr '#3'");
    return command;
}

int run_delete(CliState& state, const DeleteOptions& options)
{
    if (!read_cartridge_to_change(state, options.change))
        return EXIT_TROUBLE;
    int entry = pick_one_entry(state, options.change.cartridge.c_str(), options.entry.c_str());
    if (entry < 0)
        return EXIT_TROUBLE;
    char label[ENTRY_LABEL_BUFFER];
    entry_label(state, entry, label);  // before the change takes the name away
    EditResult result = delete_entry(state.image, state.catalogue, entry, options.change.force);
    if (result.verdict != EDIT_DONE)
        return refuse_edit(state, options.change, result);
    build_catalogue_tables(state.image, state.catalogue);  // of the changed image, for the free sectors
    char free[FREE_SECTORS_BUFFER];
    char done[DONE_TEXT_BUFFER];
    std::snprintf(done, sizeof done, "deleted %s (%d sector%s); %s", label, result.sectors_changed,
                  result.sectors_changed == 1 ? "" : "s", free_sectors_text(state, free));
    return write_change(state, options.change, done);
}
