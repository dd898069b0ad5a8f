// loopcart-cli: the command line's verbs, each added to CLI11 by its own file,
// parsed, and run on the one CliState; the exit status is theirs.
#include <CLI/CLI.hpp>
#include <sstream>
#include "cli/cli_state.h"
#include "cli/commands.h"
#include "cli/file_arguments.h"
#include "cli/usage_error.h"
#include "io/console.h"
#include "io/interrupted_write.h"
#include "loopcart_version.h"

namespace {

// The one instance, static: its image and buffers are far too big for a stack.
CliState state;

void describe_program(CLI::App& app)
{
    // Otherwise on Windows a path such as /tmp/x.mdr would be read as an option.
    app.allow_windows_style_options(false);
    app.set_version_flag("--version", LOOPCART_VERSION);
    app.require_subcommand(1);
    app.failure_message(usage_error_line);
    app.footer("Examples:\n"
               "  loopcart-cli list samples/healthy.mdr\n"
               "  loopcart-cli check --quiet collection/*.mdr\n"
               "  loopcart-cli export samples/healthy.mdr -o healthy.tap\n"
               "  loopcart-cli show samples/healthy.mdr screen --png screen.png\n"
               "  loopcart-cli new games.mdr --name GAMES && loopcart-cli add games.mdr healthy.tap\n"
               "  loopcart-cli merge -o games.mdr read1.mdr read2.mdr read3.mdr\n"
               "new, add, add-stream, delete, rename, label, protect, unprotect and merge write the\n"
               "whole cartridge or nothing; with -o OUT.mdr they leave CART.mdr as it was.\n"
               "Exit status: 0 all sound or done, 1 damage found (list and check: a cartridge not\n"
               "sound; show: a damaged entry), 2 a file could not be read or written, or a change\n"
               "was refused.\n"
               "'loopcart-cli COMMAND --help' shows a command's options.");
}

}  // namespace

int main(int argc, char** argv)
{
    ConsoleArguments arguments = prepare_console(argc, argv);
    remove_temporaries_when_stopped();
    CLI::App app("Lists, checks, shows, exports, builds and changes ZX Spectrum Microdrive cartridge images "
                 "(MDR files).",
                 "loopcart-cli");
    describe_program(app);

    // In the order --help lists them.
    ListOptions list;
    CheckOptions check;
    ExportOptions exporting;
    ShowOptions show;
    NewOptions blank;
    AddTapOptions add;
    AddStreamOptions stream;
    DeleteOptions deleting;
    RenameOptions renaming;
    LabelOptions label;
    ChangeOptions protect;
    ChangeOptions unprotect;
    MergeOptions merge;
    DiffOptions diff;
    FindOptions find;
    CLI::App* list_command = add_list_options(app, list);
    CLI::App* check_command = add_check_options(app, check);
    add_export_options(app, exporting);  // the one left when no other was given
    CLI::App* show_command = add_show_options(app, show);
    CLI::App* new_command = add_new_options(app, blank);
    CLI::App* add_command = add_add_options(app, add);
    CLI::App* stream_command = add_add_stream_options(app, stream);
    CLI::App* delete_command = add_delete_options(app, deleting);
    CLI::App* rename_command = add_rename_options(app, renaming);
    CLI::App* label_command = add_label_options(app, label);
    CLI::App* protect_command = add_protect_options(app, protect, true);
    CLI::App* unprotect_command = add_protect_options(app, unprotect, false);
    CLI::App* merge_command = add_merge_options(app, merge);
    CLI::App* diff_command = add_diff_options(app, diff);
    CLI::App* find_command = add_find_options(app, find);

    try {
        app.parse(arguments.argc, arguments.argv);
    } catch (const CLI::ParseError& e) {
        // Help, the version and refusals through the program's own text output.
        std::ostringstream out;
        std::ostringstream err;
        int status = app.exit(e, out, err);
        put_text(stdout, out.str().c_str());
        put_text(stderr, err.str().c_str());
        return status == 0 ? 0 : EXIT_TROUBLE;
    }

    // Each command's input files named before anything is read (patterns, on
    // Windows): one that names none refuses a command that changes or makes a
    // cartridge. list and check pass over it as over an unreadable file.
    if (*list_command)
        return run_list(state, list);
    if (*check_command)
        return run_check(state, check);
    if (*show_command)
        return run_show(state, show);
    if (*new_command)
        return run_new(state, blank);
    if (*add_command)
        return name_one_file(add.change.cartridge) && name_files(add.taps) ? run_add(state, add) : EXIT_TROUBLE;
    if (*stream_command)
        return name_one_file(stream.change.cartridge) && name_one_file(stream.file) ? run_add_stream(state, stream)
                                                                                    : EXIT_TROUBLE;
    if (*delete_command)
        return name_one_file(deleting.change.cartridge) ? run_delete(state, deleting) : EXIT_TROUBLE;
    if (*rename_command)
        return name_one_file(renaming.change.cartridge) ? run_rename(state, renaming) : EXIT_TROUBLE;
    if (*label_command)
        return name_one_file(label.change.cartridge) ? run_label(state, label) : EXIT_TROUBLE;
    if (*protect_command || *unprotect_command) {
        ChangeOptions& change = *protect_command ? protect : unprotect;
        return name_one_file(change.cartridge) ? run_protect(state, change, bool(*protect_command)) : EXIT_TROUBLE;
    }
    if (*merge_command)
        return name_files(merge.dumps) ? run_merge(state, merge) : EXIT_TROUBLE;
    if (*find_command)
        return run_find(state, find);
    if (*diff_command)
        return name_one_file(diff.first) && name_one_file(diff.second) ? run_diff(state, diff) : EXIT_TROUBLE;
    return name_one_file(exporting.cartridge) ? run_export(state, exporting) : EXIT_TROUBLE;
}
