// What reading a TZX tells beside its blocks of bytes: each block passed over
// that held something (a recording, another computer's data, a snapshot, an
// unknown ID) and each block of bytes with an unusual flag or a checksum that
// does not hold; the archive info's title and author; and their words.
// Platform-free.
#pragma once
#include <cstdint>

enum TzxNoteKind {
    // a block of content TZX_CONTENT_SOUND, TZX_CONTENT_OTHER_MACHINE, TZX_CONTENT_SNAPSHOT or TZX_CONTENT_UNKNOWN
    TZX_NOTE_PASSED_OVER,
    TZX_NOTE_FLAG,         // a block of bytes flagged neither 0x00 nor 0xFF: taken as one without a header
    TZX_NOTE_CHECKSUM,     // a block of bytes whose checksum does not hold: the pairing refuses it
};

struct TzxNote {
    TzxNoteKind kind;
    int block;        // 1-based, among all the tape's blocks
    uint32_t offset;  // of the block's ID in the file
    uint8_t id;
    uint8_t flag;      // TZX_NOTE_FLAG
    uint8_t checksum;  // TZX_NOTE_CHECKSUM: the block's
    uint8_t expected;  // TZX_NOTE_CHECKSUM: the one it should have
};

constexpr int TZX_NOTES_MAX = 64;

struct TzxReport {
    uint8_t major, minor;  // the version, from the header
    int block_count;       // every block read, those passed over too
    int note_count;        // 0..TZX_NOTES_MAX
    int notes_left_out;    // made beyond those, in tapes of more
    TzxNote notes[TZX_NOTES_MAX];
    const uint8_t* title;  // the first archive info's "Full title", inside the bytes read; null when none
    int title_length;
    const uint8_t* author;  // its "Author(s)"
    int author_length;
    int first_block_left_out;  // the number of the first block of bytes the list had no room for, or 0
};

constexpr int TZX_NOTE_TEXT_BUFFER = 160;
// An archive info's texts are 255 bytes at most, 3 bytes each in UTF-8.
constexpr int TZX_ARCHIVE_TEXT_BUFFER = 2 * 3 * 255 + 16;

// "block 7: a direct recording (0x15), which holds sound, not bytes"
const char* tzx_note_text(const TzxNote& note, char (&text)[TZX_NOTE_TEXT_BUFFER]);
// "\"Title\" by Author", "\"Title\"" or "by Author", in UTF-8; empty when the tape has neither.
const char* tzx_archive_text(const TzxReport& report, char (&text)[TZX_ARCHIVE_TEXT_BUFFER]);
