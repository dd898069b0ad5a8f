// The blocks of the TZX format, revision 1.20, as its public description
// (https://worldofspectrum.net/TZXformat.html) lists them: each ID's name,
// what it holds for a cartridge, and the rule for its length. Platform-free.
#pragma once
#include <cstddef>
#include <cstdint>

// What a block holds, for a cartridge.
enum TzxContent {
    TZX_CONTENT_DATA,           // flag, payload and checksum, as a TAP block holds them
    TZX_CONTENT_NO_BYTES,       // tones, pulses, pauses, groups, loops, jumps, text, information: passed over
    TZX_CONTENT_ARCHIVE_INFO,   // no bytes; its title and author go into the report
    TZX_CONTENT_SOUND,          // a recording rather than bytes: named in the report, passed over
    TZX_CONTENT_OTHER_MACHINE,  // deprecated blocks of Commodore 64 data: named, passed over
    TZX_CONTENT_SNAPSHOT,       // the deprecated snapshot block: named, passed over
    TZX_CONTENT_UNKNOWN,        // an ID the description does not have: named, passed over by its length
};

// The block's length after its ID, as the description's "length:" lines give
// it: `fixed` + `multiplier` times the `length_size`-byte little-endian number
// at `length_at`, or `fixed` alone when `length_size` is 0. A data block's
// bytes (flag, payload, checksum) are the last `number` bytes, from `fixed` on.
struct TzxBlockKind {
    uint8_t id;
    const char* name;  // as a sentence names it: "a direct recording"
    TzxContent content;
    uint8_t length_at;
    uint8_t length_size;  // 0..4
    uint8_t multiplier;
    uint8_t fixed;
};

// The kind of `id`: each ID of the 1.20 description, and for any other the
// unknown kind (content TZX_CONTENT_UNKNOWN, "an unknown block"): from version 1.10 on
// every block has a 4-byte length after its ID, so that an ID added later can
// be passed over.
const TzxBlockKind& tzx_block_kind(uint8_t id);
