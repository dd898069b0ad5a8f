// Loading, refusing and writing for the commands that change a cartridge.
#include "cli/cartridge_change.h"
#include <cstdio>
#include "cli/cartridge_input.h"
#include "cli/entry_output.h"
#include "cli/output_file.h"
#include "image/cartridge_summary.h"
#include "io/console.h"

bool read_cartridge_to_change(CliState& state, const ChangeOptions& options)
{
    char error[INPUT_ERROR_BUFFER];
    const char* path = options.cartridge.c_str();
    // The archive would have to be written again whole; a change goes to an unpacked copy.
    if (names_archive(path)) {
        print_text(stderr, "%s: a cartridge inside an archive is read only; unpack it to change it\n", path);
        return false;
    }
    return read_cartridge_for_command(state, path, error);
}

int refuse_edit(const CliState& state, const ChangeOptions& options, const EditResult& result)
{
    const char* path = options.cartridge.c_str();
    char label[ENTRY_LABEL_BUFFER];
    switch (result.verdict) {
    case EDIT_WRITE_PROTECTED:
        print_text(stderr, "%s: %s\n", path, WRITE_PROTECTED_WORDS);
        break;
    case EDIT_NO_VALID_HEADER:
        print_text(stderr, "%s: no valid header: no sector to carry the name\n", path);
        break;
    case EDIT_NAME_TAKEN:
        print_text(stderr, "%s: %s has that name already\n", path, entry_label(state, result.other, label));
        break;
    case EDIT_NO_SUCH_ENTRY:
        print_text(stderr, "%s: no such entry\n", path);
        break;
    case EDIT_DONE:
        break;
    }
    return EXIT_TROUBLE;
}

const char* free_sectors_text(const CliState& state, char (&text)[FREE_SECTORS_BUFFER])
{
    CartridgeSummary summary = summarise_cartridge(state.image, state.catalogue);
    std::snprintf(text, sizeof text, "%d of %d sectors free", summary.sectors_free, state.image.sector_count);
    return text;
}

int write_change(CliState& state, const ChangeOptions& options, const char* done)
{
    const char* cartridge = options.cartridge.c_str();
    const bool in_place = options.output.empty();
    const char* path = in_place ? cartridge : options.output.c_str();
    bool written = in_place ? write_image_file(state.output, path, state.image, true)
                            : write_new_image_file(state.output, path, state.image, options.force);
    if (!written)
        return EXIT_TROUBLE;
    if (in_place)
        print_text(stdout, "%s: %s\n", path, done);
    else
        print_text(stdout, "%s: %s (from %s)\n", path, done, cartridge);
    return EXIT_FINE;
}
