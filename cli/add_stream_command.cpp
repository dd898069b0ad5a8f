// loopcart-cli add-stream: a file's bytes onto a cartridge as a stream, as
// PRINT # writes one.
#include <cstdio>
#include <CLI/CLI.hpp>
#include "cli/addition_output.h"
#include "cli/command_options.h"
#include "cli/entry_output.h"
#include "cli/input_files.h"
#include "cli/typed_name.h"

CLI::App* add_add_stream_options(CLI::App& app, AddStreamOptions& options)
{
    options = {{}, {}, {}, false};
    CLI::App* command =
        app.add_subcommand("add-stream", "Add a file's bytes to a cartridge as a stream, as PRINT # writes one");
    add_change(*command, options.change, FORCE_CHANGE);
    command->add_option("NAME", options.name, "The stream's name")->required()->type_name("");
    command->add_option("FILE", options.file, "The file whose bytes it holds")->required()->type_name("");
    command->add_flag("--replace", options.replace, "Replace an entry of that name");
    command->footer("Example: loopcart-cli add-stream games.mdr notes notes.txt");
    return command;
}

int run_add_stream(CliState& state, const AddStreamOptions& options)
{
    if (!read_cartridge_to_change(state, options.change))
        return EXIT_TROUBLE;
    uint8_t name[SPECTRUM_NAME_LENGTH];
    if (!name_typed(options.change.cartridge.c_str(), options.name.c_str(), name))
        return EXIT_TROUBLE;
    int count = 0;
    const uint8_t* bytes = read_input(state.input, options.file.c_str(), count);
    if (!bytes)
        return EXIT_TROUBLE;
    NewEntry entry;
    new_stream_entry(name, bytes, count, entry);
    EntrySource source = {options.file.c_str(), 0};
    AddResult result = add_entries(state.image, state.catalogue, &entry, 1, {options.replace, options.change.force});
    if (result.verdict != ADD_DONE)
        return refuse_addition(options.change, result, &entry, &source);
    build_catalogue_tables(state.image, state.catalogue);  // of the changed image, for the free sectors
    char quoted[QUOTED_NAME_BUFFER];
    char what[QUOTED_NAME_BUFFER + 48];
    std::snprintf(what, sizeof what, "added stream %s of %d byte%s", quoted_name(name, quoted), count,
                  count == 1 ? "" : "s");
    char done[DONE_TEXT_BUFFER];
    return write_change(state, options.change, addition_done_text(state, what, result, done));
}
