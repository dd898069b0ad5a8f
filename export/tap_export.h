// The TAP image of a catalogue file: a 24-byte prefix (header block and the
// data block's length and flag), the payload blocks, one checksum byte. Platform-free.
#pragma once
#include <cstdint>
#include "export/file_export.h"
#include "image/cartridge_image.h"
#include "image/catalogue.h"

constexpr int TAP_PREFIX_SIZE = 24;

// Offsets within the TapPrefix.
constexpr int TAP_HEADER_BLOCK_LENGTH = 0;
constexpr int TAP_HEADER_FLAG = 2;
constexpr int TAP_TYPE = 3;
constexpr int TAP_NAME = 4;
constexpr int TAP_LENGTH = 14;
constexpr int TAP_PARAMETER_1 = 16;
constexpr int TAP_PARAMETER_2 = 18;
constexpr int TAP_HEADER_CHECKSUM = 20;
constexpr int TAP_DATA_BLOCK_LENGTH = 21;
constexpr int TAP_DATA_FLAG = 23;

struct TapPrefix {
    uint8_t bytes[TAP_PREFIX_SIZE];
};

// The constant bytes: header block length 19, header flag 0x00, data flag 0xFF.
void init_tap_prefix(TapPrefix& prefix);
// The variable bytes for `entry`, from its name, FileHeader and size.
void fill_tap_prefix(TapPrefix& prefix, const CartridgeImage& image, const Catalogue& catalogue, int entry);
// 0xFF exclusive-or every payload byte: the data block's checksum.
uint8_t tap_data_checksum(const CartridgeImage& image, const Catalogue& catalogue, int entry);

// The whole TAP image of `entry` handed to `sink`: the prefix, the payload
// blocks that hold bytes, the checksum, the chain read once. Returns the bytes
// handed, or -1 as soon as the sink refused one.
int put_tap_image(const CartridgeImage& image, const Catalogue& catalogue, int entry, ExportSink sink);
