// loopcart-cli export: a cartridge's files into one TAP, or entries as raw or
// payload files in a folder. Every refusal is found before anything is
// written, and every file goes through the safe writer.
#include <cstdlib>
#include <cstring>
#include "cli/cartridge_input.h"
#include "cli/commands.h"
#include "cli/entry_output.h"
#include "export/file_export.h"
#include "export/output_name.h"
#include "export/tap_export.h"
#include "image/file_header.h"
#include "io/file_io.h"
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

// "#N", digits only, as list shows the entries; -1 when `text` is a name instead.
int typed_index(const char* text)
{
    if (text[0] != '#' || text[1] == '\0' || std::strspn(text + 1, "0123456789") != std::strlen(text + 1))
        return -1;
    return std::strlen(text + 1) > 3 ? CARTRIDGE_MAX_SECTORS + 1 : std::atoi(text + 1);
}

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
        int index = typed_index(name.c_str());
        for (int k = 0; k < catalogue.file_count; ++k) {
            bool match = index >= 0 ? k + 1 == index
                                    : name_matches(entry_name(cartridge_image, catalogue, k), name.c_str());
            if (!match)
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
            if (index >= 0)
                std::fprintf(stderr, "%s: no entry %s: the catalogue lists %d\n", path, name.c_str(),
                             catalogue.file_count);
            else
                std::fprintf(stderr, "%s: no entry named \"%s\"\n", path, name.c_str());
            picks.refused = true;
        }
    }
}

// CART.mdr becomes CART.tap; any other name gets .tap added.
void default_tap_path(const char* cartridge, char (&path)[FILE_PATH_MAX])
{
    size_t length = std::strlen(cartridge);
    const char* extension = length >= 4 ? cartridge + length - 4 : "";
    bool mdr = extension[0] == '.' && (extension[1] | 0x20) == 'm' && (extension[2] | 0x20) == 'd' &&
               (extension[3] | 0x20) == 'r';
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
    if (!force && path_exists(path)) {
        std::fprintf(stderr, "%s: exists; --force replaces it\n", path);
        return false;
    }
    return true;
}

bool write_failed(const char* path, const IoResult& result)
{
    char reason[ERROR_TEXT_BUFFER];
    if (result.status == IO_TARGET_EXISTS)
        std::fprintf(stderr, "%s: exists; --force replaces it\n", path);
    else
        std::fprintf(stderr, "%s: cannot write: %s\n", path, system_error_text(result.error, reason));
    return false;
}

// The file's records as the window writes them; false once a write failed (the temporary is gone then).
bool write_blocks(const char* path, int file, ExportMode mode, int& bytes)
{
    for (int k = 0; k < chain_length(catalogue, file); ++k) {
        ExportBlock block = export_block(cartridge_image, catalogue, file, k, mode);
        if (block.count == 0)
            continue;
        IoResult r = write_safe_file(output, block.bytes, block.count);
        if (r.status != IO_OK)
            return write_failed(path, r);
        bytes += block.count;
    }
    return true;
}

bool write_tap_file(const char* path, int file, int& bytes)
{
    fill_tap_prefix(tap_prefix, cartridge_image, catalogue, file);
    uint8_t checksum = tap_data_checksum(cartridge_image, catalogue, file);
    IoResult r = write_safe_file(output, tap_prefix.bytes, TAP_PREFIX_SIZE);
    if (r.status != IO_OK)
        return write_failed(path, r);
    bytes += TAP_PREFIX_SIZE;
    if (!write_blocks(path, file, EXPORT_PAYLOAD, bytes))
        return false;
    r = write_safe_file(output, &checksum, 1);
    if (r.status != IO_OK)
        return write_failed(path, r);
    bytes += 1;
    return true;
}

bool begin_output(const char* path)
{
    IoResult r = begin_safe_file(output, path);
    return r.status == IO_OK || write_failed(path, r);
}

bool commit_output(const char* path, bool force)
{
    IoResult r = commit_safe_file(output, force);
    return r.status == IO_OK || write_failed(path, r);
}

int export_tap(const ExportOptions& options, const Picks& picks)
{
    char path[FILE_PATH_MAX];
    if (options.output.empty())
        default_tap_path(options.cartridge.c_str(), path);
    else
        std::snprintf(path, sizeof path, "%s", options.output.c_str());
    if (!output_allowed(options.cartridge.c_str(), path, options.force) || !begin_output(path))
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
    if (!commit_output(path, options.force))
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
        if (!begin_output(path) || !write_blocks(path, k, mode, bytes) || !commit_output(path, options.force))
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
