// A tape's blocks paired into the files a cartridge takes, without allocating:
// each standard header with the data block after it, or one headerless block
// the caller names; and the cartridge entry each file becomes. Platform-free.
#pragma once
#include <cstdint>
#include "image/add_file.h"
#include "image/cartridge_image.h"
#include "image/file_header.h"
#include "tape/tape_blocks.h"

constexpr int TAP_HEADER_BLOCK_DATA = 17;  // type, name, length, parameter 1, parameter 2

// What a FileHeader holds where the tape header has nothing to say.
constexpr uint16_t PROGRAM_START_WITH_INTERFACE_1 = 23813;  // PROG with the channel data in place
constexpr uint16_t NO_AUTOSTART = 0x8000;
constexpr uint16_t FILE_HEADER_UNUSED = 0xFFFF;             // autostart_line of CODE and arrays

struct TapFile {
    uint8_t type;                        // 0 program, 1 number array, 2 character array, 3 CODE; others kept
    uint8_t name[SPECTRUM_NAME_LENGTH];
    uint16_t length;                     // the payload's byte count
    uint16_t parameter_1;
    uint16_t parameter_2;
    const uint8_t* payload;              // inside the tape's bytes read
    int header_block;                    // 1-based, as the block's number; 0 for the headerless block
    int data_block;                      // 1-based
};

struct TapFiles {
    int count;  // 0..254
    TapFile files[TAP_FILES_MAX];
};

// What the caller says one headerless block is. Its payload is the block's
// bytes between flag and checksum, whatever the flag. With `name_only` the
// caller gives a name alone: for the one header whose name is all spaces.
struct HeaderlessAs {
    uint8_t name[SPECTRUM_NAME_LENGTH];
    uint8_t type;             // FILE_TYPE_PROGRAM; anything else is taken as it is, with start_address
    uint16_t start_address;   // parameter 1 when not a program
    uint16_t autostart_line;  // a program's LINE, or NO_AUTOSTART
    bool name_only;           // the name of a blank header; type and the rest unused, no block described
};

// Pairs `blocks` into `files`, whose payloads then point where the blocks'
// do. A standard header is a block of flag 0x00 and 17 bytes; each must be
// followed by a block flagged 0xFF of the length it states. Every other block
// is headerless: refused without `headerless`, else the first becomes a file
// of that description (a program without variables: parameter 2 is its
// length; otherwise parameter 2 is 0xFFFF as SAVE *"m" leaves it) and a
// second is refused, as is one of more bytes than a file can have (65,535,
// which a TZX block can pass). A header whose name is all spaces, which no
// command can name again, is refused unless a name_only `headerless` names
// it; a second one is refused. Each block's checksum is checked as the
// pairing takes it. `end` says how the list ended: TAP_DONE when it holds
// every block of the tape, else the refusal that stopped the reading at the
// block after the last listed, given when the pairing needs that block. On a
// refusal `files` holds no files.
TapReadResult pair_tape_files(const TapeBlocks& blocks, const TapReadResult& end, const HeaderlessAs* headerless,
                              TapFiles& files);

// The FileHeader a Spectrum would have written, the inverse of the TAP
// export: type; file_length = length; program_length = parameter 2; a
// program starts at PROG (23813) with autostart_line = parameter 1 when below
// 0x4000, else NO_AUTOSTART; CODE and arrays have start_address = parameter 1
// and autostart_line 0xFFFF.
void tap_file_header(const TapFile& file, uint8_t (&header)[FILE_HEADER_SIZE]);

// The entry a file of a tape becomes: a file with that FileHeader and its payload.
void new_entry_from_tap_file(const TapFile& file, NewEntry& entry);
