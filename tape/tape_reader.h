// A tape file of either kind read into the files it holds: a TZX when it
// starts with "ZXTape!", else a TAP; the signature chooses, never the file's
// name. Platform-free.
#pragma once
#include <cstddef>
#include <cstdint>
#include "tape/tape_blocks.h"
#include "tape/tape_files.h"
#include "tape/tzx_reader.h"
#include "tape/tzx_report.h"

enum TapeFormat { TAPE_TAP, TAPE_TZX };

// What one reading works in: the blocks read, and a TZX's report. About 18 KB:
// kept with the files, never on a stack.
struct TapeReading {
    TapeBlocks blocks;
    TzxReport report;  // a TZX's; of no blocks and no notes for a TAP
};

struct TapeReadResult {
    TapeFormat format;
    TzxReadResult tzx;    // TZX_DONE but for a TZX that is refused as it stands
    TapReadResult files;  // once `tzx` is done: the files' verdict, of the TAP blocks and the pairing
};

// Reads the tape of `count` bytes into `files` as pair_tape_files pairs its
// blocks, with `headerless` as it describes.
TapeReadResult read_tape_files(const uint8_t* bytes, size_t count, const HeaderlessAs* headerless,
                               TapeReading& reading, TapFiles& files);

inline bool tape_read_done(const TapeReadResult& r)
{
    return r.tzx.verdict == TZX_DONE && r.files.verdict == TAP_DONE;
}
