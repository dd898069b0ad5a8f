// A tape read by the reader its signature names; see tape_reader.h.
#include "tape/tape_reader.h"
#include "tape/tap_reader.h"

TapeReadResult read_tape_files(const uint8_t* bytes, size_t count, const HeaderlessAs* headerless,
                               TapeReading& reading, TapFiles& files)
{
    TapeReadResult r = {TAPE_TAP, {TZX_DONE, 0, 0, 0, 0, 0}, {TAP_DONE, 0, 0, 0}};
    files.count = 0;
    reading.report = {};
    TapReadResult end;
    if (is_tzx(bytes, count)) {
        r.format = TAPE_TZX;
        r.tzx = read_tzx_blocks(bytes, count, reading.blocks, reading.report);
        if (r.tzx.verdict != TZX_DONE)
            return r;
        // Blocks beyond the list's room: the pairing refuses a 255th file before it needs them.
        const int left_out = reading.report.first_block_left_out;
        end = {left_out ? TAP_TOO_MANY_FILES : TAP_DONE, left_out, left_out ? uint32_t(TAP_FILES_MAX) : 0, 0};
    } else {
        end = read_tap_blocks(bytes, count, reading.blocks);
    }
    r.files = pair_tape_files(reading.blocks, end, headerless, files);
    return r;
}
