// loopcart-cli protect and unprotect: the write protection turned on or off;
// neither is refused on a write-protected cartridge.
#include <CLI/CLI.hpp>
#include "cli/cartridge_change.h"
#include "cli/command_options.h"

CLI::App* add_protect_options(CLI::App& app, ChangeOptions& options, bool protect)
{
    options = {{}, {}, false};
    CLI::App* command = protect ? app.add_subcommand("protect", "Write-protect the cartridge")
                                : app.add_subcommand("unprotect", "Take the write protection off the cartridge");
    add_change(*command, options, FORCE_OUTPUT);
    command->footer(protect ? "Example: loopcart-cli protect games.mdr"
                            : "Example: loopcart-cli unprotect samples/protected.mdr -o open.mdr");
    return command;
}

int run_protect(CliState& state, const ChangeOptions& options, bool protect)
{
    if (!read_cartridge_to_change(state, options))
        return EXIT_TROUBLE;
    set_write_protect(state.image, protect);
    return write_change(state, options, protect ? "write-protected" : "not write-protected");
}
