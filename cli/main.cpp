// loopcart-cli: the command line's verbs as one table, each row a verb's name,
// the functions that add it to CLI11 and run it, and its example line; parsed,
// and the given verb run on the one CliState; the exit status is its.
#include <CLI/CLI.hpp>
#include <cstring>
#include <sstream>
#include <string>
#include "cli/cli_state.h"
#include "cli/commands.h"
#include "cli/file_arguments.h"
#include "cli/usage_error.h"
#include "io/console.h"
#include "io/interrupted_write.h"
#include "loopcart_version.h"

namespace {

#ifdef _WIN32
constexpr bool ASKS_HELP_WITH_SLASH = true;
#else
constexpr bool ASKS_HELP_WITH_SLASH = false;
#endif

// The one instance, static: its image and buffers are far too big for a stack.
CliState state;

// Every verb's options, filled by the parse.
struct VerbOptions {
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
    FindOptions find;
    IndexOptions index;
    DiffOptions diff;
};
VerbOptions options;

// A verb: `add` adds its command (named `name`) to the app, `run` names its
// input files (patterns, on Windows) and then runs it, `example` is its line
// in --help (null for none). A command that changes or makes a cartridge is
// refused when an input names no file; list and check pass over it as over an
// unreadable file.
struct Verb {
    const char* name;
    void (*add)(CLI::App& app);
    int (*run)();
    const char* example;
};

// In the order --help lists them.
constexpr Verb VERBS[] = {
    {"list", [](CLI::App& app) { add_list_options(app, options.list); },
     [] { return run_list(state, options.list); }, "loopcart-cli list samples/healthy.mdr"},
    {"check", [](CLI::App& app) { add_check_options(app, options.check); },
     [] { return run_check(state, options.check); }, "loopcart-cli check --quiet collection/*.mdr"},
    {"export", [](CLI::App& app) { add_export_options(app, options.exporting); },
     [] {
         return name_one_file(options.exporting.cartridge) ? run_export(state, options.exporting) : EXIT_TROUBLE;
     },
     "loopcart-cli export samples/healthy.mdr -o healthy.tap"},
    {"show", [](CLI::App& app) { add_show_options(app, options.show); },
     [] { return name_one_file(options.show.cartridge) ? run_show(state, options.show) : EXIT_TROUBLE; },
     "loopcart-cli show samples/healthy.mdr screen --png screen.png"},
    {"new", [](CLI::App& app) { add_new_options(app, options.blank); }, [] { return run_new(state, options.blank); },
     "loopcart-cli new games.mdr --name GAMES && loopcart-cli add games.mdr healthy.tap"},
    {"add", [](CLI::App& app) { add_add_options(app, options.add); },
     [] {
         return name_one_file(options.add.change.cartridge) && name_files(options.add.taps) ? run_add(state, options.add)
                                                                                             : EXIT_TROUBLE;
     },
     nullptr},
    {"add-stream", [](CLI::App& app) { add_add_stream_options(app, options.stream); },
     [] {
         return name_one_file(options.stream.change.cartridge) && name_one_file(options.stream.file)
                    ? run_add_stream(state, options.stream)
                    : EXIT_TROUBLE;
     },
     nullptr},
    {"delete", [](CLI::App& app) { add_delete_options(app, options.deleting); },
     [] {
         return name_one_file(options.deleting.change.cartridge) ? run_delete(state, options.deleting) : EXIT_TROUBLE;
     },
     nullptr},
    {"rename", [](CLI::App& app) { add_rename_options(app, options.renaming); },
     [] {
         return name_one_file(options.renaming.change.cartridge) ? run_rename(state, options.renaming) : EXIT_TROUBLE;
     },
     nullptr},
    {"label", [](CLI::App& app) { add_label_options(app, options.label); },
     [] { return name_one_file(options.label.change.cartridge) ? run_label(state, options.label) : EXIT_TROUBLE; },
     nullptr},
    {"protect", [](CLI::App& app) { add_protect_options(app, options.protect, true); },
     [] { return name_one_file(options.protect.cartridge) ? run_protect(state, options.protect, true) : EXIT_TROUBLE; },
     nullptr},
    {"unprotect", [](CLI::App& app) { add_protect_options(app, options.unprotect, false); },
     [] {
         return name_one_file(options.unprotect.cartridge) ? run_protect(state, options.unprotect, false)
                                                           : EXIT_TROUBLE;
     },
     nullptr},
    {"merge", [](CLI::App& app) { add_merge_options(app, options.merge); },
     [] { return name_files(options.merge.dumps) ? run_merge(state, options.merge) : EXIT_TROUBLE; },
     "loopcart-cli merge -o games.mdr read1.mdr read2.mdr read3.mdr"},
    {"find", [](CLI::App& app) { add_find_options(app, options.find); },
     [] { return run_find(state, options.find); }, "loopcart-cli find 'scr*' collection/"},
    {"index", [](CLI::App& app) { add_index_options(app, options.index); },
     [] { return run_index(state, options.index); }, "loopcart-cli index collection/ -o index.html --csv index.csv"},
    {"diff", [](CLI::App& app) { add_diff_options(app, options.diff); },
     [] {
         return name_one_file(options.diff.first) && name_one_file(options.diff.second) ? run_diff(state, options.diff)
                                                                                         : EXIT_TROUBLE;
     },
     "loopcart-cli diff read1.mdr read2.mdr"},
};

void describe_program(CLI::App& app)
{
    // Otherwise on Windows a path such as /tmp/x.mdr would be read as an option.
    app.allow_windows_style_options(false);
    app.set_version_flag("--version", LOOPCART_VERSION);
    app.require_subcommand(1);
    app.failure_message(usage_error_line);
    std::string footer = "Examples:\n";
    for (const Verb& verb : VERBS)
        if (verb.example)
            footer += std::string("  ") + verb.example + "\n";
    app.footer(footer +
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
    for (const Verb& verb : VERBS)
        verb.add(app);
    // "/?" is how Windows programs are asked for help; elsewhere it could name a file.
    if (ASKS_HELP_WITH_SLASH && arguments.argc == 2 && std::strcmp(arguments.argv[1], "/?") == 0) {
        put_text(stdout, app.help().c_str());
        return 0;
    }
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
    // A row's name that no add function gave would throw here: every verb is run by the tests.
    for (const Verb& verb : VERBS)
        if (app.got_subcommand(verb.name))
            return verb.run();
    return EXIT_TROUBLE;
}
