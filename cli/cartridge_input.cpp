// Reading an MDR file into an image, or a dump to merge that may be cut
// short, and the words for a file that is neither.
#include "cli/cartridge_input.h"
#include <cinttypes>
#include <cstdio>
#include "io/console.h"
#include "io/file_io.h"

namespace {

// True for a file read; for one that could not be, as a cartridge or dump,
// its line on stderr and false.
bool read_done(const char* path, const IoResult& read, char (&error)[INPUT_ERROR_BUFFER])
{
    switch (read.status) {
    case IO_OK:
        return true;
    case IO_NOT_MDR:
        std::snprintf(error, sizeof error, "not an MDR image: %" PRIu64 " bytes is not %d \u00D7 N + 1", read.file_size,
                      SECTOR_SIZE);
        break;
    case IO_TOO_MANY_SECTORS:
        std::snprintf(error, sizeof error, "%d sectors: a cartridge holds at most %d", read.sector_count,
                      CARTRIDGE_MAX_SECTORS);
        break;
    case IO_FAILED:
    case IO_TARGET_EXISTS:
    case IO_TOO_LARGE: {
        char reason[ERROR_TEXT_BUFFER];
        std::snprintf(error, sizeof error, "cannot read: %s", system_error_text(read.error, reason));
        break;
    }
    }
    print_text(stderr, "%s: %s\n", path, error);
    return false;
}

}  // namespace

bool read_image(const char* path, CartridgeImage& image, char (&error)[INPUT_ERROR_BUFFER])
{
    return read_done(path, read_cartridge_file(path, image), error);
}

bool read_dump(const char* path, CartridgeImage& image, DumpSize& size, char (&error)[INPUT_ERROR_BUFFER])
{
    const IoResult read = read_dump_file(path, image);
    size = check_dump_size(read.file_size);
    return read_done(path, read, error);
}

bool read_cartridge_for_command(CliState& state, const char* path, char (&error)[INPUT_ERROR_BUFFER])
{
    if (!read_image(path, state.image, error))
        return false;
    build_catalogue_tables(state.image, state.catalogue);
    return true;
}
