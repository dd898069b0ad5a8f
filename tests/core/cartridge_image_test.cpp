// The MDR layout in memory: the sum-mod-255 checksum, the four sector
// predicates at their edges, the field and FileHeader readers, the moving
// write_protect byte and the MDR size test.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <vector>
#include "image/cartridge_image.h"
#include "tests/support/cartridge_builder.h"

namespace {

CartridgeImage image;

// A byte run of `count` bytes that adds up to `sum` (each byte at most 255).
std::vector<uint8_t> bytes_summing_to(int sum, int count)
{
    std::vector<uint8_t> bytes(size_t(count), 0);
    for (int i = 0; i < count && sum > 0; ++i) {
        bytes[size_t(i)] = uint8_t(sum > 255 ? 255 : sum);
        sum -= bytes[size_t(i)];
    }
    return bytes;
}

// ---------------------------------------------------------------------------
// sum_mod_255

struct ChecksumCase {
    const char* what;
    int sum;    // of the covered bytes
    int count;  // covered bytes
    int expected;
};

const ChecksumCase CHECKSUM_CASES[] = {
    {"nothing covered", 0, 0, 0},
    {"zeros", 0, 512, 0},
    {"sum 254 stays", 254, 14, 254},
    {"sum 255 wraps to 0", 255, 14, 0},
    {"sum 256 gives 1", 256, 14, 1},
    {"sum 510 wraps to 0", 510, 14, 0},
    {"sum 509 gives 254", 509, 14, 254},
    {"largest sum, 512 bytes of 255", 512 * 255, 512, 0},
    {"512 bytes of 254", 512 * 254, 512, 253},  // 512 x (-1) mod 255
    // Sums past 16 bits: a narrow accumulator would wrap at 65536.
    {"sum 65536", 65536, 512, 65536 % 255},
    {"sum 65535", 65535, 512, 0},
};

TEST(SumMod255, FollowsTheRuleAcrossTheWholeRange)
{
    for (const ChecksumCase& c : CHECKSUM_CASES) {
        std::vector<uint8_t> bytes = bytes_summing_to(c.sum, c.count);
        EXPECT_EQ(sum_mod_255(bytes.data(), c.count), c.expected) << c.what;
    }
}

TEST(SumMod255, ReadsBytesAsUnsigned)
{
    // 0x80 read as a signed char would subtract.
    const uint8_t bytes[] = {0x80, 0x80, 0x01};
    EXPECT_EQ(sum_mod_255(bytes, 3), (128 + 128 + 1) % 255);
}

TEST(SumMod255, CoversOnlyTheCountedBytes)
{
    const uint8_t bytes[] = {10, 20, 30, 99};
    EXPECT_EQ(sum_mod_255(bytes, 3), 60);
}

// What sum_mod_255 is held against: one byte at a time into a total too wide to wrap.
int plain_sum_mod_255(const uint8_t* first, int count)
{
    uint64_t sum = 0;
    for (int i = 0; i < count; ++i)
        sum += first[i];
    return int(sum % 255);
}

TEST(SumMod255, AgreesWithAPlainLoopAtEveryLengthAndAlignment)
{
    // Bytes that differ from their neighbours, so that a byte dropped or counted
    // twice at a block, word or tail edge changes the sum; every start within
    // eight bytes, since the bytes may be read several at a time.
    std::vector<uint8_t> bytes(1100 + 8);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 151 + 7);
    int wrong = 0;
    for (int start = 0; start < 8; ++start)
        for (int count = 0; count <= 1100; ++count)
            if (sum_mod_255(bytes.data() + start, count) != plain_sum_mod_255(bytes.data() + start, count) &&
                ++wrong <= 5)
                ADD_FAILURE() << "start " << start << " count " << count;
    EXPECT_EQ(wrong, 0);
}

struct UniformRunCase {
    const char* what;
    uint8_t byte;
};

const UniformRunCase UNIFORM_RUN_CASES[] = {
    {"0xFF, the largest byte: any lane or total too narrow overflows first here", 0xFF},
    {"0xFE: every byte counts -1, so a byte lost or added shows", 0xFE},
    {"0x01: the sum is the count", 0x01},
};

// Lengths at the edges of bytes, words, blocks and sectors, of a 16-bit lane
// filling with 0xFF (257 bytes, or 128 adds of two), and of a 32-bit total
// (16843009 bytes of 0xFF are 2^32 - 1).
const int UNIFORM_RUN_COUNTS[] = {
    0, 1, 2, 3, 4, 5, 7, 8, 9, 13, 14, 15, 16, 17, 31, 32, 33, 63, 64, 65, 127, 128, 129,
    255, 256, 257, 258, 511, 512, 513, 543, 1023, 1024, 1025, 2047, 2048, 2049, 65535, 65536,
    65537, 137923, 16843008, 16843009, 16843010, 16843011, 20000003,
};

TEST(SumMod255, UniformRunsOfManyLengths)
{
    std::vector<uint8_t> bytes(20000003);
    for (const UniformRunCase& c : UNIFORM_RUN_CASES) {
        std::fill(bytes.begin(), bytes.end(), c.byte);
        for (int count : UNIFORM_RUN_COUNTS)
            EXPECT_EQ(sum_mod_255(bytes.data(), count), plain_sum_mod_255(bytes.data(), count))
                << c.what << ", count " << count;
    }
}

// ---------------------------------------------------------------------------
// The four predicates. Each starts from a sealed record of a file.

class SectorPredicates : public ::testing::Test {
protected:
    void SetUp() override
    {
        format_cartridge(image, 2);
        write_record(image, 0, "prog", RECORD_FLAG_FILE | RECORD_FLAG_EOF, 0, 100);
        s = sector_at(image, 0);
    }
    uint8_t* s = nullptr;
};

TEST_F(SectorPredicates, SealedRecordIsValidThroughout)
{
    EXPECT_TRUE(header_valid(s));
    EXPECT_TRUE(record_descriptor_valid(s));
    EXPECT_TRUE(record_length_valid(s));
    EXPECT_TRUE(data_checksum_valid(s));
}

TEST_F(SectorPredicates, HeaderFlagOnlyBitZeroCounts)
{
    struct { uint8_t flag; bool valid; } cases[] = {
        {0x00, false}, {0x01, true}, {0x02, false}, {0x21, true},
        {0x23, true},  {0xFE, false}, {0xFF, true}, {0x80, false},
    };
    for (auto c : cases) {
        s[HEADER_FLAG] = c.flag;
        seal_sector(s);
        EXPECT_EQ(header_valid(s), c.valid) << "header_flag " << int(c.flag);
        // The flag and the checksum are judged apart: the panel shows each on its own.
        EXPECT_EQ(header_flag_valid(s), c.valid) << "header_flag " << int(c.flag);
        EXPECT_TRUE(header_checksum_valid(s)) << "header_flag " << int(c.flag);
    }
}

TEST_F(SectorPredicates, HeaderChecksumCoversBytesZeroToThirteen)
{
    for (int offset : {HEADER_FLAG, SECTOR_NUMBER, HEADER_SPARE, HEADER_SPARE + 1, CARTRIDGE_NAME,
                       CARTRIDGE_NAME + 9}) {
        SetUp();
        s[offset] = uint8_t(s[offset] + 2);  // + 2 keeps header_flag bit 0
        EXPECT_FALSE(header_valid(s)) << "changed byte " << offset;
        EXPECT_FALSE(header_checksum_valid(s)) << "changed byte " << offset;
        EXPECT_TRUE(header_flag_valid(s)) << "changed byte " << offset;
    }
}

TEST_F(SectorPredicates, EachChecksumIgnoresTheOtherRanges)
{
    // A change outside a checksum's range must not disturb it.
    s[RECORD_FLAG + 1] ^= 0x40;
    s[DATA + 7] ^= 0x40;
    EXPECT_TRUE(header_valid(s));
    EXPECT_FALSE(record_descriptor_valid(s));
    EXPECT_FALSE(data_checksum_valid(s));

    SetUp();
    s[CARTRIDGE_NAME] ^= 0x40;
    EXPECT_FALSE(header_valid(s));
    EXPECT_TRUE(record_descriptor_valid(s));
    EXPECT_TRUE(data_checksum_valid(s));
}

TEST_F(SectorPredicates, ChecksumByteOf255NeverMatches)
{
    // Contents summing to 255: a checksum taken mod 256 would be 255 and match.
    std::memset(s, 0, HEADER_CHECKSUM);
    s[HEADER_FLAG] = 1;
    s[CARTRIDGE_NAME] = 254;
    s[HEADER_CHECKSUM] = 255;
    EXPECT_FALSE(header_valid(s));

    std::memset(s + RECORD_FLAG, 0, RECORD_CHECKSUM - RECORD_FLAG);
    s[RECORD_FLAG] = RECORD_FLAG_EOF;  // 2 + 253 = 255
    s[FILE_NAME] = 253;
    s[RECORD_CHECKSUM] = 255;
    EXPECT_FALSE(record_descriptor_valid(s));

    std::vector<uint8_t> data = bytes_summing_to(255, SECTOR_DATA_SIZE);
    std::memcpy(s + DATA, data.data(), data.size());
    s[DATA_CHECKSUM] = 255;
    EXPECT_FALSE(data_checksum_valid(s));
    // The same contents with checksum 0 are right.
    s[DATA_CHECKSUM] = 0;
    EXPECT_TRUE(data_checksum_valid(s));
}

TEST_F(SectorPredicates, RecordFlagBitZeroMakesTheDescriptorInvalid)
{
    struct { uint8_t flag; bool valid; } cases[] = {
        {0x00, true}, {0x01, false}, {0x02, true}, {0x04, true}, {0x05, false},
        {0x06, true}, {0x07, false}, {0xF8, true}, {0xFE, true}, {0xFF, false},
    };
    for (auto c : cases) {
        s[RECORD_FLAG] = c.flag;
        seal_sector(s);
        EXPECT_EQ(record_descriptor_valid(s), c.valid) << "record_flag " << int(c.flag);
        EXPECT_EQ(record_flag_valid(s), c.valid) << "record_flag " << int(c.flag);
        EXPECT_TRUE(record_checksum_valid(s)) << "record_flag " << int(c.flag);
    }
}

TEST_F(SectorPredicates, FreeLookingDescriptorWithWrongChecksumIsInvalid)
{
    write_record(image, 0, "", 0, 0, 0);
    ASSERT_TRUE(record_descriptor_valid(s));
    s[RECORD_CHECKSUM] = uint8_t(s[RECORD_CHECKSUM] + 1);
    EXPECT_FALSE(record_descriptor_valid(s));
}

TEST_F(SectorPredicates, RecordLengthRule)
{
    // record_length as its two bytes in file order, low byte first.
    struct { uint8_t flag; uint8_t low, high; bool valid; } cases[] = {
        {RECORD_FLAG_FILE, 0x00, 0x02, true},                     // 512, full
        {RECORD_FLAG_FILE, 0xFF, 0x01, false},                    // 511 without end of file
        {RECORD_FLAG_FILE, 0x00, 0x00, false},                    // 0 without end of file
        {RECORD_FLAG_FILE, 0x02, 0x00, false},                    // 2: the bytes read big-endian would be 512
        {RECORD_FLAG_FILE, 0x01, 0x02, false},                    // 513
        {RECORD_FLAG_FILE | RECORD_FLAG_EOF, 0x00, 0x02, true},   // last record, full
        {RECORD_FLAG_FILE | RECORD_FLAG_EOF, 0xFF, 0x01, true},   // 511
        {RECORD_FLAG_FILE | RECORD_FLAG_EOF, 0x00, 0x00, true},   // empty last record
        {RECORD_FLAG_EOF, 0x00, 0x01, true},                      // 256, stream
        {RECORD_FLAG_FILE | RECORD_FLAG_EOF, 0x01, 0x02, false},  // 513 is never valid
        {RECORD_FLAG_FILE | RECORD_FLAG_EOF, 0x00, 0x03, false},  // 768
        {RECORD_FLAG_FILE | RECORD_FLAG_EOF, 0x00, 0x80, false},  // 32768: a signed reading would go negative
        {RECORD_FLAG_FILE | RECORD_FLAG_EOF, 0xFF, 0xFF, false},  // 65535
        {0xF8, 0x00, 0x02, true},                                 // bits 3-7 are no end of file
        {0xF8, 0x00, 0x01, false},
    };
    for (auto c : cases) {
        s[RECORD_FLAG] = c.flag;
        s[RECORD_LENGTH] = c.low;
        s[RECORD_LENGTH + 1] = c.high;
        EXPECT_EQ(record_length_valid(s), c.valid)
            << "record_flag " << int(c.flag) << " bytes " << int(c.low) << " " << int(c.high);
    }
}

TEST_F(SectorPredicates, DataChecksumCoversBytesBeyondRecordLength)
{
    ASSERT_EQ(record_length(s), 100);
    s[DATA + 511] ^= 1;
    EXPECT_FALSE(data_checksum_valid(s));
}

TEST_F(SectorPredicates, DataChecksumExcludesTheDescriptor)
{
    // The data checksum starts at byte 30, not at the record checksum.
    s[RECORD_CHECKSUM] ^= 0x10;
    EXPECT_TRUE(data_checksum_valid(s));
}

// ---------------------------------------------------------------------------
// Field readers

TEST(FieldReaders, RecordLengthIsLittleEndian)
{
    uint8_t s[SECTOR_SIZE] = {};
    struct { uint8_t low, high; int value; } cases[] = {
        {0x00, 0x02, 512}, {0x01, 0x02, 513}, {0x34, 0x12, 0x1234}, {0xFF, 0xFF, 65535}, {0x00, 0x80, 32768},
    };
    for (auto c : cases) {
        s[RECORD_LENGTH] = c.low;
        s[RECORD_LENGTH + 1] = c.high;
        EXPECT_EQ(record_length(s), c.value);
    }
}

TEST(FieldReaders, FieldsSitAtTheirOffsets)
{
    uint8_t s[SECTOR_SIZE];
    for (int i = 0; i < SECTOR_SIZE; ++i)
        s[i] = uint8_t(i * 7 + 1);
    EXPECT_EQ(header_flag(s), s[0]);
    EXPECT_EQ(sector_number(s), s[1]);
    EXPECT_EQ(cartridge_name(s), s + 4);
    EXPECT_EQ(header_checksum(s), s[14]);
    EXPECT_EQ(record_flag(s), s[15]);
    EXPECT_EQ(record_number(s), s[16]);
    EXPECT_EQ(file_name(s), s + 19);
    EXPECT_EQ(record_checksum(s), s[29]);
    EXPECT_EQ(sector_data(s), s + 30);
    EXPECT_EQ(data_checksum(s), s[542]);
}

TEST(FieldReaders, RecordFlagBits)
{
    uint8_t s[SECTOR_SIZE] = {};
    struct { uint8_t flag; bool eof, file; } cases[] = {
        {0x00, false, false}, {0x02, true, false}, {0x04, false, true}, {0x06, true, true},
        {0xF9, false, false}, {0xFB, true, false}, {0xFD, false, true},
    };
    for (auto c : cases) {
        s[RECORD_FLAG] = c.flag;
        EXPECT_EQ(is_end_of_file(s), c.eof) << int(c.flag);
        EXPECT_EQ(is_file_kind(s), c.file) << int(c.flag);
    }
}

TEST(FieldReaders, FileHeaderFieldsAreLittleEndian)
{
    const uint8_t data[9] = {0x03, 0x34, 0x12, 0x00, 0x80, 0xFF, 0xFF, 0x0A, 0x00};
    EXPECT_EQ(file_type(data), 3);
    EXPECT_EQ(file_length(data), 0x1234);
    EXPECT_EQ(start_address(data), 0x8000);
    EXPECT_EQ(program_length(data), 0xFFFF);
    EXPECT_EQ(autostart_line(data), 10);
}

TEST(FieldReaders, FileHeaderIsReadFromTheRecordsData)
{
    format_cartridge(image, 1);
    const uint8_t contents[12] = {0x00, 0x0C, 0x00, 0x00, 0x5D, 0x0C, 0x00, 0xE8, 0x03, 1, 2, 3};
    int sectors[] = {0};
    write_file(image, sectors, "boot", true, contents, 12);
    const uint8_t* data = sector_data(sector_at(image, 0));
    EXPECT_EQ(file_type(data), 0);
    EXPECT_EQ(file_length(data), 12);
    EXPECT_EQ(start_address(data), 0x5D00);
    EXPECT_EQ(program_length(data), 12);
    EXPECT_EQ(autostart_line(data), 1000);
}

// ---------------------------------------------------------------------------
// The image: write_protect follows the last sector in use.

TEST(CartridgeImageLayout, WriteProtectMovesWithSectorCount)
{
    std::memset(image.storage, 0, sizeof image.storage);
    image.storage[1629] = 1;  // after 3 sectors
    image.storage[1086] = 0;  // after 2 sectors
    image.storage[0] = 0xA5;  // a one-byte file: no sectors

    image.sector_count = 3;
    EXPECT_EQ(write_protect_offset(image), 1629);
    EXPECT_EQ(write_protect(image), 1);
    EXPECT_EQ(image_byte_count(image), 1630);

    image.sector_count = 2;
    EXPECT_EQ(write_protect_offset(image), 1086);
    EXPECT_EQ(write_protect(image), 0);
    EXPECT_EQ(image_byte_count(image), 1087);

    image.sector_count = 0;
    EXPECT_EQ(write_protect(image), 0xA5);
    EXPECT_EQ(image_byte_count(image), 1);

    image.sector_count = CARTRIDGE_MAX_SECTORS;
    EXPECT_EQ(write_protect_offset(image), CARTRIDGE_STORAGE_SIZE - 1);
    EXPECT_EQ(image_byte_count(image), CARTRIDGE_STORAGE_SIZE);
}

TEST(CartridgeImageLayout, SetWriteProtectWritesOneOrZeroAfterTheLastSector)
{
    std::memset(image.storage, 0xEE, sizeof image.storage);
    image.sector_count = 3;
    set_write_protect(image, true);
    EXPECT_EQ(image.storage[1629], 1);
    set_write_protect(image, false);
    EXPECT_EQ(image.storage[1629], 0);
    EXPECT_EQ(image.storage[1628], 0xEE) << "the last sector is not touched";
    EXPECT_EQ(image.storage[1630], 0xEE);
}

TEST(CartridgeImageLayout, SectorsLieAt543ByteSteps)
{
    EXPECT_EQ(sector_at(image, 0), image.storage);
    EXPECT_EQ(sector_at(image, 1), image.storage + 543);
    EXPECT_EQ(sector_at(image, 253), image.storage + 543 * 253);
    EXPECT_EQ(CARTRIDGE_STORAGE_SIZE, 137923);
}

// ---------------------------------------------------------------------------
// check_mdr_size

struct SizeCase {
    uint64_t size;
    MdrSizeVerdict verdict;
    int sector_count;  // checked for MDR_SIZE_OK and MDR_SIZE_TOO_MANY_SECTORS
};

const SizeCase SIZE_CASES[] = {
    {0, MDR_SIZE_NOT_MDR, 0},  // 0 - 1 wraps around
    {1, MDR_SIZE_OK, 0},
    {2, MDR_SIZE_NOT_MDR, 0},
    {543, MDR_SIZE_NOT_MDR, 0},
    {544, MDR_SIZE_OK, 1},
    {545, MDR_SIZE_NOT_MDR, 0},
    {1087, MDR_SIZE_OK, 2},
    {543 * 200 + 1, MDR_SIZE_OK, 200},
    {543 * 254, MDR_SIZE_NOT_MDR, 0},
    {543 * 254 + 1, MDR_SIZE_OK, 254},
    {543 * 254 + 2, MDR_SIZE_NOT_MDR, 0},
    {543 * 255 + 1, MDR_SIZE_TOO_MANY_SECTORS, 255},
    {543ull * 7000000 + 1, MDR_SIZE_TOO_MANY_SECTORS, 7000000},
    {543ull * 7909700 + 1, MDR_SIZE_TOO_MANY_SECTORS, 7909700},  // the most below 4 GiB
    {0xFFFFFFFFull, MDR_SIZE_NOT_MDR, 0},  // 4294967294 is no multiple of 543
    // Over 4 GiB with low 32 bits of 544: read through 32 bits it would be one sector.
    {(1ull << 32) + 544, MDR_SIZE_NOT_MDR, 0},
    {(1ull << 32) + 1, MDR_SIZE_NOT_MDR, 0},
    {~0ull, MDR_SIZE_NOT_MDR, 0},
};

TEST(CheckMdrSize, AcceptsOnlyWholeSectorsPlusOneByte)
{
    for (const SizeCase& c : SIZE_CASES) {
        MdrSize r = check_mdr_size(c.size);
        EXPECT_EQ(r.verdict, c.verdict) << "size " << c.size;
        if (c.verdict != MDR_SIZE_NOT_MDR) {
            EXPECT_EQ(r.sector_count, c.sector_count) << "size " << c.size;
        }
    }
}

TEST(CheckMdrSize, HugeSizePassingInBothWidthsIsStillRefused)
{
    // 543 * 2^32 + 1 is a whole number of sectors, and its low 32 bits are 1.
    uint64_t size = 543ull * (1ull << 32) + 1;
    ASSERT_EQ(uint32_t(size), 1u);
    EXPECT_NE(check_mdr_size(size).verdict, MDR_SIZE_OK);
}

// ---------------------------------------------------------------------------
// check_dump_size: whole sectors, then a write-protect byte or part of a sector

TEST(CheckDumpSize, TakesTheWholeSectorsOfAnySize)
{
    struct Case {
        uint64_t size;
        MdrSizeVerdict verdict;
        int sector_count;
        int ignored_bytes;
        bool has_write_protect;
    };
    const Case cases[] = {
        {0, MDR_SIZE_OK, 0, 0, false},
        {1, MDR_SIZE_OK, 0, 0, true},
        {2, MDR_SIZE_OK, 0, 2, false},
        {543, MDR_SIZE_OK, 1, 0, false},           // without its last byte
        {544, MDR_SIZE_OK, 1, 0, true},
        {545, MDR_SIZE_OK, 1, 2, false},
        {137400, MDR_SIZE_OK, 253, 21, false},     // cut in the middle of a sector
        {543 * 80, MDR_SIZE_OK, 80, 0, false},
        {543 * 254 + 1, MDR_SIZE_OK, 254, 0, true},
        {543 * 254 + 542, MDR_SIZE_OK, 254, 542, false},
        {543 * 255, MDR_SIZE_TOO_MANY_SECTORS, 255, 0, false},
        {(1ull << 32) + 544, MDR_SIZE_TOO_MANY_SECTORS, 7909701, 197, false},  // not 1 sector by its low 32 bits
        {~0ull, MDR_SIZE_TOO_MANY_SECTORS, 0x7FFFFFFF, int(~0ull % 543), false},
    };
    for (const Case& c : cases) {
        DumpSize r = check_dump_size(c.size);
        EXPECT_EQ(r.verdict, c.verdict) << "size " << c.size;
        EXPECT_EQ(r.sector_count, c.sector_count) << "size " << c.size;
        EXPECT_EQ(r.ignored_bytes, c.ignored_bytes) << "size " << c.size;
        EXPECT_EQ(r.has_write_protect, c.has_write_protect) << "size " << c.size;
    }
}

}  // namespace
