// loopcart-cli export: a cartridge's files into one TAP, or entries as raw or
// payload files in a folder. Every refusal is found before anything is
// written, and every file goes through the safe writer.
#include <cstring>
#include "cli/cartridge_input.h"
#include "cli/commands.h"
#include "cli/entry_output.h"
#include "cli/entry_pick.h"
#include "cli/output_file.h"
#include "export/file_export.h"
#include "export/output_name.h"
#include "export/tap_export.h"
#include "image/file_header.h"
#include "io/file_io.h"
#include "text/file_path.h"
#include "text/spectrum_name.h"
#include "text/utf8_name.h"

namespace {

// One of each for the program; nothing is allocated per export.
SafeFile output;
OutputNames output_names;
TapPrefix tap_prefix;

struct Picks {
    bool picked[CARTRIDGE_MAX_SECTORS];
    bool refused;  // some NAME picked nothing, or an entry it picked cannot be exported so
    bool damage;   // a damaged entry was skipped or is exported
};

const char* kind_words(ExportKind kind) { return kind == EXPORT_TAP ? "a TAP" : "a payload file"; }

void complain(const char* path, int file, const char* what)
{
    std::fprintf(stderr, "%s: ", path);
    put_entry_label(stderr, file);
    std::fprintf(stderr, " %s\n", what);
}

// Why a file picked by name cannot go into a TAP or a payload file.
void refuse_unexportable(const char* path, int file, ExportKind kind)
{
    char text[96];
    const uint8_t* first = sector_at(cartridge_image, first_sector(catalogue, file));
    if (!is_file_kind(first))
        std::snprintf(text, sizeof text, "is a stream: streams cannot go into %s", kind_words(kind));
    else if (record_number(first) != 0)
        std::snprintf(text, sizeof text, "has no file header: it starts at record %d", record_number(first));
    else
        std::snprintf(text, sizeof text, "holds nothing after its file header: it cannot go into %s", kind_words(kind));
    complain(path, file, text);
}

void report_damage(const char* path, int file, const char* before, const char* after)
{
    std::fprintf(stderr, "%s: %s", path, before);
    put_entry_label(stderr, file);
    std::fputs(" is damaged: ", stderr);
    put_damage_reasons(stderr, file);
    std::fprintf(stderr, "%s\n", after);
}

bool fits(const ExportOptions& options, int file)
{
    return options.kind == EXPORT_RAW_FILES || payload_exportable(cartridge_image, catalogue, file);
}

// Without NAMEs: every entry the export can take, damaged ones only with --damaged.
void pick_all(const char* path, const ExportOptions& options, Picks& picks)
{
    for (int k = 0; k < catalogue.file_count; ++k) {
        if (!fits(options, k))
            continue;
        if (damaged(cartridge_image, catalogue, k) && !options.damaged) {
            report_damage(path, k, "skipped ", "; --damaged exports it anyway");
            picks.damage = true;
            continue;
        }
        picks.picked[k] = true;
    }
}

void pick_named(const char* path, const ExportOptions& options, Picks& picks)
{
    for (const std::string& name : options.names) {
        bool found = false;
        for (int k = 0; k < catalogue.file_count; ++k) {
            if (!entry_typed(name.c_str(), k))
                continue;
            found = true;
            if (!fits(options, k)) {
                refuse_unexportable(path, k, options.kind);
                picks.refused = true;
            } else if (damaged(cartridge_image, catalogue, k) && !options.damaged) {
                report_damage(path, k, "", "; --damaged exports it anyway");
                picks.refused = true;
            } else {
                picks.picked[k] = true;
            }
        }
        if (!found) {
            report_no_entry(path, name.c_str());
            picks.refused = true;
        }
    }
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

// Refuses an output that would replace the cartridge, or an existing file without --force.
bool output_allowed(const char* cartridge, const char* path, bool force)
{
    if (same_file(cartridge, path)) {
        std::fprintf(stderr, "%s: is the cartridge being exported; choose another output\n", path);
        return false;
    }
    return output_free(path, force);
}

// The file's records as the window writes them; false once a write failed (the temporary is gone then).
bool write_blocks(const char* path, int file, ExportMode mode, int& bytes)
{
    for (int k = 0; k < chain_length(catalogue, file); ++k) {
        ExportBlock block = export_block(cartridge_image, catalogue, file, k, mode);
        if (block.count == 0)
            continue;
        if (!write_output(output, path, block.bytes, block.count))
            return false;
        bytes += block.count;
    }
    return true;
}

bool write_tap_file(const char* path, int file, int& bytes)
{
    fill_tap_prefix(tap_prefix, cartridge_image, catalogue, file);
    uint8_t checksum = tap_data_checksum(cartridge_image, catalogue, file);
    if (!write_output(output, path, tap_prefix.bytes, TAP_PREFIX_SIZE))
        return false;
    bytes += TAP_PREFIX_SIZE;
    if (!write_blocks(path, file, EXPORT_PAYLOAD, bytes) || !write_output(output, path, &checksum, 1))
        return false;
    bytes += 1;
    return true;
}

int export_tap(const ExportOptions& options, const Picks& picks)
{
    char path[FILE_PATH_MAX];
    if (options.output.empty())
        default_tap_path(options.cartridge.c_str(), path);
    else
        std::snprintf(path, sizeof path, "%s", options.output.c_str());
    if (!output_allowed(options.cartridge.c_str(), path, options.force) || !begin_output(output, path))
        return EXIT_TROUBLE;
    init_tap_prefix(tap_prefix);
    int files = 0;
    int bytes = 0;
    for (int k = 0; k < catalogue.file_count; ++k) {
        if (!picks.picked[k])
            continue;
        if (!write_tap_file(path, k, bytes))
            return EXIT_TROUBLE;
        ++files;
    }
    if (!commit_output(output, path, options.force))
        return EXIT_TROUBLE;
    std::printf("%s: %d file%s, %d bytes\n", path, files, files == 1 ? "" : "s", bytes);
    return EXIT_FINE;
}

int export_files(const ExportOptions& options, const Picks& picks)
{
    const std::string& folder = options.output;
    const ExportMode mode = options.kind == EXPORT_RAW_FILES ? EXPORT_RAW : EXPORT_PAYLOAD;
    char path[FILE_PATH_MAX];
    char text[NAME_TEXT_BUFFER];
    // The names first, all of them checked before the first is written.
    output_names.count = 0;
    bool allowed = true;
    for (int k = 0; k < catalogue.file_count; ++k) {
        if (!picks.picked[k])
            continue;
        format_spectrum_name(entry_name(cartridge_image, catalogue, k), text);
        output_path(folder, unique_output_name(output_names, text), path);
        allowed = output_allowed(options.cartridge.c_str(), path, options.force) && allowed;
    }
    if (!allowed)
        return EXIT_TROUBLE;
    IoResult made = make_folder(folder.c_str());
    if (made.status != IO_OK) {
        char reason[ERROR_TEXT_BUFFER];
        std::fprintf(stderr, "%s: cannot make the folder: %s\n", folder.c_str(), system_error_text(made.error, reason));
        return EXIT_TROUBLE;
    }
    int named = 0;
    for (int k = 0; k < catalogue.file_count; ++k) {
        if (!picks.picked[k])
            continue;
        output_path(folder, output_names.names[named++], path);
        int bytes = 0;
        if (!begin_output(output, path) || !write_blocks(path, k, mode, bytes) ||
            !commit_output(output, path, options.force))
            return EXIT_TROUBLE;
        std::printf("%s: ", path);
        put_entry_label(stdout, k);
        std::printf(", %d bytes\n", bytes);
    }
    return EXIT_FINE;
}

}  // namespace

int run_export(const ExportOptions& options)
{
    const char* path = options.cartridge.c_str();
    char error[INPUT_ERROR_BUFFER];
    if (!load_cartridge(path, error))
        return EXIT_TROUBLE;
    Picks picks = {};
    if (options.names.empty())
        pick_all(path, options, picks);
    else
        pick_named(path, options, picks);
    if (picks.refused)
        return EXIT_TROUBLE;
    int picked = 0;
    for (int k = 0; k < catalogue.file_count; ++k) {
        if (!picks.picked[k])
            continue;
        ++picked;
        if (damaged(cartridge_image, catalogue, k)) {
            report_damage(path, k, "warning: ", "");
            picks.damage = true;
        }
    }
    if (picked == 0) {
        std::fprintf(stderr, "%s: nothing to export%s\n", path, cartridge_named() ? "" : ": no valid header");
        return EXIT_TROUBLE;
    }
    int status = options.kind == EXPORT_TAP ? export_tap(options, picks) : export_files(options, picks);
    return status == EXIT_FINE && picks.damage ? EXIT_DAMAGE : status;
}
