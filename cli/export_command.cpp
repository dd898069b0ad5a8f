// loopcart-cli export: a cartridge's files into one TAP, or entries as raw or
// payload files in a folder, "-" for standard output; every refusal found
// before anything is written, every file through the safe writer.
#include <cerrno>
#include <cstring>
#include <CLI/CLI.hpp>
#include "cli/cartridge_input.h"
#include "cli/commands.h"
#include "cli/entry_output.h"
#include "cli/entry_pick.h"
#include "cli/output_file.h"
#include "export/file_export.h"
#include "export/output_name.h"
#include "export/tap_export.h"
#include "image/file_header.h"
#include "io/console.h"
#include "io/file_io.h"
#include "text/file_path.h"
#include "text/spectrum_name.h"
#include "text/utf8_name.h"

namespace {

constexpr char STANDARD_OUTPUT[] = "-";

struct Picks {
    bool picked[CARTRIDGE_MAX_SECTORS];
    bool refused;  // some NAME picked nothing, or an entry it picked cannot be exported so
    bool damage;   // a damaged entry was skipped or is exported
};

// The output is "-": the bytes go to stdout, not through the safe writer.
bool to_standard_output(const ExportOptions& options) { return options.output == STANDARD_OUTPUT; }

const char* form_words(ExportForm form) { return form == EXPORT_FORM_TAP ? "a TAP" : "a payload file"; }

// Why `entry` does not go out as `form`: "is a stream: streams cannot go into a TAP".
void put_reason(CliState& state, int entry, ExportVerdict verdict, ExportForm form)
{
    const Catalogue& catalogue = state.catalogue;
    const uint8_t* first = sector_at(state.image, first_sector(catalogue, entry));
    switch (verdict) {
    case EXPORT_STREAM:
        print_text(stderr, "is a stream: streams cannot go into %s", form_words(form));
        break;
    case EXPORT_NO_FILE_HEADER:
        if (record_number(first) != 0)
            print_text(stderr, "has no file header: it starts at record %d", record_number(first));
        else
            print_text(stderr, "has no file header: it holds %d byte%s", int(catalogue.entries[entry].file_size),
                       catalogue.entries[entry].file_size == 1 ? "" : "s");
        break;
    case EXPORT_NOTHING_AFTER_HEADER:
        print_text(stderr, "holds nothing after its file header: it cannot go into %s", form_words(form));
        break;
    case EXPORT_TOO_BIG_FOR_TAP:
        print_text(stderr, "is too big for a TAP: %d bytes after its file header, a TAP block holds %d at most",
                   export_size(state.image, catalogue, entry, EXPORT_FORM_PAYLOAD), TAP_PAYLOAD_MAX);
        break;
    case EXPORT_DAMAGED:
        put_text(stderr, "is damaged: ");
        put_damage_reasons(stderr, state, entry);
        break;
    case EXPORT_ALLOWED:
    case EXPORT_NO_ENTRY:
        break;
    }
}

// The option that exports it after all.
const char* taken_by(ExportVerdict verdict)
{
    switch (verdict) {
    case EXPORT_DAMAGED:
        return "--damaged exports it anyway";
    case EXPORT_TOO_BIG_FOR_TAP:
        return "--raw or --payload exports it";
    case EXPORT_STREAM:
    case EXPORT_NO_FILE_HEADER:
    case EXPORT_NOTHING_AFTER_HEADER:
        return "--raw exports it";
    case EXPORT_ALLOWED:
    case EXPORT_NO_ENTRY:
        break;
    }
    return "";
}

// "<path>: <before>#N "name" <reason>", then "; <option>" when `hinted`.
void report_entry(CliState& state, const char* path, const char* before, int entry, ExportVerdict verdict,
                  ExportForm form, bool hinted)
{
    print_text(stderr, "%s: %s", path, before);
    put_entry_label(stderr, state, entry);
    put_text(stderr, " ");
    put_reason(state, entry, verdict, form);
    if (hinted)
        print_text(stderr, "; %s", taken_by(verdict));
    put_text(stderr, "\n");
}

// Picks `entry` when export_verdict lets it go out as asked; else says why
// after "<path>: <before>" and returns the verdict.
ExportVerdict pick(CliState& state, const char* path, const char* before, const ExportOptions& options, int entry,
                   Picks& picks)
{
    ExportVerdict verdict = export_verdict(state.image, state.catalogue, entry, options.form, options.damaged);
    if (verdict == EXPORT_ALLOWED)
        picks.picked[entry] = true;
    else
        report_entry(state, path, before, entry, verdict, options.form, true);
    return verdict;
}

// Without NAMEs: every entry the export can take, damaged ones only with
// --damaged; each one left out is named with its reason.
void pick_all(CliState& state, const char* path, const ExportOptions& options, Picks& picks)
{
    for (int k = 0; k < state.catalogue.file_count; ++k)
        picks.damage = pick(state, path, "skipped ", options, k, picks) == EXPORT_DAMAGED || picks.damage;
}

void pick_named(CliState& state, const char* path, const ExportOptions& options, Picks& picks)
{
    for (const std::string& name : options.names) {
        bool found = false;
        for (int k = 0; k < state.catalogue.file_count; ++k) {
            if (!entry_typed(state, name.c_str(), k))
                continue;
            found = true;
            picks.refused = pick(state, path, "", options, k, picks) != EXPORT_ALLOWED || picks.refused;
        }
        if (!found) {
            report_no_entry(state, path, name.c_str());
            picks.refused = true;
        }
    }
}

// Standard output's failures in the words of a file's.
bool standard_output_failed()
{
    char reason[ERROR_TEXT_BUFFER];
    print_text(stderr, "standard output: cannot write: %s\n", system_error_text(errno, reason));
    return false;
}

bool finish_standard_output() { return std::fflush(stdout) == 0 || standard_output_failed(); }

// Where an export's bytes go: the safe writer's temporary of `path`, or
// standard output when `file` is null.
struct ExportTarget {
    SafeFile* file;
    const char* path;
};

// The sink of every export, on an ExportTarget.
bool put_bytes(void* context, const uint8_t* bytes, int count)
{
    const ExportTarget& target = *static_cast<const ExportTarget*>(context);
    if (target.file)
        return write_output(*target.file, target.path, bytes, count);
    return std::fwrite(bytes, 1, size_t(count), stdout) == size_t(count) || standard_output_failed();
}

// CART.mdr becomes CART.tap; any other name gets .tap added.
void default_tap_path(const char* cartridge, char (&path)[FILE_PATH_MAX])
{
    size_t length = std::strlen(cartridge);
    bool mdr = has_extension(cartridge, length, ".mdr");
    std::snprintf(path, sizeof path, "%.*s.tap", int(mdr ? length - 4 : length), cartridge);
}

void output_path(const std::string& folder, const char* display_name, char (&path)[FILE_PATH_MAX])
{
    char utf8[OUTPUT_NAME_UTF8_BUFFER];
    display_text_to_utf8(display_name, utf8, sizeof utf8);
    bool separated = !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
    std::snprintf(path, sizeof path, "%s%s%s", folder.c_str(), separated ? "" : "/", utf8);
}

// "<cartridge>: #N "name" in the TAP: header says 763 bytes; 503 written", for
// each damaged file whose TAP header gives the bytes written in place of its own.
void report_cuts(CliState& state, const char* cartridge, const Picks& picks, const TapCut* cuts)
{
    char text[TAP_CUT_TEXT_BUFFER];
    for (int k = 0; k < state.catalogue.file_count; ++k) {
        if (!picks.picked[k] || !cuts[k].cut)
            continue;
        print_text(stderr, "%s: ", cartridge);
        put_entry_label(stderr, state, k);
        print_text(stderr, " in the TAP: %s\n", tap_cut_text(cuts[k], text));
    }
}

int export_tap(CliState& state, const ExportOptions& options, const Picks& picks)
{
    const bool standard = to_standard_output(options);
    char path[FILE_PATH_MAX];
    if (options.output.empty())
        default_tap_path(options.cartridge.c_str(), path);
    else
        std::snprintf(path, sizeof path, "%s", options.output.c_str());
    if (!standard && (!output_allowed(options.cartridge.c_str(), path, options.force, "exported") ||
                      !begin_output(state.output, path)))
        return EXIT_TROUBLE;
    ExportTarget target = {standard ? nullptr : &state.output, path};
    int files = 0;
    int bytes = 0;
    TapCut cuts[CARTRIDGE_MAX_SECTORS] = {};
    for (int k = 0; k < state.catalogue.file_count; ++k) {
        if (!picks.picked[k])
            continue;
        TapImageResult written = put_tap_image(state.image, state.catalogue, k, {put_bytes, &target});
        if (written.bytes < 0)
            return EXIT_TROUBLE;
        cuts[k] = written.cut;
        bytes += written.bytes;
        ++files;
    }
    // Said once the TAP is in place: a failed write leaves nothing cut.
    if (standard) {
        if (!finish_standard_output())
            return EXIT_TROUBLE;
        report_cuts(state, options.cartridge.c_str(), picks, cuts);
        return EXIT_FINE;
    }
    if (!commit_output(state.output, path, options.force))
        return EXIT_TROUBLE;
    report_cuts(state, options.cartridge.c_str(), picks, cuts);
    print_text(stdout, "%s: %d file%s, %d bytes\n", path, files, files == 1 ? "" : "s", bytes);
    return EXIT_FINE;
}

// The one picked entry's data on standard output: run_export lets no more through.
int export_to_standard_output(CliState& state, ExportForm form, const Picks& picks)
{
    ExportTarget target = {nullptr, STANDARD_OUTPUT};
    for (int k = 0; k < state.catalogue.file_count; ++k)
        if (picks.picked[k] && put_export_blocks(state.image, state.catalogue, k, form, {put_bytes, &target}) < 0)
            return EXIT_TROUBLE;
    return finish_standard_output() ? EXIT_FINE : EXIT_TROUBLE;
}

// A name in state.output_names for each picked entry; false when some file
// may not be written, after a line on each.
bool name_output_files(CliState& state, const ExportOptions& options, const Picks& picks)
{
    char path[FILE_PATH_MAX];
    char text[NAME_TEXT_BUFFER];
    state.output_names.count = 0;
    bool allowed = true;
    for (int k = 0; k < state.catalogue.file_count; ++k) {
        if (!picks.picked[k])
            continue;
        format_spectrum_name(entry_name(state.image, state.catalogue, k), text);
        output_path(options.output, unique_output_name(state.output_names, text), path);
        allowed = output_allowed(options.cartridge.c_str(), path, options.force, "exported") && allowed;
    }
    return allowed;
}

int export_files(CliState& state, const ExportOptions& options, const Picks& picks)
{
    const std::string& folder = options.output;
    if (to_standard_output(options))
        return export_to_standard_output(state, options.form, picks);
    // The names first, all of them checked before the first is written.
    if (!name_output_files(state, options, picks))
        return EXIT_TROUBLE;
    IoResult made = make_folders(folder.c_str());
    if (made.status != IO_OK) {
        char reason[ERROR_TEXT_BUFFER];
        print_text(stderr, "%s: cannot make the folder: %s\n", folder.c_str(), system_error_text(made.error, reason));
        return EXIT_TROUBLE;
    }
    char path[FILE_PATH_MAX];
    int named = 0;
    for (int k = 0; k < state.catalogue.file_count; ++k) {
        if (!picks.picked[k])
            continue;
        output_path(folder, state.output_names.names[named++], path);
        ExportTarget target = {&state.output, path};
        // A link found in the folder is replaced, never written through.
        if (!begin_output(state.output, path, SAFE_REPLACE_ENTRY))
            return EXIT_TROUBLE;
        int bytes = put_export_blocks(state.image, state.catalogue, k, options.form, {put_bytes, &target});
        if (bytes < 0 || !commit_output(state.output, path, options.force))
            return EXIT_TROUBLE;
        print_text(stdout, "%s: ", path);
        put_entry_label(stdout, state, k);
        print_text(stdout, ", %d bytes\n", bytes);
    }
    return EXIT_FINE;
}

// Not an error: a blank cartridge, an empty catalogue, or every entry skipped with its reason.
void report_nothing_to_export(const Catalogue& catalogue, const char* path)
{
    const char* why = !cartridge_named(catalogue)  ? "no valid header"
                      : catalogue.file_count == 0 ? "the catalogue is empty"
                                                  : "every entry was skipped";
    print_text(stderr, "%s: nothing to export: %s\n", path, why);
}

// A picked entry passed every other check of export_verdict: damage is all
// that is left to warn of.
void warn_of_damage(CliState& state, const char* path, const ExportOptions& options, Picks& picks)
{
    for (int k = 0; k < state.catalogue.file_count; ++k) {
        if (picks.picked[k] &&
            export_verdict(state.image, state.catalogue, k, options.form, false) == EXPORT_DAMAGED) {
            report_entry(state, path, "warning: ", k, EXPORT_DAMAGED, options.form, false);
            picks.damage = true;
        }
    }
}

// --raw DIR and --payload DIR; an empty DIR leaves the default TAP, as if the option were not given.
void export_to_folder(ExportOptions& options, ExportForm form, const std::string& folder)
{
    if (folder.empty())
        return;
    options.form = form;
    options.output = folder;
}

}  // namespace

CLI::App* add_export_options(CLI::App& app, ExportOptions& options)
{
    options = {{}, {}, EXPORT_FORM_TAP, {}, false, false};
    CLI::App* command =
        app.add_subcommand("export", "Write the files into one TAP (CART.tap), or entries into a folder");
    command->add_option("CART.mdr", options.cartridge, "MDR cartridge image")->required()->type_name("");
    command->add_option("NAME", options.names, "Entries by name as listed, or by number: '#3'")->type_name("");
    CLI::Option* tap =
        command->add_option("-o,--output", options.output, "The TAP file to write; - for standard output")
            ->type_name("OUT.tap");
    auto raw_folder = [&options](const std::string& folder) { export_to_folder(options, EXPORT_FORM_RAW, folder); };
    auto payload_folder = [&options](const std::string& folder) {
        export_to_folder(options, EXPORT_FORM_PAYLOAD, folder);
    };
    CLI::Option* raw = command
                           ->add_option_function<std::string>("--raw", raw_folder,
                                                              "One file per entry into DIR, streams too, as stored")
                           ->type_name("DIR")
                           ->excludes(tap);
    command
        ->add_option_function<std::string>("--payload", payload_folder,
                                           "One file per file into DIR, without its 9-byte header")
        ->type_name("DIR")
        ->excludes(tap)
        ->excludes(raw);
    command->add_flag("--damaged", options.damaged, "Export damaged entries too, with a warning");
    command->add_flag("--force", options.force, "Replace existing output files");
    command->footer("Example: loopcart-cli export samples/healthy.mdr demo '#2' -o demo.tap");
    return command;
}

int run_export(CliState& state, const ExportOptions& options)
{
    const char* path = options.cartridge.c_str();
    char error[INPUT_ERROR_BUFFER];
    if (!read_cartridge_for_command(state, path, error))
        return EXIT_TROUBLE;
    Picks picks = {};
    if (options.names.empty())
        pick_all(state, path, options, picks);
    else
        pick_named(state, path, options, picks);
    if (picks.refused)
        return EXIT_TROUBLE;
    int picked = 0;
    for (int k = 0; k < state.catalogue.file_count; ++k)
        picked += picks.picked[k];
    // One TAP holds many files; raw and payload data of two entries would run together.
    if (to_standard_output(options) && options.form != EXPORT_FORM_TAP && picked > 1) {
        print_text(stderr, "%s: standard output takes the data of one entry; %d are picked\n", path, picked);
        return EXIT_TROUBLE;
    }
    warn_of_damage(state, path, options, picks);
    if (picked == 0) {
        report_nothing_to_export(state.catalogue, path);
        return picks.damage ? EXIT_DAMAGE : EXIT_FINE;
    }
    int status = options.form == EXPORT_FORM_TAP ? export_tap(state, options, picks) : export_files(state, options, picks);
    return status == EXIT_FINE && picks.damage ? EXIT_DAMAGE : status;
}
