// build_catalogue_tables on small cartridges, each laid out to show one rule of
// the chain passes: classification, seeding, the backward and forward searches,
// sizes, the damaged mark and the order of discovery.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <vector>
#include "image/catalogue.h"
#include "tests/support/cartridge_builder.h"

namespace {

using Chain = std::vector<int>;

class CatalogueTest : public ::testing::Test {
protected:
    CartridgeImage image;
    Catalogue catalogue;

    void SetUp() override
    {
        // Stale values from a previous build must not survive the next one.
        std::memset(&catalogue, 0xEE, sizeof catalogue);
    }

    bool build()
    {
        bool found = build_catalogue_tables(image, catalogue);
        expect_consistent();
        return found;
    }

    uint8_t* sector(int i) { return sector_at(image, i); }
    int status(int i) const { return catalogue.sector_status[i]; }
    int owner(int i) const { return catalogue.sector_owner[i]; }
    int size(int file) const { return catalogue.entries[file].file_size; }
    bool is_damaged(int file) const { return damaged(image, catalogue, file); }

    Chain chain(int file) const
    {
        Chain c;
        for (int k = 0; k < chain_length(catalogue, file); ++k)
            c.push_back(chain_sector(catalogue, file, k));
        return c;
    }

    // What every completed build guarantees, whatever the cartridge holds.
    void expect_consistent()
    {
        int n = image.sector_count;
        ASSERT_GE(catalogue.file_count, 0);
        ASSERT_LE(catalogue.file_count, n);
        int offset = 0;
        std::vector<int> holder(size_t(n), 0);
        for (int k = 0; k < catalogue.file_count; ++k) {
            ASSERT_EQ(catalogue.entries[k].chain_offset, offset) << "runs follow one another, file " << k;
            int g = chain_length(catalogue, k);
            ASSERT_GE(g, 1);
            for (int j = 0; j < g; ++j) {
                int s = chain_sector(catalogue, k, j);
                ASSERT_LT(s, n);
                EXPECT_EQ(holder[size_t(s)], 0) << "sector " << s << " in two chains";
                holder[size_t(s)] = k + 1;
            }
            EXPECT_EQ(first_sector(catalogue, k), chain_sector(catalogue, k, 0));
            EXPECT_EQ(last_sector(catalogue, k), chain_sector(catalogue, k, g - 1));
            EXPECT_GE(size(k), 0);
            EXPECT_LE(size(k), g * SECTOR_DATA_SIZE);
            EXPECT_GE(size(k), (g - 1) * SECTOR_DATA_SIZE);
            offset += g + 1;
        }
        for (int i = 0; i < n; ++i) {
            int st = status(i);
            EXPECT_TRUE(st == 4 || st == 5 || st == 6) << "sector " << i << " status " << st;
            EXPECT_EQ(owner(i), holder[size_t(i)]) << "owner of sector " << i;
            if (st == 4) {
                EXPECT_NE(owner(i), 0) << "a sound sector in use belongs to a file, sector " << i;
            }
            if (st == 5) {
                EXPECT_EQ(owner(i), 0) << "a free sector has no owner, sector " << i;
            }
        }
    }
};

constexpr int SOUND = SECTOR_TAKEN;
constexpr int FREE = SECTOR_FREE + SECTOR_TAKEN;
constexpr int BAD = SECTOR_BAD + SECTOR_TAKEN;

constexpr uint8_t FILE_EOF = RECORD_FLAG_FILE | RECORD_FLAG_EOF;

// ---------------------------------------------------------------------------
// Cartridges without files, or without any valid header

TEST_F(CatalogueTest, all_free_sectors)
{
    format_cartridge(image, 20);
    EXPECT_TRUE(build());
    EXPECT_EQ(catalogue.file_count, 0);
    EXPECT_EQ(catalogue.name_sector, 0);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(status(i), FREE) << i;
        EXPECT_EQ(owner(i), 0) << i;
    }
}

TEST_F(CatalogueTest, no_valid_header)
{
    format_cartridge(image, 8);
    lay_records(image, 0, "0123", "prog");
    lay_records(image, 4, "a", "other");
    // Header flag bit 0 clear with a right checksum, or a wrong checksum.
    for (int i = 0; i < 8; ++i) {
        if (i % 2) {
            sector(i)[HEADER_FLAG] = 0x22;
            seal_sector(sector(i));
        } else {
            sector(i)[HEADER_CHECKSUM] ^= 1;
        }
    }
    EXPECT_FALSE(build());
    EXPECT_EQ(catalogue.file_count, 0);
    EXPECT_EQ(catalogue.name_sector, -1);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(status(i), BAD) << i;
        EXPECT_EQ(owner(i), 0) << i;
    }
}

TEST_F(CatalogueTest, no_sectors)
{
    format_cartridge(image, 0);
    EXPECT_FALSE(build());
    EXPECT_EQ(catalogue.file_count, 0);
    EXPECT_EQ(catalogue.name_sector, -1);
}

TEST_F(CatalogueTest, name_sector_is_first_valid_header)
{
    format_cartridge(image, 6);
    sector(0)[HEADER_CHECKSUM] ^= 1;
    sector(1)[HEADER_FLAG] = 0;
    seal_sector(sector(1));
    sector(2)[HEADER_FLAG] = 0x21;  // bits other than bit 0 do not matter
    seal_sector(sector(2));
    EXPECT_TRUE(build());
    EXPECT_EQ(catalogue.name_sector, 2);
}

TEST_F(CatalogueTest, a_rebuild_replaces_the_whole_result)
{
    format_cartridge(image, 10);
    lay_records(image, 0, "0b", "one");
    lay_records(image, 5, "a", "two");
    ASSERT_TRUE(build());
    ASSERT_EQ(catalogue.file_count, 2);

    format_cartridge(image, 10);
    lay_records(image, 7, "a", "three");
    EXPECT_TRUE(build());
    EXPECT_EQ(catalogue.file_count, 1);
    EXPECT_EQ(chain(0), Chain({7}));
    for (int i : {0, 1, 5})
        EXPECT_EQ(status(i), FREE);
}

// ---------------------------------------------------------------------------
// One sector in use, its status and what it seeds

struct LoneSectorCase {
    const char* what;
    uint8_t record_flag;
    int record_length;
    int record_number;
    int damage;  // byte offset to change after sealing, or -1
    int status;
    int files;   // entries seeded
    int file_size;
    bool damaged;
};

const LoneSectorCase LONE_SECTOR_CASES[] = {
    {"free", 0, 0, 0, -1, FREE, 0, 0, false},
    {"free with a number, name and data not interpreted", 0, 0, 7, -1, FREE, 0, 0, false},
    {"free-looking but record_checksum wrong", 0, 0, 0, RECORD_CHECKSUM, BAD, 1, 512, true},
    {"file, no end of file, length 0", RECORD_FLAG_FILE, 0, 0, -1, BAD, 1, 512, true},
    {"stream, end of file, length 0: an empty last record", RECORD_FLAG_EOF, 0, 0, -1, SOUND, 1, 0, false},
    {"file, end of file, length 100", FILE_EOF, 100, 0, -1, SOUND, 1, 100, false},
    {"file, end of file, length 512", FILE_EOF, 512, 0, -1, SOUND, 1, 512, false},
    {"file, end of file, length 513 counts 512", FILE_EOF, 513, 0, -1, BAD, 1, 512, true},
    {"file, end of file, length 65535 counts 512", FILE_EOF, 65535, 0, -1, BAD, 1, 512, true},
    {"full record without end of file", RECORD_FLAG_FILE, 512, 0, -1, SOUND, 1, 512, true},
    {"bits 3-7 alone are not free", 0x08, 0, 0, -1, BAD, 1, 512, true},
    {"bits 3-7 have no meaning of their own", 0xFA, 30, 0, -1, SOUND, 1, 30, false},
    {"record_flag bit 0 never seeds", 1, 0, 0, -1, BAD, 0, 0, false},
    {"record_flag bit 0 on a whole record never seeds", FILE_EOF | 1, 100, 0, -1, BAD, 0, 0, false},
    {"header checksum wrong never seeds", FILE_EOF, 100, 0, HEADER_CHECKSUM, BAD, 0, 0, false},
    {"header flag bit 0 clear never seeds", FILE_EOF, 100, 0, HEADER_FLAG, BAD, 0, 0, false},
    {"data checksum wrong beyond record_length", FILE_EOF, 100, 0, DATA + 300, BAD, 1, 100, true},
    {"data checksum byte wrong", FILE_EOF, 100, 0, DATA_CHECKSUM, BAD, 1, 100, true},
    {"a lone record 3 is damaged", FILE_EOF, 100, 3, -1, SOUND, 1, 100, true},
};

TEST_F(CatalogueTest, lone_sector)
{
    for (const LoneSectorCase& c : LONE_SECTOR_CASES) {
        SCOPED_TRACE(c.what);
        format_cartridge(image, 3);
        uint8_t data[SECTOR_DATA_SIZE];
        std::memset(data, 0x3C, sizeof data);
        write_record(image, 1, "junk", c.record_flag, c.record_number, c.record_length, data, sizeof data);
        if (c.damage == HEADER_FLAG) {
            sector(1)[HEADER_FLAG] = 0;
            seal_sector(sector(1));
        } else if (c.damage >= 0) {
            sector(1)[c.damage] ^= 0x10;
        }
        ASSERT_TRUE(build());
        EXPECT_EQ(status(0), FREE);
        EXPECT_EQ(status(2), FREE);
        EXPECT_EQ(status(1), c.status);
        ASSERT_EQ(catalogue.file_count, c.files);
        if (c.files == 0) {
            EXPECT_EQ(owner(1), 0);
            continue;
        }
        EXPECT_EQ(chain(0), Chain({1}));
        EXPECT_EQ(owner(1), 1);
        EXPECT_EQ(size(0), c.file_size);
        EXPECT_EQ(is_damaged(0), c.damaged);
        EXPECT_EQ(file_kind_is_file(image, catalogue, 0), (c.record_flag & RECORD_FLAG_FILE) != 0);
    }
}

// ---------------------------------------------------------------------------
// Whole files and their sizes

TEST_F(CatalogueTest, file_sizes)
{
    struct {
        const char* layout;
        int last_length;
        int file_size;
        bool damaged;
    } cases[] = {
        {"a", 100, 100, false},
        {"01c", 0, 1024, false},             // last record empty
        {"01c", 512, 1536, false},
        {"0b", 600, 1024, true},             // last record over 512 counts 512, and is bad
        {"012", 100, 1536, true},            // no end of file: every record counts 512
        {"0123456789", 100, 10 * 512, true},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.layout);
        format_cartridge(image, 12);
        lay_records(image, 1, c.layout, "sizes", c.last_length);
        ASSERT_TRUE(build());
        ASSERT_EQ(catalogue.file_count, 1);
        EXPECT_EQ(chain_length(catalogue, 0), int(std::strlen(c.layout)));
        EXPECT_EQ(first_sector(catalogue, 0), 1);
        EXPECT_EQ(size(0), c.file_size);
        EXPECT_EQ(is_damaged(0), c.damaged);
    }
}

TEST_F(CatalogueTest, middle_record_length_is_not_summed)
{
    // A short record without end of file is bad, but the size counts it as full.
    format_cartridge(image, 5);
    lay_records(image, 0, "01c", "gappy");
    set_record_length(sector(1), 300);
    seal_sector(sector(1));
    ASSERT_TRUE(build());
    ASSERT_EQ(catalogue.file_count, 1);
    EXPECT_EQ(chain(0), Chain({0, 1, 2}));
    EXPECT_EQ(status(1), BAD);
    EXPECT_EQ(size(0), 2 * 512 + 100);
    EXPECT_TRUE(is_damaged(0));
}

TEST_F(CatalogueTest, record_numbers_above_127_chain)
{
    // A narrow signed record counter would stop between 127 and 128.
    format_cartridge(image, 8);
    for (int k = 0; k < 4; ++k)
        write_record(image, 2 + k, "high", uint8_t(RECORD_FLAG_FILE | (k == 3 ? RECORD_FLAG_EOF : 0)), 126 + k,
                     k == 3 ? 7 : 512);
    write_record(image, 7, "top", RECORD_FLAG_FILE, 254, 512);
    write_record(image, 0, "top", FILE_EOF, 255, 9);
    ASSERT_TRUE(build());
    ASSERT_EQ(catalogue.file_count, 2);
    EXPECT_EQ(chain(0), Chain({7, 0}));  // seeded at 0 by record 255, which finds 254
    EXPECT_EQ(size(0), 512 + 9);
    EXPECT_EQ(chain(1), Chain({2, 3, 4, 5}));
    EXPECT_EQ(size(1), 3 * 512 + 7);
    EXPECT_TRUE(is_damaged(1));  // begins at record 126
}

// ---------------------------------------------------------------------------
// The backward search

TEST_F(CatalogueTest, record_one_before_record_zero)
{
    format_cartridge(image, 10);
    lay_records(image, 2, "b.0", "prog");  // record 1 at 2, record 0 at 4
    ASSERT_TRUE(build());
    ASSERT_EQ(catalogue.file_count, 1);
    EXPECT_EQ(chain(0), Chain({4, 2}));
    EXPECT_EQ(size(0), 512 + 100);
    EXPECT_FALSE(is_damaged(0));
    EXPECT_EQ(owner(2), 1);
    EXPECT_EQ(owner(4), 1);
    EXPECT_EQ(status(2), SOUND);
    EXPECT_EQ(status(4), SOUND);
}

TEST_F(CatalogueTest, backward_search_keeps_lowering_and_wraps_the_ring)
{
    // The seed, record 3 at sector 1, finds record 2 at 3 and then record 1 at 5,
    // wrapping on to sector 0. Record 0 lies there, but its bad header made the
    // scan take it before the seed was found, so no search may use it.
    format_cartridge(image, 6);
    write_record(image, 0, "back", RECORD_FLAG_FILE, 0, 512);
    write_record(image, 1, "back", FILE_EOF, 3, 50);
    write_record(image, 3, "back", RECORD_FLAG_FILE, 2, 512);
    write_record(image, 5, "back", RECORD_FLAG_FILE, 1, 512);
    sector(0)[HEADER_CHECKSUM] ^= 1;
    ASSERT_TRUE(build());
    ASSERT_EQ(catalogue.file_count, 1);
    EXPECT_EQ(owner(0), 0);
    EXPECT_EQ(chain(0), Chain({5, 3, 1}));
    EXPECT_EQ(size(0), 2 * 512 + 50);
    EXPECT_TRUE(is_damaged(0));  // begins at record 1
}

TEST_F(CatalogueTest, backward_search_wraps_past_sector_zero)
{
    // File A fills 0 and 7; the scan resumes at 8 where B's record 1 lies,
    // and B's record 0 waits at sector 3, behind it in ring order.
    format_cartridge(image, 10);
    lay_records(image, 0, "0", "A");
    lay_records(image, 7, "b", "A");
    lay_records(image, 8, "b", "B");
    lay_records(image, 3, "0", "B");
    ASSERT_TRUE(build());
    ASSERT_EQ(catalogue.file_count, 2);
    EXPECT_EQ(chain(0), Chain({0, 7}));
    EXPECT_EQ(chain(1), Chain({3, 8}));
    EXPECT_FALSE(is_damaged(1));
}

TEST_F(CatalogueTest, tied_lowest_records_first_after_seed_wins)
{
    // No record 0; two record 1s. The first met after the seed starts the chain.
    format_cartridge(image, 10);
    write_record(image, 0, "tie", FILE_EOF, 3, 10);
    write_record(image, 5, "tie", RECORD_FLAG_FILE, 1, 512);
    write_record(image, 7, "tie", RECORD_FLAG_FILE, 1, 512);
    write_record(image, 8, "tie", RECORD_FLAG_FILE, 2, 512);
    ASSERT_TRUE(build());
    ASSERT_EQ(catalogue.file_count, 2);
    EXPECT_EQ(chain(0), Chain({5, 8, 0}));
    EXPECT_EQ(size(0), 2 * 512 + 10);
    EXPECT_TRUE(is_damaged(0));
    // The other record 1 seeds its own entry after the scan resumes past sector 0.
    EXPECT_EQ(chain(1), Chain({7}));
    EXPECT_EQ(size(1), 512);
}

// ---------------------------------------------------------------------------
// The forward search

TEST_F(CatalogueTest, forward_search_takes_first_match_after_last_not_the_seed)
{
    // Seed record 1 at sector 2 finds record 0 at 5; the next record 1 after
    // sector 5 in ring order is at 7, so the seed is left for an entry of its own.
    format_cartridge(image, 10);
    lay_records(image, 2, "b", "fwd");
    lay_records(image, 5, "0", "fwd");
    lay_records(image, 7, "b", "fwd");
    ASSERT_TRUE(build());
    ASSERT_EQ(catalogue.file_count, 2);
    EXPECT_EQ(chain(0), Chain({5, 7}));
    EXPECT_FALSE(is_damaged(0));
    EXPECT_EQ(chain(1), Chain({2}));
    EXPECT_EQ(size(1), 100);
    EXPECT_TRUE(is_damaged(1));
}

TEST_F(CatalogueTest, next_record_searched_after_the_last_not_the_first)
{
    // Record 2 twice, at 3 and at 7. After record 1 at 5 the next in ring order
    // is 7; searched from record 0 at sector 0 it would be 3.
    format_cartridge(image, 10);
    lay_records(image, 0, "0", "ring");
    lay_records(image, 5, "1", "ring");
    lay_records(image, 3, "c", "ring");
    lay_records(image, 7, "c", "ring");
    ASSERT_TRUE(build());
    ASSERT_EQ(catalogue.file_count, 2);
    EXPECT_EQ(chain(0), Chain({0, 5, 7}));
    EXPECT_FALSE(is_damaged(0));
    EXPECT_EQ(chain(1), Chain({3}));
    EXPECT_TRUE(is_damaged(1));
}

TEST_F(CatalogueTest, end_of_file_record_ends_the_chain)
{
    // A record 2 of the same name after the end-of-file record 1 is not chained.
    format_cartridge(image, 5);
    lay_records(image, 0, "0b2", "stop");
    ASSERT_TRUE(build());
    ASSERT_EQ(catalogue.file_count, 2);
    EXPECT_EQ(chain(0), Chain({0, 1}));
    EXPECT_EQ(size(0), 612);
    EXPECT_EQ(chain(1), Chain({2}));
    EXPECT_TRUE(is_damaged(1));
}

TEST_F(CatalogueTest, gap_splits_a_file)
{
    // Records 0 and 2 of a file whose record 1 is missing.
    format_cartridge(image, 5);
    lay_records(image, 0, "0.c", "gap");
    ASSERT_TRUE(build());
    ASSERT_EQ(catalogue.file_count, 2);
    EXPECT_EQ(chain(0), Chain({0}));
    EXPECT_EQ(size(0), 512);
    EXPECT_TRUE(is_damaged(0));
    EXPECT_EQ(chain(1), Chain({2}));
    EXPECT_EQ(size(1), 100);
    EXPECT_TRUE(is_damaged(1));
    EXPECT_EQ(0, std::memcmp(file_name(sector_at(image, first_sector(catalogue, 0))),
                             file_name(sector_at(image, first_sector(catalogue, 1))), SPECTRUM_NAME_LENGTH));
}

TEST_F(CatalogueTest, duplicate_records_seed_their_own_entries)
{
    // Record 1 twice: the one after record 0 joins, the other stands alone.
    format_cartridge(image, 6);
    lay_records(image, 0, "0bb", "dup");
    // And a one-record file twice over.
    lay_records(image, 3, "a.a", "twin");
    ASSERT_TRUE(build());
    ASSERT_EQ(catalogue.file_count, 4);
    EXPECT_EQ(chain(0), Chain({0, 1}));
    EXPECT_FALSE(is_damaged(0));
    EXPECT_EQ(chain(1), Chain({2}));
    EXPECT_TRUE(is_damaged(1));
    EXPECT_EQ(chain(2), Chain({3}));
    EXPECT_EQ(chain(3), Chain({5}));
    EXPECT_FALSE(is_damaged(2));
    EXPECT_FALSE(is_damaged(3));
}

TEST_F(CatalogueTest, file_and_stream_of_one_name_are_separate)
{
    // Interleaved: file 0 at 0, stream 1 at 1, file 1 at 2, stream 0 at 3.
    format_cartridge(image, 6);
    lay_records(image, 0, "0.b", "same", 100, true);
    lay_records(image, 1, "b.0", "same", 100, false);
    ASSERT_TRUE(build());
    ASSERT_EQ(catalogue.file_count, 2);
    EXPECT_EQ(chain(0), Chain({0, 2}));
    EXPECT_TRUE(file_kind_is_file(image, catalogue, 0));
    EXPECT_EQ(chain(1), Chain({3, 1}));
    EXPECT_FALSE(file_kind_is_file(image, catalogue, 1));
    EXPECT_FALSE(is_damaged(0));
    EXPECT_FALSE(is_damaged(1));
}

TEST_F(CatalogueTest, names_compared_as_ten_raw_bytes)
{
    // The names agree up to a 0 byte and differ after it, or only in byte 10.
    format_cartridge(image, 8);
    lay_records(image, 0, "0b", "AB");
    sector(0)[FILE_NAME + 2] = 0;
    sector(1)[FILE_NAME + 2] = 0;
    sector(1)[FILE_NAME + 5] = 'Y';
    seal_sector(sector(0));
    seal_sector(sector(1));
    lay_records(image, 4, "0b", "ABCDEFGHIJ");
    sector(5)[FILE_NAME + 9] = 'K';
    seal_sector(sector(5));
    ASSERT_TRUE(build());
    ASSERT_EQ(catalogue.file_count, 4);
    EXPECT_EQ(chain(0), Chain({0}));
    EXPECT_EQ(chain(1), Chain({1}));
    EXPECT_EQ(chain(2), Chain({4}));
    EXPECT_EQ(chain(3), Chain({5}));
}

// ---------------------------------------------------------------------------
// Damaged sectors inside chains

TEST_F(CatalogueTest, record_zero_with_wrong_data_checksum_still_seeds)
{
    format_cartridge(image, 4);
    lay_records(image, 0, "0b", "hurt");
    sector(0)[DATA + 5] ^= 0xFF;
    ASSERT_TRUE(build());
    ASSERT_EQ(catalogue.file_count, 1);
    EXPECT_EQ(chain(0), Chain({0, 1}));
    EXPECT_EQ(size(0), 612);
    EXPECT_EQ(status(0), BAD);
    EXPECT_EQ(status(1), SOUND);
    EXPECT_TRUE(is_damaged(0));
}

TEST_F(CatalogueTest, bit_zero_record_drawn_in_by_forward_search)
{
    format_cartridge(image, 5);
    lay_records(image, 0, "01c", "flag");
    sector(1)[RECORD_FLAG] |= 1;
    seal_sector(sector(1));
    ASSERT_TRUE(build());
    ASSERT_EQ(catalogue.file_count, 1);
    EXPECT_EQ(chain(0), Chain({0, 1, 2}));
    EXPECT_EQ(size(0), 2 * 512 + 100);
    EXPECT_EQ(status(1), BAD);
    EXPECT_EQ(owner(1), 1);
    EXPECT_TRUE(is_damaged(0));
}

TEST_F(CatalogueTest, bit_zero_record_drawn_in_by_backward_search)
{
    // The seed (record 1 at 0) reaches record 0 at 3 before the scan does.
    format_cartridge(image, 5);
    lay_records(image, 0, "b..0", "flag");
    sector(3)[RECORD_FLAG] |= 1;
    seal_sector(sector(3));
    ASSERT_TRUE(build());
    ASSERT_EQ(catalogue.file_count, 1);
    EXPECT_EQ(chain(0), Chain({3, 0}));
    EXPECT_EQ(status(3), BAD);
    EXPECT_TRUE(is_damaged(0));
}

TEST_F(CatalogueTest, bit_zero_record_reached_by_scan_first_never_seeds)
{
    // Record 0 at 0 with bit 0 set is taken by the scan; record 1 then seeds alone.
    format_cartridge(image, 5);
    lay_records(image, 0, "0b", "flag");
    sector(0)[RECORD_FLAG] |= 1;
    seal_sector(sector(0));
    ASSERT_TRUE(build());
    ASSERT_EQ(catalogue.file_count, 1);
    EXPECT_EQ(status(0), BAD);
    EXPECT_EQ(owner(0), 0);
    EXPECT_EQ(chain(0), Chain({1}));
    EXPECT_TRUE(is_damaged(0));
}

TEST_F(CatalogueTest, bad_header_sector_joins_a_chain_that_reaches_it_first)
{
    format_cartridge(image, 5);
    lay_records(image, 0, "0b", "hdr");
    sector(1)[HEADER_CHECKSUM] ^= 1;
    ASSERT_TRUE(build());
    ASSERT_EQ(catalogue.file_count, 1);
    EXPECT_EQ(chain(0), Chain({0, 1}));
    EXPECT_EQ(status(1), BAD);
    EXPECT_EQ(owner(1), 1);
    EXPECT_EQ(size(0), 612);
    EXPECT_TRUE(is_damaged(0));
}

TEST_F(CatalogueTest, bad_header_sector_reached_by_scan_first_is_left_out)
{
    // Record 1 at 0 has a bad header: the scan takes it before record 0 at 2 seeds.
    format_cartridge(image, 5);
    lay_records(image, 0, "b.0", "hdr");
    sector(0)[HEADER_CHECKSUM] ^= 1;
    ASSERT_TRUE(build());
    EXPECT_EQ(catalogue.name_sector, 1);
    ASSERT_EQ(catalogue.file_count, 1);
    EXPECT_EQ(status(0), BAD);
    EXPECT_EQ(owner(0), 0);
    EXPECT_EQ(chain(0), Chain({2}));
    EXPECT_EQ(size(0), 512);
    EXPECT_TRUE(is_damaged(0));
}

// ---------------------------------------------------------------------------
// Catalogue order and a full cartridge

TEST_F(CatalogueTest, scan_resumes_after_the_previous_chains_last_sector)
{
    // A: record 1 at 0 (seed), record 0 at 6, record 2 at 4. Its chain ends at 4,
    // so C at 5 and D at 8 come before B at 2, which the scan reaches by wrapping.
    format_cartridge(image, 10);
    lay_records(image, 0, "1", "A");
    lay_records(image, 6, "0", "A");
    lay_records(image, 4, "c", "A");
    lay_records(image, 2, "a", "B");
    lay_records(image, 5, "a", "C");
    lay_records(image, 8, "a", "D");
    ASSERT_TRUE(build());
    ASSERT_EQ(catalogue.file_count, 4);
    EXPECT_EQ(chain(0), Chain({6, 0, 4}));
    EXPECT_EQ(chain(1), Chain({5}));
    EXPECT_EQ(chain(2), Chain({8}));
    EXPECT_EQ(chain(3), Chain({2}));
    const char* names = "ACDB";
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(file_name(sector_at(image, first_sector(catalogue, k)))[0], names[k]) << k;
}

TEST_F(CatalogueTest, full_cartridge_of_one_sector_files)
{
    format_cartridge(image, CARTRIDGE_MAX_SECTORS);
    for (int i = 0; i < CARTRIDGE_MAX_SECTORS; ++i) {
        char name[11];
        std::snprintf(name, sizeof name, "f%03d", i);
        write_record(image, i, name, FILE_EOF, 0, i);  // lengths 0..253
    }
    ASSERT_TRUE(build());
    ASSERT_EQ(catalogue.file_count, CARTRIDGE_MAX_SECTORS);
    EXPECT_EQ(catalogue.entries[CARTRIDGE_MAX_SECTORS - 1].chain_offset, 506);
    for (int k = 0; k < CARTRIDGE_MAX_SECTORS; ++k) {
        EXPECT_EQ(catalogue.entries[k].chain_offset, 2 * k);
        EXPECT_EQ(catalogue.chain_table[2 * k], 1);
        EXPECT_EQ(catalogue.chain_table[2 * k + 1], k);
        EXPECT_EQ(chain_length(catalogue, k), 1);
        EXPECT_EQ(first_sector(catalogue, k), k);
        EXPECT_EQ(last_sector(catalogue, k), k);
        EXPECT_EQ(size(k), k);
        EXPECT_EQ(owner(k), k + 1);
        EXPECT_EQ(status(k), SOUND);
        EXPECT_FALSE(is_damaged(k));
    }
}

TEST_F(CatalogueTest, full_cartridge_one_file_in_reverse_ring_order)
{
    // Record 253 at sector 0 down to record 0 at sector 253: each search walks far.
    format_cartridge(image, CARTRIDGE_MAX_SECTORS);
    for (int i = 0; i < CARTRIDGE_MAX_SECTORS; ++i) {
        int record = CARTRIDGE_MAX_SECTORS - 1 - i;
        write_record(image, i, "long", uint8_t(RECORD_FLAG_FILE | (record == 253 ? RECORD_FLAG_EOF : 0)), record,
                     record == 253 ? 1 : 512);
    }
    ASSERT_TRUE(build());
    ASSERT_EQ(catalogue.file_count, 1);
    ASSERT_EQ(chain_length(catalogue, 0), CARTRIDGE_MAX_SECTORS);
    for (int k = 0; k < CARTRIDGE_MAX_SECTORS; ++k)
        EXPECT_EQ(chain_sector(catalogue, 0, k), CARTRIDGE_MAX_SECTORS - 1 - k);
    EXPECT_EQ(size(0), 253 * 512 + 1);
    EXPECT_FALSE(is_damaged(0));
}

}  // namespace
