// loopcart-cli: the command line's verbs (list, check, export, and new, add,
// add-stream, delete, rename, label, protect, unprotect, merge, which build
// and change cartridges) parsed with CLI11 and handed to their commands; the
// exit status is theirs.
#include <cstdio>
#include <CLI/CLI.hpp>
#include "cli/commands.h"
#include "cli/usage_error.h"
#include "image/blank_cartridge.h"
#include "image/file_header.h"
#include "io/console.h"
#include "io/interrupted_write.h"
#include "loopcart_version.h"

namespace {

void add_files(CLI::App& command, std::vector<std::string>& files)
{
    command.add_option("CART.mdr", files, "MDR cartridge images")->required()->type_name("");
}

// The cartridge first among the positionals, then the options every change takes.
void add_change(CLI::App& command, ChangeOptions& change, const char* force_help)
{
    command.add_option("CART.mdr", change.cartridge, "MDR cartridge image")->required()->type_name("");
    command.add_option("-o,--output", change.output, "Write the changed cartridge there, leaving CART.mdr as it was")
        ->type_name("OUT.mdr");
    command.add_flag("--force", change.force, force_help);
}

constexpr const char* ENTRY_HELP = "The entry by name as listed, or by number: '#3'";
constexpr const char* FORCE_CHANGE = "Write on a write-protected cartridge, and replace an existing OUT.mdr";
constexpr const char* FORCE_OUTPUT = "Replace an existing OUT.mdr";

}  // namespace

int main(int argc, char** argv)
{
    ConsoleArguments arguments = prepare_console(argc, argv);
    remove_temporaries_when_stopped();

    CLI::App app("Lists, checks, exports, builds and changes ZX Spectrum Microdrive cartridge images (MDR files).",
                 "loopcart-cli");
    // Otherwise on Windows a path such as /tmp/x.mdr would be read as an option.
    app.allow_windows_style_options(false);
    app.set_version_flag("--version", LOOPCART_VERSION);
    app.require_subcommand(1);
    app.failure_message(usage_error_line);
    app.footer("Examples:\n"
               "  loopcart-cli list samples/healthy.mdr\n"
               "  loopcart-cli check --quiet collection/*.mdr\n"
               "  loopcart-cli export samples/healthy.mdr -o healthy.tap\n"
               "  loopcart-cli new games.mdr --name GAMES && loopcart-cli add games.mdr healthy.tap\n"
               "  loopcart-cli merge -o games.mdr read1.mdr read2.mdr read3.mdr\n"
               "new, add, add-stream, delete, rename, label, protect, unprotect and merge write the\n"
               "whole cartridge or nothing; with -o OUT.mdr they leave CART.mdr as it was.\n"
               "Exit status: 0 all sound or done, 1 damage found, 2 a file could not be read or\n"
               "written, or a change was refused.\n"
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
        export_command->add_option("-o,--output", tap, "The TAP file to write; - for standard output")
            ->type_name("OUT.tap");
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

    NewOptions blank = {{}, {}, 0, false};
    CLI::App* new_command = app.add_subcommand("new", "Make a blank formatted cartridge");
    new_command->add_option("OUT.mdr", blank.output, "The MDR file to make")->required()->type_name("");
    new_command->add_option("--name", blank.name, "The cartridge's name: up to 10 characters, \u00A3 and \u00A9 too")
        ->required()
        ->type_name("NAME");
    blank.sectors = FORMAT_SECTORS_DEFAULT;
    new_command->add_option("--sectors", blank.sectors, "How many sectors: 1 to 254")
        ->type_name("N")
        ->capture_default_str();
    new_command->add_flag("--force", blank.force, FORCE_OUTPUT);
    new_command->footer("Example: loopcart-cli new games.mdr --name GAMES --sectors 180");

    AddTapOptions add = {{}, {}, false, {}, -1, false, -1};
    CLI::App* add_command =
        app.add_subcommand("add", "Add every file of TAP files to a cartridge, all in one change or none");
    add_change(*add_command, add.change, FORCE_CHANGE);
    add_command->add_option("FILE.tap", add.taps, "TAP files")->required()->type_name("");
    add_command->add_flag("--replace", add.replace, "Replace the entries that have a name being added");
    CLI::Option* name = add_command->add_option("--name", add.name, "Name of the one block without a header")
        ->type_name("NAME");
    CLI::Option* code = add_command->add_option("--code", add.code_start, "That block is CODE loaded at START")
        ->type_name("START")
        ->check(CLI::Range(0, 0xFFFF))
        ->needs(name);
    CLI::Option* program = add_command->add_flag("--program", add.program, "That block is a program")
        ->needs(name)
        ->excludes(code);
    add_command->add_option("--line", add.line, "The program starts itself at line N")
        ->type_name("N")
        ->check(CLI::Range(0, NO_AUTOSTART_FROM - 1))
        ->needs(program);
    add_command->footer("Example: loopcart-cli add games.mdr healthy.tap tune.tap --name tune --code 40000");

    AddStreamOptions stream = {{}, {}, {}, false};
    CLI::App* stream_command =
        app.add_subcommand("add-stream", "Add a file's bytes to a cartridge as a stream, as PRINT # writes one");
    add_change(*stream_command, stream.change, FORCE_CHANGE);
    stream_command->add_option("NAME", stream.name, "The stream's name")->required()->type_name("");
    stream_command->add_option("FILE", stream.file, "The file whose bytes it holds")->required()->type_name("");
    stream_command->add_flag("--replace", stream.replace, "Replace an entry of that name");
    stream_command->footer("Example: loopcart-cli add-stream games.mdr notes notes.txt");

    DeleteOptions deleting = {{}, {}};
    CLI::App* delete_command = app.add_subcommand("delete", "Delete an entry; its sectors become free");
    add_change(*delete_command, deleting.change, FORCE_CHANGE);
    delete_command->add_option("NAME", deleting.entry, ENTRY_HELP)
        ->required()
        ->type_name("");
    delete_command->footer("Example: loopcart-cli delete games.mdr '#3'");

    RenameOptions renaming = {{}, {}, {}};
    CLI::App* rename_command = app.add_subcommand("rename", "Give an entry another name");
    add_change(*rename_command, renaming.change, FORCE_CHANGE);
    rename_command->add_option("OLD", renaming.entry, ENTRY_HELP)
        ->required()
        ->type_name("");
    rename_command->add_option("NEW", renaming.name, "Its new name")->required()->type_name("");
    rename_command->footer("Example: loopcart-cli rename games.mdr demo intro");

    LabelOptions label = {{}, {}};
    CLI::App* label_command = app.add_subcommand("label", "Give the cartridge another name");
    add_change(*label_command, label.change, FORCE_CHANGE);
    label_command->add_option("NEW", label.name, "The cartridge's new name")->required()->type_name("");
    label_command->footer("Example: loopcart-cli label games.mdr \"GAMES 2\"");

    ChangeOptions protect = {{}, {}, false};
    CLI::App* protect_command = app.add_subcommand("protect", "Write-protect the cartridge");
    add_change(*protect_command, protect, FORCE_OUTPUT);
    protect_command->footer("Example: loopcart-cli protect games.mdr");

    ChangeOptions unprotect = {{}, {}, false};
    CLI::App* unprotect_command = app.add_subcommand("unprotect", "Take the write protection off the cartridge");
    add_change(*unprotect_command, unprotect, FORCE_OUTPUT);
    unprotect_command->footer("Example: loopcart-cli unprotect samples/protected.mdr -o open.mdr");

    MergeOptions merge = {{}, {}, false};
    CLI::App* merge_command = app.add_subcommand(
        "merge", "Merge dumps of one cartridge: each sector from the dump with the best copy of it");
    merge_command->add_option("-o,--output", merge.output, "The merged cartridge to write")
        ->required()
        ->type_name("OUT.mdr");
    merge_command->add_option("DUMP.mdr", merge.dumps,
                              "The dumps; the one with the most sectors gives the order of the sectors")
        ->required()
        ->type_name("");
    merge_command->add_flag("--force", merge.force, FORCE_OUTPUT);
    merge_command->footer("Example: loopcart-cli merge -o games.mdr read1.mdr read2.mdr read3.mdr");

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
    if (*new_command)
        return run_new(blank);
    if (*add_command)
        return run_add(add);
    if (*stream_command)
        return run_add_stream(stream);
    if (*delete_command)
        return run_delete(deleting);
    if (*rename_command)
        return run_rename(renaming);
    if (*label_command)
        return run_label(label);
    if (*protect_command || *unprotect_command)
        return run_protect(*protect_command ? protect : unprotect, bool(*protect_command));
    if (*merge_command)
        return run_merge(merge);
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
