// read_tape_files on TZX tapes built here from the TZX 1.20 description: every
// block kind passed over by its length or read as a block of bytes, the report
// of what was passed over, each malformed tape with the block and offset at
// fault, and the same files as a TAP of the same blocks.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include "tape/tap_reader.h"
#include "tape/tape_reader.h"
#include "tests/support/tzx_builder.h"

namespace {

TapFiles files;
TapeReading reading;
const TzxReport& report = reading.report;

std::string name_of(const TapFile& f) { return std::string(reinterpret_cast<const char*>(f.name), 10); }

std::string hex(uint8_t byte)
{
    char text[3];
    std::snprintf(text, sizeof text, "%02X", unsigned(byte));
    return text;
}

TapeReadResult read(const Bytes& tape, const HeaderlessAs* headerless = nullptr)
{
    std::memset(&files, 0xEE, sizeof files);
    return read_tape_files(tape.data(), tape.size(), headerless, reading, files);
}

const Bytes CODE = pattern_bytes(40, 3);
// A header and its data, as the two blocks of bytes of a TZX.
const Bytes HEADER = tape_block_bytes(0x00, {3, 'c', 'o', 'd', 'e', ' ', ' ', ' ', ' ', ' ', ' ', 40, 0, 0x40, 0x9C,
                                             0x00, 0x80});
const Bytes DATA = tape_block_bytes(0xFF, CODE);

// The one file "code": 40 bytes at 40000, from these two blocks.
void expect_code_file(int header_block, int data_block)
{
    ASSERT_EQ(files.count, 1);
    const TapFile& f = files.files[0];
    EXPECT_EQ(name_of(f), "code      ");
    EXPECT_EQ(f.type, 3);
    EXPECT_EQ(f.parameter_1, 40000);
    EXPECT_EQ(f.header_block, header_block);
    EXPECT_EQ(f.data_block, data_block);
    EXPECT_EQ(Bytes(f.payload, f.payload + f.length), CODE);
}

struct KindCase {
    const char* what;
    Bytes block;
    bool noted;  // named in the report as passed over
};

// Each kind of block between a header and its data: the reader passes over
// exactly its length, or the data block would not be found where it is.
TEST(TzxReader, EveryKindOfBlockIsPassedOverByItsLength)
{
    const KindCase cases[] = {
        {"0x12 pure tone", tzx_block(0x12, joined({le(2168, 2), le(3223, 2)})), false},
        {"0x13 pulse sequence", tzx_block(0x13, joined({{2}, le(667, 2), le(735, 2)})), false},
        {"0x15 direct recording", tzx_direct_recording(5), true},
        {"0x16 C64 ROM type data", tzx_block(0x16, joined({le(5, 4), pattern_bytes(5, 1)})), true},
        {"0x17 C64 turbo tape data", tzx_block(0x17, joined({le(6, 4), pattern_bytes(6, 1)})), true},
        {"0x18 CSW recording",
         tzx_block(0x18, joined({le(14, 4), le(0, 2), le(44100, 3), {1}, le(4, 4), {10, 20, 30, 40}})), true},
        {"0x19 generalized data", tzx_block(0x19, joined({le(20, 4), pattern_bytes(20, 2)})), true},
        {"0x20 pause", tzx_block(0x20, le(1000, 2)), false},
        {"0x21 group start", tzx_block(0x21, {4, 'g', 'a', 'm', 'e'}), false},
        {"0x22 group end", tzx_block(0x22, {}), false},
        {"0x23 jump to block", tzx_block(0x23, le(2, 2)), false},
        {"0x24 loop start", tzx_block(0x24, le(3, 2)), false},
        {"0x25 loop end", tzx_block(0x25, {}), false},
        {"0x26 call sequence", tzx_block(0x26, joined({le(2, 2), le(1, 2), le(0xFFFF, 2)})), false},
        {"0x27 return from sequence", tzx_block(0x27, {}), false},
        // Length of what follows, one selection: its relative offset, its text.
        {"0x28 select block", tzx_block(0x28, joined({le(6, 2), {1}, le(1, 2), {2, 'g', 'o'}})), false},
        {"0x2A stop the tape if in 48K mode", tzx_block(0x2A, le(0, 4)), false},
        {"0x2B set signal level", tzx_block(0x2B, joined({le(1, 4), {1}})), false},
        {"0x30 text description", tzx_block(0x30, {4, 't', 'e', 'x', 't'}), false},
        {"0x31 message block", tzx_block(0x31, {5, 3, 'm', 's', 'g'}), false},
        {"0x32 archive info", tzx_archive_info({{0x00, "Title"}, {0x02, "Author"}}), false},
        {"0x33 hardware type", tzx_block(0x33, {2, 0, 0, 1, 0, 3, 0}), false},
        {"0x34 emulation info", tzx_block(0x34, pattern_bytes(8, 3)), false},
        // The 4-byte length follows the 10 characters of the identification.
        {"0x35 custom info", tzx_block(0x35, joined({Bytes(10, 'P'), le(3, 4), {1, 2, 3}})), false},
        {"0x40 snapshot", tzx_block(0x40, joined({{0}, le(3, 3), {1, 2, 3}})), true},
        {"0x5A glue", tzx_block(0x5A, {'X', 'T', 'a', 'p', 'e', '!', 0x1A, 1, 20}), false},
        // From 1.10 on a block of an ID the description does not have gives a 4-byte length.
        {"0x4B unknown", tzx_block(0x4B, joined({le(3, 4), {0x10, 0x10, 0x10}})), true},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes tape = tzx_file({tzx_standard_data(HEADER), c.block, tzx_standard_data(DATA)});
        TapeReadResult r = read(tape);
        EXPECT_EQ(r.format, TAPE_TZX);
        ASSERT_EQ(r.tzx.verdict, TZX_DONE);
        ASSERT_EQ(r.files.verdict, TAP_DONE);
        expect_code_file(1, 3);
        EXPECT_EQ(report.block_count, 3);
        ASSERT_EQ(report.note_count, c.noted ? 1 : 0);
        if (c.noted) {
            EXPECT_EQ(report.notes[0].kind, TZX_NOTE_PASSED_OVER);
            EXPECT_EQ(report.notes[0].block, 2);
            EXPECT_EQ(report.notes[0].offset, 10u + 24u);  // after the header and a standard block of 19 bytes
            EXPECT_EQ(report.notes[0].id, c.block[0]);
        }
    }
}

TEST(TzxReader, TurboAndPureDataBlocksAreBlocksOfBytesAsStandardOnesAre)
{
    struct Case {
        const char* what;
        Bytes header, data;
    } cases[] = {
        {"standard, standard", tzx_standard_data(HEADER), tzx_standard_data(DATA)},
        {"turbo, pure data", tzx_turbo_data(HEADER), tzx_pure_data(DATA)},
        {"pure data, turbo", tzx_pure_data(HEADER), tzx_turbo_data(DATA)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes tape = tzx_file({c.header, tzx_block(0x20, le(500, 2)), c.data});
        TapeReadResult r = read(tape);
        ASSERT_TRUE(tape_read_done(r));
        expect_code_file(1, 3);
        ASSERT_EQ(reading.blocks.count, 2);
        const TapeBlock& data = reading.blocks.blocks[1];
        EXPECT_EQ(data.id, c.data[0]);
        EXPECT_EQ(data.number, 3);
        EXPECT_EQ(data.offset, 10u + c.header.size() + 3u);
        EXPECT_EQ(data.flag, 0xFF);
        EXPECT_EQ(data.checksum, DATA.back());
        EXPECT_EQ(report.note_count, 0);
    }
}

TEST(TzxReader, TheArchiveInfoGivesTitleAndAuthor)
{
    const Bytes tape = tzx_file({tzx_archive_info({{0x01, "House"}, {0x00, "Game \x80"}, {0x02, "Author"}}),
                                 tzx_standard_data(HEADER), tzx_standard_data(DATA)});
    ASSERT_TRUE(tape_read_done(read(tape)));
    char text[TZX_ARCHIVE_TEXT_BUFFER];
    EXPECT_STREQ(tzx_archive_text(report, text), "\"Game \u20AC\" by Author");  // Windows-1252's euro sign
    const Bytes author_only = tzx_file({tzx_archive_info({{0x02, "Author"}}), tzx_standard_data(HEADER),
                                        tzx_standard_data(DATA)});
    ASSERT_TRUE(tape_read_done(read(author_only)));
    EXPECT_STREQ(tzx_archive_text(report, text), "by Author");
    // A text that would run past its block is not read; the files are.
    Bytes cut = tzx_archive_info({{0x00, "Title"}});
    cut[5] = 40;  // the title's length
    const Bytes cut_tape = tzx_file({cut, tzx_standard_data(HEADER), tzx_standard_data(DATA)});
    ASSERT_TRUE(tape_read_done(read(cut_tape)));
    EXPECT_STREQ(tzx_archive_text(report, text), "");
}

// A block of bytes whose flag or checksum a Spectrum's LOAD would not take goes
// to the pairing as a TAP's would, and the report says so.
TEST(TzxReader, UnusualFlagsAndChecksumsAreNotedAndPairedAsInATap)
{
    const HeaderlessAs as = {{'l', 'o', 'o', 's', 'e', ' ', ' ', ' ', ' ', ' '}, 3, 32768, 0, false};
    const Bytes odd_flag = tzx_turbo_data(tape_block_bytes(0xB2, CODE));
    TapeReadResult r = read(tzx_file({tzx_standard_data(HEADER), tzx_standard_data(DATA), odd_flag}), &as);
    ASSERT_TRUE(tape_read_done(r));
    EXPECT_EQ(r.files.block, 3);
    ASSERT_EQ(files.count, 2);
    EXPECT_EQ(name_of(files.files[1]), "loose     ");
    ASSERT_EQ(report.note_count, 1);
    char text[TZX_NOTE_TEXT_BUFFER];
    EXPECT_STREQ(tzx_note_text(report.notes[0], text),
                 "block 3: a turbo speed data block (0x11) with flag 0xB2, so taken as a block without a header");
    EXPECT_EQ(read(tzx_file({odd_flag})).files.verdict, TAP_BLOCK_WITHOUT_HEADER);

    Bytes bad = DATA;
    bad.back() ^= 0x21;
    r = read(tzx_file({tzx_standard_data(HEADER), tzx_turbo_data(bad)}));
    EXPECT_EQ(r.tzx.verdict, TZX_DONE);
    EXPECT_EQ(r.files.verdict, TAP_BAD_CHECKSUM);
    EXPECT_EQ(r.files.block, 2);
    EXPECT_EQ(r.files.expected, DATA.back());
    EXPECT_EQ(r.files.found, bad.back());
    EXPECT_EQ(files.count, 0);
    ASSERT_EQ(report.note_count, 1);
    EXPECT_STREQ(tzx_note_text(report.notes[0], text),
                 ("block 2: a turbo speed data block (0x11) with checksum 0x" + hex(bad.back()) + " where 0x" +
                  hex(DATA.back()) + " is right").c_str());
}

struct MalformedCase {
    const char* what;
    Bytes tape;
    TzxVerdict verdict;
    int block;
    uint32_t offset;
    uint64_t expected, found;
};

TEST(TzxReader, MalformedTapesNameTheBlockAndItsOffset)
{
    const Bytes good = tzx_file({tzx_standard_data(HEADER), tzx_standard_data(DATA)});  // blocks at 10 and 34, 81 bytes
    const Bytes recording = tzx_direct_recording(100);
    const MalformedCase cases[] = {
        {"signature alone", Bytes(good.begin(), good.begin() + 7), TZX_HEADER_CUT_SHORT, 0, 0, 10, 7},
        {"no minor version", Bytes(good.begin(), good.begin() + 9), TZX_HEADER_CUT_SHORT, 0, 0, 10, 9},
        {"no 0x1A", joined({{'Z', 'X', 'T', 'a', 'p', 'e', '!', 0x1B, 1, 20}}), TZX_NOT_TZX, 0, 0, 0x1A, 0x1B},
        {"version 2.0", tzx_file({tzx_standard_data(HEADER)}, 2, 0), TZX_UNKNOWN_VERSION, 0, 0, 0, 0},
        {"cut inside the data block", Bytes(good.begin(), good.end() - 1), TZX_BLOCK_PAST_END, 2, 34, 46, 45},
        {"cut inside a length", Bytes(good.begin(), good.begin() + 36), TZX_BLOCK_PAST_END, 2, 34, 4, 1},
        {"an ID alone at the end", joined({good, {0x11}}), TZX_BLOCK_PAST_END, 3, 81, 0x12, 0},
        {"a length past the end", joined({good, tzx_block(0x19, joined({le(0xFFFFFFFF, 4), {1, 2}}))}),
         TZX_BLOCK_PAST_END, 3, 81, 0x100000003ull, 6},
        {"custom info cut before its length", joined({good, tzx_block(0x35, Bytes(12, 'x'))}), TZX_BLOCK_PAST_END,
         3, 81, 14, 12},
        {"a zero-length data block", joined({good, tzx_standard_data({})}), TZX_DATA_BLOCK_TOO_SHORT, 3, 81, 2, 0},
        {"a turbo block of a flag alone", joined({good, tzx_turbo_data({0xFF})}), TZX_DATA_BLOCK_TOO_SHORT, 3, 81,
         2, 1},
        {"an unknown ID before 1.10", tzx_file({tzx_standard_data(HEADER), tzx_block(0x4B, le(0, 4))}, 1, 2),
         TZX_UNKNOWN_BLOCK, 2, 34, 0, 0},
        {"a recording only", tzx_file({recording, tzx_block(0x20, le(0, 2)), recording}), TZX_NO_DATA_BLOCKS, 0, 0,
         0, 3},
        {"the header only", tzx_file({}), TZX_NO_DATA_BLOCKS, 0, 0, 0, 0},
    };
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.what);
        TapeReadResult r = read(c.tape);
        EXPECT_EQ(r.format, TAPE_TZX);
        EXPECT_EQ(r.tzx.verdict, c.verdict);
        EXPECT_EQ(r.tzx.block, c.block);
        EXPECT_EQ(r.tzx.offset, c.offset);
        EXPECT_EQ(r.tzx.expected, c.expected);
        EXPECT_EQ(r.tzx.found, c.found);
        EXPECT_FALSE(tape_read_done(r));
        EXPECT_EQ(files.count, 0);
    }
    // Where the recording-only tape's sound was, the report says.
    read(tzx_file({recording}));
    char text[TZX_NOTE_TEXT_BUFFER];
    ASSERT_EQ(report.note_count, 1);
    EXPECT_STREQ(tzx_note_text(report.notes[0], text), "block 1: a direct recording (0x15), which holds sound, not bytes");
    // A later 1.xx is read as 1.20 is; an unknown ID of 1.10 on is passed over.
    const Bytes later_tape = tzx_file({tzx_block(0x4B, le(0, 4)), tzx_standard_data(HEADER), tzx_standard_data(DATA)},
                                      1, 21);  // the files point into it
    ASSERT_TRUE(tape_read_done(read(later_tape)));
    expect_code_file(2, 3);
}

// What a TAP's blocks give, so give the same blocks in a TZX: files, and refusals.
TEST(TzxReader, TapBlocksAsStandardSpeedBlocksGiveWhatTheTapGives)
{
    const HeaderlessAs as = {{'x', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '}, 0, 0, 10, false};
    Bytes many;
    for (int i = 0; i < 255; ++i)
        many = joined({many, tap_standard_file(3, ("f" + std::to_string(i)).c_str(), 0, 0, {uint8_t(i)})});
    const Bytes taps[] = {
        joined({tap_standard_file(0, "prog", 10, 3, {1, 2, 3}), tap_block(0xFF, pattern_bytes(300, 4)),
                tap_standard_file(3, "code", 30000, 0, CODE)}),
        joined({tap_standard_file(3, "", 1, 2, {5})}),
        joined({tap_header_block(3, "lone", 5, 0, 0), tap_block(0x42, {1})}),
        many,
    };
    auto tap_files = std::make_unique<TapFiles>();
    for (const Bytes& tap : taps) {
        for (const HeaderlessAs* headerless : {static_cast<const HeaderlessAs*>(nullptr), &as}) {
            const TapReadResult from_tap = read_tap_files(tap.data(), tap.size(), headerless, *tap_files);
            const Bytes tzx = tzx_from_tap(tap);  // the files point into it
            const TapeReadResult from_tzx = read(tzx, headerless);
            EXPECT_EQ(from_tzx.tzx.verdict, TZX_DONE);
            EXPECT_EQ(from_tzx.files.verdict, from_tap.verdict);
            EXPECT_EQ(from_tzx.files.block, from_tap.block);
            EXPECT_EQ(from_tzx.files.expected, from_tap.expected);
            EXPECT_EQ(from_tzx.files.found, from_tap.found);
            ASSERT_EQ(files.count, tap_files->count);
            for (int i = 0; i < files.count; ++i) {
                const TapFile& a = files.files[i];
                const TapFile& b = tap_files->files[i];
                EXPECT_EQ(name_of(a), name_of(b));
                EXPECT_EQ(a.data_block, b.data_block);
                EXPECT_EQ(Bytes(a.payload, a.payload + a.length), Bytes(b.payload, b.payload + b.length));
            }
        }
    }
}

// A tape's blocks of bytes and those passed over both count: 218 blocks give 109 files.
TEST(TzxReader, ATapeOf218BlocksGivesItsFiles)
{
    Bytes blocks;
    for (int i = 0; i < 109; ++i) {
        const std::string name = "f" + std::to_string(i);
        const Bytes tap = tap_standard_file(3, name.c_str(), 30000, 0, pattern_bytes(600, i));
        blocks = joined({blocks, tzx_blocks_from_tap(tap)});
    }
    ASSERT_TRUE(tape_read_done(read(tzx_file(blocks))));
    EXPECT_EQ(report.block_count, 218);
    ASSERT_EQ(files.count, 109);
    EXPECT_EQ(name_of(files.files[108]), "f108      ");
    EXPECT_EQ(files.files[108].data_block, 218);
}

}  // namespace
