// loopcart-cli: the command line's verbs (list, check, export) parsed with
// CLI11 and handed to their commands; the exit status is theirs.
#include <cstdio>
#include <CLI/CLI.hpp>
#include "cli/commands.h"
#include "io/console.h"

namespace {

void add_files(CLI::App& command, std::vector<std::string>& files)
{
    command.add_option("CART.mdr", files, "MDR cartridge images")->required()->type_name("");
}

}  // namespace

int main(int argc, char** argv)
{
    ConsoleArguments arguments = prepare_console(argc, argv);

    CLI::App app("Lists, checks and exports ZX Spectrum Microdrive cartridge images (MDR files).", "loopcart-cli");
    // Otherwise on Windows a path such as /tmp/x.mdr would be read as an option.
    app.allow_windows_style_options(false);
    app.set_version_flag("--version", LOOPCART_VERSION);
    app.require_subcommand(1);
    app.footer("Examples:\n"
               "  loopcart-cli list samples/healthy.mdr\n"
               "  loopcart-cli check --quiet collection/*.mdr\n"
               "  loopcart-cli export samples/healthy.mdr -o healthy.tap\n"
               "Exit status: 0 all sound, 1 damage found, 2 a file could not be read or written.\n"
               "'loopcart-cli COMMAND --help' shows a command's options.");

    ListOptions list = {{}, SORT_CATALOGUE, false};
    std::string sort = "catalogue";
    CLI::App* list_command = app.add_subcommand("list", "List each cartridge and its catalogue entries");
    add_files(*list_command, list.files);
    list_command->add_option("--sort", sort, "Order of the entries, as the window's columns sort them")
        ->type_name("ORDER")
        ->check(CLI::IsMember({"catalogue", "name", "size"}));
    list_command->add_flag("--json", list.json, "One JSON array, an element per cartridge");
    list_command->footer("Example: loopcart-cli list --sort name samples/healthy.mdr");

    CheckOptions check = {{}, false, false};
    CLI::App* check_command = app.add_subcommand("check", "Report bad sectors and damaged entries");
    add_files(*check_command, check.files);
    CLI::Option* quiet = check_command->add_flag("-q,--quiet", check.quiet, "Only one summary line per cartridge");
    check_command->add_flag("--json", check.json, "One JSON array, an element per cartridge")->excludes(quiet);
    check_command->footer("Example: loopcart-cli check --quiet collection/*.mdr");

    ExportOptions exporting = {{}, {}, EXPORT_TAP, {}, false, false};
    std::string tap;
    std::string raw;
    std::string payload;
    CLI::App* export_command = app.add_subcommand(
        "export", "Write the files into one TAP (CART.tap), or entries into a folder");
    export_command->add_option("CART.mdr", exporting.cartridge, "MDR cartridge image")->required()->type_name("");
    export_command->add_option("NAME", exporting.names, "Entries by name as listed, or by number: '#3'")
        ->type_name("");
    CLI::Option* tap_option =
        export_command->add_option("-o,--output", tap, "The TAP file to write")->type_name("OUT.tap");
    CLI::Option* raw_option =
        export_command->add_option("--raw", raw, "One file per entry into DIR, streams too, as stored")
            ->type_name("DIR")
            ->excludes(tap_option);
    export_command->add_option("--payload", payload, "One file per file into DIR, without its 9-byte header")
        ->type_name("DIR")
        ->excludes(tap_option)
        ->excludes(raw_option);
    export_command->add_flag("--damaged", exporting.damaged, "Export damaged entries too, with a warning");
    export_command->add_flag("--force", exporting.force, "Replace existing output files");
    export_command->footer("Example: loopcart-cli export samples/healthy.mdr demo '#2' -o demo.tap");

    try {
        app.parse(arguments.argc, arguments.argv);
    } catch (const CLI::ParseError& e) {
        int status = app.exit(e);
        return status == 0 ? 0 : EXIT_TROUBLE;
    }

    if (*list_command) {
        list.sort = sort == "name" ? SORT_NAME : sort == "size" ? SORT_SIZE : SORT_CATALOGUE;
        return run_list(list);
    }
    if (*check_command)
        return run_check(check);
    if (!raw.empty()) {
        exporting.kind = EXPORT_RAW_FILES;
        exporting.output = raw;
    } else if (!payload.empty()) {
        exporting.kind = EXPORT_PAYLOAD_FILES;
        exporting.output = payload;
    } else {
        exporting.output = tap;
    }
    return run_export(exporting);
}
