// The positionals and options shared by the verbs that read many cartridges
// and by those that change one.
#include "cli/command_options.h"
#include <CLI/CLI.hpp>

void add_files(CLI::App& command, std::vector<std::string>& files)
{
    command.add_option("CART.mdr", files, "MDR cartridge images")->required()->type_name("");
}

void add_change(CLI::App& command, ChangeOptions& change, const char* force_help)
{
    command.add_option("CART.mdr", change.cartridge, "MDR cartridge image")->required()->type_name("");
    command.add_option("-o,--output", change.output, "Write the changed cartridge there, leaving CART.mdr as it was")
        ->type_name("OUT.mdr");
    command.add_flag("--force", change.force, force_help);
}
