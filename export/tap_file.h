// TAP bytes read into the files they hold, without allocating: each standard
// header with the data block after it, or one headerless block the caller
// names; and the cartridge entry each file becomes. Platform-free.
#pragma once
#include <cstddef>
#include <cstdint>
#include "image/add_file.h"
#include "image/cartridge_image.h"
#include "image/file_header.h"

constexpr uint8_t TAP_FLAG_HEADER = 0x00;
constexpr uint8_t TAP_FLAG_DATA = 0xFF;
constexpr int TAP_HEADER_BLOCK_DATA = 17;  // type, name, length, parameter 1, parameter 2

// No more files than a cartridge has sectors can go on one.
constexpr int TAP_FILES_MAX = CARTRIDGE_MAX_SECTORS;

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
    const uint8_t* payload;              // inside the TAP bytes read
    int header_block;                    // 1-based; 0 for the headerless block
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

enum TapVerdict {
    TAP_DONE,
    TAP_NO_BLOCKS,                // an empty file
    TAP_BLOCK_PAST_END,           // expected: bytes from the block's start it claims; found: bytes left there
    TAP_BLOCK_TOO_SHORT,          // a length below 2 leaves no room for flag and checksum; found: the length
    TAP_BAD_CHECKSUM,             // expected: the right checksum; found: the block's
    TAP_HEADER_WITHOUT_DATA,      // a header followed by no block flagged 0xFF
    TAP_LENGTH_MISMATCH,          // at the data block; expected: the header's length; found: the payload's
    TAP_BLOCK_WITHOUT_HEADER,     // with no HeaderlessAs given, or a name_only one; found: its flag
    TAP_SECOND_HEADERLESS_BLOCK,  // one headerless block per call; expected: the first one's number
    TAP_TOO_MANY_FILES,           // at the first block of file 255; expected: 254
    TAP_BLANK_NAME,               // at a header naming its file all spaces, with no name_only HeaderlessAs
                                  // left for it; expected: the header that took the name given, or 0
};

struct TapReadResult {
    TapVerdict verdict;
    int block;  // 1-based: the block at fault; with TAP_DONE the one the HeaderlessAs went to, or 0
    uint32_t expected;
    uint32_t found;
};

// Reads `count` bytes of TAP into `files`, whose payloads then point into
// `bytes`. A standard header is a block of flag 0x00 and 17 bytes; each must
// be followed by a block flagged 0xFF of the length it states. Every other
// block is headerless: refused without `headerless`, else the first becomes
// a file of that description (a program without variables: parameter 2 is
// its length; otherwise parameter 2 is 0xFFFF as SAVE *"m" leaves it) and a
// second is refused. A header whose name is all spaces, which no command can
// name again, is refused unless a name_only `headerless` names it; a second
// one is refused. On a refusal `files` holds no files.
TapReadResult read_tap_files(const uint8_t* bytes, size_t count, const HeaderlessAs* headerless, TapFiles& files);

// The FileHeader a Spectrum would have written, the inverse of the TAP
// export: type; file_length = length; program_length = parameter 2; a
// program starts at PROG (23813) with autostart_line = parameter 1 when below
// 0x4000, else NO_AUTOSTART; CODE and arrays have start_address = parameter 1
// and autostart_line 0xFFFF.
void tap_file_header(const TapFile& file, uint8_t (&header)[FILE_HEADER_SIZE]);

// The entry a TAP file becomes: a file with that FileHeader and its payload.
void new_entry_from_tap_file(const TapFile& file, NewEntry& entry);
