// read_tap_files on TAPs built here from first principles: the files each
// holds, every refusal with the block it names, and headerless blocks
// described by the caller.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "tape/tap_reader.h"
#include "tests/support/tap_builder.h"

namespace {

TapFiles files;

std::string name_of(const TapFile& f) { return std::string(reinterpret_cast<const char*>(f.name), 10); }

TapReadResult read(const Bytes& tap, const HeaderlessAs* headerless = nullptr)
{
    std::memset(&files, 0xEE, sizeof files);
    return read_tap_files(tap.data(), tap.size(), headerless, files);
}

TEST(TapReader, EachHeaderWithItsDataBlockIsOneFile)
{
    const Bytes program = {0, 10, 5, 0, 0xEA, 'h', 'i', '!', 0x0D};
    const Bytes code = pattern_bytes(700, 1);
    const Bytes numbers = {1, 2, 0, 0, 0, 7, 0, 0, 0, 0, 9, 0, 0};
    const Bytes tap = joined({tap_standard_file(0, "prog", 10, 9, program),
                              tap_standard_file(3, "code", 32768, 32768, code),
                              tap_standard_file(1, "nums", 0x9300, 0xFFFF, numbers)});
    TapReadResult result = read(tap);
    ASSERT_EQ(result.verdict, TAP_DONE);
    EXPECT_EQ(result.block, 0) << "no HeaderlessAs: none described";
    ASSERT_EQ(files.count, 3);

    struct Expected {
        uint8_t type;
        const char* name;
        uint16_t length, parameter_1, parameter_2;
        int header_block, data_block;
        const Bytes* payload;
    } expected[] = {
        {0, "prog      ", 9, 10, 9, 1, 2, &program},
        {3, "code      ", 700, 32768, 32768, 3, 4, &code},
        {1, "nums      ", 13, 0x9300, 0xFFFF, 5, 6, &numbers},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TapFile& f = files.files[i];
        const Expected& e = expected[i];
        EXPECT_EQ(f.type, e.type);
        EXPECT_EQ(name_of(f), e.name);
        EXPECT_EQ(f.length, e.length);
        EXPECT_EQ(f.parameter_1, e.parameter_1);
        EXPECT_EQ(f.parameter_2, e.parameter_2);
        EXPECT_EQ(f.header_block, e.header_block);
        EXPECT_EQ(f.data_block, e.data_block);
        ASSERT_GE(f.payload, tap.data());
        ASSERT_LE(f.payload + f.length, tap.data() + tap.size());
        EXPECT_EQ(Bytes(f.payload, f.payload + f.length), *e.payload);
    }
}

struct RefusedCase {
    const char* what;
    Bytes tap;
    bool headerless_given;
    TapVerdict verdict;
    int block;
    uint32_t expected;
    uint32_t found;
};

Bytes with_byte_changed(Bytes b, size_t at, uint8_t x)
{
    b[at] ^= x;
    return b;
}

Bytes many_files(int count)
{
    Bytes tap;
    for (int i = 0; i < count; ++i) {
        std::string name = "f" + std::to_string(i);
        tap = joined({tap, tap_standard_file(3, name.c_str(), 30000, 32768, {uint8_t(i)})});
    }
    return tap;
}

// With `as` when the case gives a HeaderlessAs.
void expect_refused(const RefusedCase& c, const HeaderlessAs& as)
{
    SCOPED_TRACE(c.what);
    TapReadResult result = read(c.tap, c.headerless_given ? &as : nullptr);
    EXPECT_EQ(result.verdict, c.verdict);
    EXPECT_EQ(result.block, c.block);
    EXPECT_EQ(result.expected, c.expected);
    EXPECT_EQ(result.found, c.found);
    EXPECT_EQ(files.count, 0);
}

TEST(TapReader, RefusalsNameTheBlockAndWhy)
{
    const Bytes code = tap_standard_file(3, "code", 30000, 32768, pattern_bytes(20, 2));  // blocks of 21 and 24 bytes
    const Bytes header_100 = tap_header_block(3, "short", 100, 30000, 32768);
    const RefusedCase cases[] = {
        {"empty file", {}, false, TAP_NO_BLOCKS, 0, 0, 0},
        {"one byte of a length", {5}, false, TAP_BLOCK_PAST_END, 1, 2, 1},
        {"length beyond the end", {30, 0, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 9}, false, TAP_BLOCK_PAST_END, 1, 32, 12},
        {"third block cut short", joined({code, {40, 0, 0xFF, 1}}), false, TAP_BLOCK_PAST_END, 3, 42, 4},
        {"block of length 1", {1, 0, 0xFF}, false, TAP_BLOCK_TOO_SHORT, 1, 2, 1},
        {"block of length 0", {0, 0}, false, TAP_BLOCK_TOO_SHORT, 1, 2, 0},
        {"header checksum off", with_byte_changed(code, 20, 0x01), false, TAP_BAD_CHECKSUM, 1, code[20],
         uint32_t(code[20] ^ 0x01)},
        {"data byte changed", with_byte_changed(code, 30, 0x80), false, TAP_BAD_CHECKSUM, 2,
         uint32_t(code[code.size() - 1] ^ 0x80), code[code.size() - 1]},
        {"header at the end", joined({code, header_100}), false, TAP_HEADER_WITHOUT_DATA, 3, 0, 0},
        {"header after header", joined({header_100, code}), false, TAP_HEADER_WITHOUT_DATA, 1, 0, 0},
        {"header before a block flagged 0x42", joined({header_100, tap_block(0x42, pattern_bytes(100, 3))}), false,
         TAP_HEADER_WITHOUT_DATA, 1, 0, 0},
        {"data one byte short", joined({header_100, tap_block(0xFF, pattern_bytes(99, 3))}), false,
         TAP_LENGTH_MISMATCH, 2, 100, 99},
        {"data one byte long", joined({code, header_100, tap_block(0xFF, pattern_bytes(101, 3))}), false,
         TAP_LENGTH_MISMATCH, 4, 100, 101},
        {"data block alone", joined({code, tap_block(0xFF, {1, 2, 3})}), false, TAP_BLOCK_WITHOUT_HEADER, 3, 0, 0xFF},
        {"flag 0 block of 10 bytes", tap_block(0x00, pattern_bytes(10, 4)), false, TAP_BLOCK_WITHOUT_HEADER, 1, 0,
         0x00},
        {"two headerless blocks", joined({tap_block(0xFF, {1}), code, tap_block(0xFF, {2})}), true,
         TAP_SECOND_HEADERLESS_BLOCK, 4, 1, 0},
        {"255 files", many_files(255), false, TAP_TOO_MANY_FILES, 509, 254, 0},
        {"header named all spaces", joined({code, tap_standard_file(3, "", 1, 2, {5})}), false, TAP_BLANK_NAME, 3,
         0, 0},
        {"header named all spaces, a headerless block described", joined({tap_standard_file(3, "", 1, 2, {5})}),
         true, TAP_BLANK_NAME, 1, 0, 0},
    };
    const HeaderlessAs as = {{'x', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '}, 3, 40000, 0, false};
    for (const RefusedCase& c : cases)
        expect_refused(c, as);
}

TEST(TapReader, AsManyFilesAsACartridgeHasSectorsAreRead)
{
    const Bytes tap = many_files(254);  // the payloads point into it
    ASSERT_EQ(read(tap).verdict, TAP_DONE);
    EXPECT_EQ(files.count, 254);
    EXPECT_EQ(name_of(files.files[253]), "f253      ");
    EXPECT_EQ(files.files[253].payload[0], 253);
}

struct HeaderlessCase {
    const char* what;
    uint8_t type;
    uint16_t start_address;
    uint16_t autostart_line;
    uint16_t parameter_1;
    uint16_t parameter_2;
};

TEST(TapReader, OneHeaderlessBlockBecomesTheFileTheCallerDescribes)
{
    const Bytes payload = pattern_bytes(300, 5);
    const HeaderlessCase cases[] = {
        {"CODE", 3, 40000, 0, 40000, 0xFFFF},
        {"program with LINE", 0, 0, 100, 100, 300},
        {"program without LINE", 0, 0, NO_AUTOSTART, 0x8000, 300},
    };
    for (const HeaderlessCase& c : cases) {
        SCOPED_TRACE(c.what);
        HeaderlessAs as = {{'l', 'o', 'o', 's', 'e', ' ', ' ', ' ', ' ', ' '}, c.type, c.start_address,
                           c.autostart_line, false};
        // Between two standard files, with a flag a custom loader might use.
        const Bytes tap = joined({tap_standard_file(3, "before", 1, 2, {9}), tap_block(0x42, payload),
                                  tap_standard_file(3, "after", 3, 4, {8})});
        TapReadResult described = read(tap, &as);
        ASSERT_EQ(described.verdict, TAP_DONE);
        EXPECT_EQ(described.block, 3);
        ASSERT_EQ(files.count, 3);
        const TapFile& f = files.files[1];
        EXPECT_EQ(name_of(f), "loose     ");
        EXPECT_EQ(f.type, c.type);
        EXPECT_EQ(f.length, 300);
        EXPECT_EQ(f.parameter_1, c.parameter_1);
        EXPECT_EQ(f.parameter_2, c.parameter_2);
        EXPECT_EQ(f.header_block, 0);
        EXPECT_EQ(f.data_block, 3);
        EXPECT_EQ(Bytes(f.payload, f.payload + f.length), payload);
        EXPECT_EQ(name_of(files.files[2]), "after     ");
    }
}

// A name alone, as `add --name` gives one, names the one header whose name is all spaces.
TEST(TapReader, ANameAloneNamesTheOneBlankHeader)
{
    const HeaderlessAs as = {{'n', 'a', 'm', 'e', 'd', ' ', ' ', ' ', ' ', ' '}, 0, 0, 0, true};
    const Bytes payload = pattern_bytes(40, 6);
    const Bytes blank = tap_standard_file(3, "", 40000, 0xFFFF, payload);
    const Bytes tap = joined({tap_standard_file(3, "before", 1, 2, {9}), blank});
    TapReadResult named = read(tap, &as);
    ASSERT_EQ(named.verdict, TAP_DONE);
    EXPECT_EQ(named.block, 3);
    ASSERT_EQ(files.count, 2);
    const TapFile& f = files.files[1];
    EXPECT_EQ(name_of(f), "named     ");
    EXPECT_EQ(f.type, 3);
    EXPECT_EQ(f.parameter_1, 40000);
    EXPECT_EQ(f.header_block, 3);
    EXPECT_EQ(Bytes(f.payload, f.payload + f.length), payload);
    EXPECT_EQ(name_of(files.files[0]), "before    ");

    const RefusedCase cases[] = {
        {"a second blank header", joined({blank, tap, blank}), true, TAP_BLANK_NAME, 5, 1, 0},
        {"a block without a header", joined({tap, tap_block(0xFF, {1, 2})}), true, TAP_BLOCK_WITHOUT_HEADER, 5, 0,
         0xFF},
    };
    for (const RefusedCase& c : cases)
        expect_refused(c, as);
}

}  // namespace
