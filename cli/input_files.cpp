// The input buffer and the words for a file that cannot be read into it.
#include "cli/input_files.h"
#include <cinttypes>
#include <cstdio>
#include "io/file_io.h"

namespace {

// A limit on memory alone: far more than any cartridge holds, so the core's
// rules, not this, refuse what does not fit.
constexpr int INPUT_BYTES_MAX = 1 << 24;
static_assert(INPUT_BYTES_MAX > 64 * CARTRIDGE_STORAGE_SIZE);

uint8_t input_bytes[INPUT_BYTES_MAX];
int input_used = 0;

}  // namespace

const uint8_t* read_input(const char* path, int& count)
{
    uint8_t* at = input_bytes + input_used;
    uint64_t size = 0;
    IoResult read = read_input_file(path, at, uint64_t(INPUT_BYTES_MAX - input_used), size);
    if (read.status == IO_OK) {
        count = int(size);
        input_used += count;
        return at;
    }
    if (read.status == IO_TOO_LARGE) {
        std::fprintf(stderr, "%s: %" PRIu64 " bytes: the files to add come to more than %d bytes, far more than a "
                     "cartridge holds\n", path, read.file_size, INPUT_BYTES_MAX);
    } else {
        char reason[ERROR_TEXT_BUFFER];
        std::fprintf(stderr, "%s: cannot read: %s\n", path, system_error_text(read.error, reason));
    }
    return nullptr;
}
