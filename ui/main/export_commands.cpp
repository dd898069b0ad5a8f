// The export commands: each asks for a destination, then writes one block per
// record of the file's chain. A failed export leaves no half-written file and
// never destroys the file it was to replace; a file too big for a TAP is
// refused with a box before any dialog.
#include "ui/main/export_commands.h"
#include <cstdio>
#include "ui/main/message_boxes.h"
#include "ui/main/program_state.h"
#include "ui/main/save_command.h"

namespace {

const char TAP_FILTER[] = "TAP files\0*.TAP\0";
constexpr int TOO_BIG_TEXT_BUFFER = 192;

// Writes the file's blocks after whatever `write` already holds; false once a write failed.
bool write_records(SafeWrite& write, int file, ExportMode mode)
{
    for (int k = 0; k < chain_length(catalogue, file); ++k) {
        ExportBlock block = export_block(cartridge_image, catalogue, file, k, mode);
        if (block.count == 0)
            continue;
        if (!write_safe_block(write, block.bytes, DWORD(block.count)))
            return false;
    }
    return true;
}

}  // namespace

void export_file_data(int file, ExportMode mode)
{
    SafeWrite write;
    if (!begin_save(write, main_window.main_dialog, nullptr, nullptr))
        return;
    if (write_records(write, file, mode))
        commit_safe_write(write);
}

void export_tap(int file)
{
    // A TAP block's 16-bit length would lose the top of the size: refused before the dialog.
    if (export_verdict(cartridge_image, catalogue, file, EXPORT_AS_TAP, true) == EXPORT_TOO_BIG_FOR_TAP) {
        char text[TOO_BIG_TEXT_BUFFER];
        std::snprintf(text, sizeof text,
                      "The file holds %d bytes after its header: more than a TAP block can hold (%d).\n\n"
                      "\"Save file...\" still writes it as stored, and \"Save file payload...\" its data alone.",
                      export_size(cartridge_image, catalogue, file, EXPORT_PAYLOAD), TAP_PAYLOAD_MAX);
        show_error_box(text);
        return;
    }
    SafeWrite write;
    if (!begin_save(write, main_window.main_dialog, TAP_FILTER, "tap"))
        return;
    fill_tap_prefix(tap_prefix, cartridge_image, catalogue, file);
    uint8_t checksum = tap_data_checksum(cartridge_image, catalogue, file);
    if (!write_safe_block(write, tap_prefix.bytes, TAP_PREFIX_SIZE))
        return;
    if (!write_records(write, file, EXPORT_PAYLOAD))
        return;
    if (!write_safe_block(write, &checksum, 1))
        return;
    commit_safe_write(write);
}
