// Adding files and streams to a cartridge: their records planned on free
// sectors, every refusal checked, then written in one step. Platform-free.
#pragma once
#include <cstdint>
#include "image/cartridge_image.h"
#include "image/catalogue.h"

// Where the records go (quoted by the README):
//
//   The records of one call, entry after entry and each entry's record 0
//   first, go to the free sectors in order of position, starting at the
//   first free sector from position 0. After each record the next free sector
//   is passed over and left free, as long as the free sectors further on
//   still hold every record left to place; when they no longer would, the
//   records go on the next free sectors one after another. So a cartridge
//   with room gets every other sector, as an Interface 1 writes while the
//   loop turns, and a nearly full one is filled to its last free sector.
//
//   Free means SECTOR_FREE in the catalogue: never a bad sector, never the
//   sector an Interface 1 FORMAT leaves marked (it is no free record). When
//   replacing, the sectors of the replaced entries count as free too, except
//   those whose header is invalid (a record written there would be bad).
//
//   A record holds 512 bytes of the entry's contents (a file's 9-byte
//   FileHeader, then its payload; a stream's payload alone), the rest of its
//   data 0. record_length is 512 but for the last record, which has the
//   end-of-file bit and the count it holds (512 when the contents fill it);
//   an empty stream is one end-of-file record of length 0. A file's records
//   have record_flag bit 2 set, a stream's clear, as PRINT # writes them.

// One thing to add.
struct NewEntry {
    uint8_t name[SPECTRUM_NAME_LENGTH];
    bool is_file;                           // a file with a FileHeader, else a stream
    uint8_t file_header[FILE_HEADER_SIZE];  // written before the payload of a file
    const uint8_t* payload;                 // may be null when payload_count is 0
    int payload_count;                      // 0 or more
};

// A stream of `count` bytes of `data` under the 10-byte `name`.
void new_stream_entry(const uint8_t* name, const uint8_t* data, int count, NewEntry& entry);

// Records the entry takes: its contents in 512-byte records, one at least.
int records_needed(const NewEntry& entry);

enum AddVerdict {
    ADD_DONE,
    ADD_NO_VALID_HEADER,   // nothing formatted to write on
    ADD_WRITE_PROTECTED,   // as a real drive refuses; forcing overrides
    ADD_NAME_TWICE,        // two entries of the call have one name
    ADD_NAME_TAKEN,        // an entry of the cartridge has the name; replacing overrides
    ADD_TOO_LARGE,         // more records than the cartridge has sectors
    ADD_NOT_ENOUGH_FREE,
};

struct AddOptions {
    bool replace;  // delete the entries that have a name being added, as part of the change
    bool force;    // write on a write-protected cartridge
};

struct AddResult {
    AddVerdict verdict;
    int item;       // NAME_TWICE, NAME_TAKEN, TOO_LARGE: the entry of the call at fault (0-based)
    int other;      // NAME_TWICE: the earlier entry of the call; NAME_TAKEN: the catalogue entry
    int needed;     // TOO_LARGE: records of `item`; NOT_ENOUGH_FREE, DONE: records of the call
    int available;  // TOO_LARGE: the cartridge's sectors; NOT_ENOUGH_FREE, DONE: free sectors before
    int replaced;   // DONE: catalogue entries deleted to replace them
};

// Adds `count` entries to `image`, whose catalogue `catalogue` is (it is
// stale afterwards). Refusals are checked in the order of AddVerdict; a
// refused call changes no byte. The names in `entries` are compared as 10
// bytes with the name of every catalogue entry, files and streams, damaged
// ones included.
AddResult add_entries(CartridgeImage& image, const Catalogue& catalogue, const NewEntry* entries, int count,
                      AddOptions options);
