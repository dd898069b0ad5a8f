// The forms a catalogue entry goes out in, whether it may, and the byte streams
// of its exports: one block per record of its chain, in record order. Platform-free.
#pragma once
#include <cstdint>
#include "image/cartridge_image.h"
#include "image/catalogue.h"

// What an entry is written as: its records as stored, its payload (the bytes
// after its 9-byte FileHeader), or a TAP, whose data block carries the payload.
enum ExportForm { EXPORT_FORM_RAW, EXPORT_FORM_PAYLOAD, EXPORT_FORM_TAP };

// 512, or min(record_length, 512) for the end-of-file record.
int record_data_count(const uint8_t* sector);

struct ExportBlock {
    const uint8_t* bytes;
    int count;  // may be 0: an empty end-of-file record adds nothing
};

// What record `position` (0 = the chain's first) of `entry` contributes; a
// TAP's blocks are the payload's.
ExportBlock export_block(const CartridgeImage& image, const Catalogue& catalogue, int entry, int position,
                         ExportForm form);

// A TAP block's length field is 16 bits and counts the flag and the checksum too.
constexpr int TAP_PAYLOAD_MAX = 0xFFFF - 2;

// Whether an entry can go out in a form, or why not. Raw takes any entry;
// the payload and the TAP need a file (not a stream) that starts at record 0
// and holds more than its 9-byte FileHeader; a TAP data block counts its
// length in 16 bits, flag and checksum included.
enum ExportVerdict {
    EXPORT_ALLOWED,
    EXPORT_NO_ENTRY,              // no catalogue entry of that index (-1: none selected)
    EXPORT_STREAM,
    EXPORT_NO_FILE_HEADER,        // its chain starts after record 0, or is shorter than the header
    EXPORT_NOTHING_AFTER_HEADER,  // the file holds its FileHeader alone
    EXPORT_TOO_BIG_FOR_TAP,       // more payload than TAP_PAYLOAD_MAX
    EXPORT_DAMAGED,               // it could go out, but is damaged and `damaged_too` was false
};

// The reasons in the order above: damage comes last, as the one a caller may overrule.
ExportVerdict export_verdict(const CartridgeImage& image, const Catalogue& catalogue, int entry, ExportForm form,
                             bool damaged_too);

// The sum of every block's count.
int export_size(const CartridgeImage& image, const Catalogue& catalogue, int entry, ExportForm form);

// Where an export's bytes go, piece by piece in order: a file being written,
// standard output. `put` says why it failed itself, then returns false.
struct ExportSink {
    bool (*put)(void* context, const uint8_t* bytes, int count);
    void* context;
};

// Hands every block of `entry` that holds bytes to `sink`, in record order.
// Returns the bytes handed, or -1 as soon as the sink refused one.
int put_export_blocks(const CartridgeImage& image, const Catalogue& catalogue, int entry, ExportForm form,
                      ExportSink sink);
