// loopcart-cli rename: an entry given another name on every record.
#include <cstdio>
#include <CLI/CLI.hpp>
#include "cli/cartridge_change.h"
#include "cli/command_options.h"
#include "cli/entry_output.h"
#include "cli/entry_pick.h"
#include "cli/typed_name.h"

CLI::App* add_rename_options(CLI::App& app, RenameOptions& options)
{
    options = {{}, {}, {}};
    CLI::App* command = app.add_subcommand("rename", "Give an entry another name");
    add_change(*command, options.change, FORCE_CHANGE);
    command->add_option("OLD", options.entry, ENTRY_HELP)->required()->type_name("");
    command->add_option("NEW", options.name, "Its new name")->required()->type_name("");
    command->footer("Example: loopcart-cli rename games.mdr demo intro");
    return command;
}

int run_rename(CliState& state, const RenameOptions& options)
{
    const char* path = options.change.cartridge.c_str();
    if (!read_cartridge_to_change(state, options.change))
        return EXIT_TROUBLE;
    int entry = pick_one_entry(state, path, options.entry.c_str());
    if (entry < 0)
        return EXIT_TROUBLE;
    uint8_t name[SPECTRUM_NAME_LENGTH];
    if (!name_typed(path, options.name.c_str(), name))
        return EXIT_TROUBLE;
    char label[ENTRY_LABEL_BUFFER];
    entry_label(state, entry, label);
    EditResult result = rename_entry(state.image, state.catalogue, entry, name, options.change.force);
    if (result.verdict != EDIT_DONE)
        return refuse_edit(state, options.change, result);
    char quoted[QUOTED_NAME_BUFFER];
    char done[DONE_TEXT_BUFFER];
    std::snprintf(done, sizeof done, "renamed %s to %s", label, quoted_name(name, quoted));
    return write_change(state, options.change, done);
}
