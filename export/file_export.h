// The byte streams of a catalogue file's raw and payload exports: one block
// per record of its chain, in record order. Platform-free.
#pragma once
#include <cstdint>
#include "image/cartridge_image.h"
#include "image/catalogue.h"

enum ExportMode { EXPORT_RAW = 0, EXPORT_PAYLOAD = 1 };

// 512, or min(record_length, 512) for the end-of-file record.
int record_data_count(const uint8_t* sector);

struct ExportBlock {
    const uint8_t* bytes;
    int count;  // may be 0: an empty end-of-file record adds nothing
};

// What record `position` (0 = the chain's first) of `file` contributes.
ExportBlock export_block(const CartridgeImage& image, const Catalogue& catalogue, int file, int position,
                         ExportMode mode);

// The payload and TAP exports need a file (not a stream) that starts at
// record 0 and holds more than its 9-byte FileHeader. `file` may be -1.
bool payload_exportable(const CartridgeImage& image, const Catalogue& catalogue, int file);

// The sum of every block's count.
int export_size(const CartridgeImage& image, const Catalogue& catalogue, int file, ExportMode mode);
