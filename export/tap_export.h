// The TAP image of a catalogue file: a 24-byte prefix (header block and the
// data block's length and flag), the payload blocks, one checksum byte; a
// damaged file's header cut to the bytes written. Platform-free.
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

// Where the TAP header of a damaged file departs from its FileHeader. Tools
// that read a TAP (listbasic, a Spectrum's LOAD) take the header's length as
// the data block's and a program's parameter 2 as where its variables start,
// so a header promising other bytes than the block holds makes the file
// unreadable to them. A damaged file's TAP header therefore gives the length
// written, and a program's variables offset when it lies beyond that.
struct TapCut {
    bool cut;              // the header differs from the FileHeader; false for every sound file
    int header_length;     // file_length of the FileHeader
    int written;           // the payload's bytes, as the data block holds them
    bool variables_moved;  // a program's program_length lay beyond `written` and became it
    int header_variables;  // program_length of the FileHeader
};

// How the TAP header of `entry` departs from its FileHeader: only a damaged
// file's does. Its length becomes the bytes written; a program's
// program_length (the variables offset) too when it lies beyond them; the
// name, type, start address and autostart line stay.
TapCut tap_cut(const CartridgeImage& image, const Catalogue& catalogue, int entry);

constexpr int TAP_CUT_TEXT_BUFFER = 80;  // the longest: every number of five digits
// The words both front ends give a cut: "header says 763 bytes; 503 written",
// then "; variables offset 700 now 503" when a program's moved.
const char* tap_cut_text(const TapCut& cut, char (&text)[TAP_CUT_TEXT_BUFFER]);

// The constant bytes: header block length 19, header flag 0x00, data flag 0xFF.
void init_tap_prefix(TapPrefix& prefix);
// The variable bytes for `entry`, from its name, FileHeader and size, with
// tap_cut applied; returns that cut.
TapCut fill_tap_prefix(TapPrefix& prefix, const CartridgeImage& image, const Catalogue& catalogue, int entry);
// 0xFF exclusive-or every payload byte: the data block's checksum.
uint8_t tap_data_checksum(const CartridgeImage& image, const Catalogue& catalogue, int entry);

struct TapImageResult {
    int bytes;   // handed to the sink, or -1 as soon as it refused some
    TapCut cut;  // what the header says in place of the FileHeader's values
};

// The whole TAP image of `entry` handed to `sink`: the prefix, the payload
// blocks that hold bytes, the checksum, the chain read once.
TapImageResult put_tap_image(const CartridgeImage& image, const Catalogue& catalogue, int entry, ExportSink sink);
