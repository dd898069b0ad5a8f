// What a file on a cartridge is, for people: a program's listing, an array's
// values, code as a hex dump, a screen as a picture, a stream's text. Both
// front ends show this. Platform-free.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "image/cartridge_image.h"
#include "image/catalogue.h"
#include "view/entry_bytes.h"
#include "view/hex_dump.h"
#include "view/program_view.h"
#include "view/screen_pixels.h"
#include "view/spectrum_text.h"

enum FileViewKind {
    FILE_VIEW_PROGRAM,
    FILE_VIEW_NUMBER_ARRAY,
    FILE_VIEW_CHARACTER_ARRAY,
    FILE_VIEW_CODE,
    FILE_VIEW_SCREEN,  // a Bytes file of 6,912 (or 6,144) bytes
    FILE_VIEW_STREAM,
};

struct FileView {
    FileViewKind kind;
    // The view as lines of Spectrum text; for a screen, a line or two about it.
    std::vector<SpectrumText> lines;
    // FILE_VIEW_SCREEN only: SCREEN_WIDTH * SCREEN_HEIGHT pixels, row by row, palette indices.
    std::vector<uint8_t> pixels;
    // Empty, or where the view stops short and why (a missing record, a line
    // running past the end), as one sentence.
    std::string stop;
    // What the view is made from, as far as the records go: a file's bytes
    // after its FileHeader (all of them when it has none), a stream's data.
    std::vector<uint8_t> bytes;
    // The address of bytes[0] in a hex dump: the FileHeader's start address
    // for a program or code, else 0.
    uint32_t address;
    // DUMP_ADDRESSES from a start address, DUMP_OFFSETS from 0 for the rest.
    DumpColumn dump_column;
    // FILE_VIEW_PROGRAM only: the lines, variables and autostart line the text lines show.
    ProgramView program;
    // FILE_VIEW_NUMBER_ARRAY and FILE_VIEW_CHARACTER_ARRAY only: the dimensions and values.
    ArrayView array;
};

// The view of catalogue entry `entry` that fits its kind and file type; with
// `hex`, a hex dump of any entry. Reads as far as the entry's records go.
FileView view_file(const CartridgeImage& image, const Catalogue& catalogue, int entry, bool hex);
// The same from the entry's bytes read before (read_entry_bytes), and whether it is a file or a stream.
FileView view_entry_bytes(const EntryBytes& entry_bytes, bool is_file, bool hex);
// The kind of view that view_file gives without `hex`, found without making it.
FileViewKind file_view_kind(const EntryBytes& entry_bytes, bool is_file);
