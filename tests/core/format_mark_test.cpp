// The sector an Interface 1's FORMAT leaves: recognised by its exact bytes
// and nothing looser, kept out of the catalogue's entries, and counted apart
// from the bad sectors, next to damage that still counts.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include "image/cartridge_summary.h"
#include "image/catalogue.h"
#include "tests/support/cartridge_builder.h"

namespace {

CartridgeImage image;
Catalogue catalogue;

void reseal_keeping_data_checksum(uint8_t* s)
{
    uint8_t kept = s[DATA_CHECKSUM];
    seal_sector(s);
    s[DATA_CHECKSUM] = kept;
}

struct MarkCase {
    const char* what;
    bool is_mark;
    std::function<void(uint8_t*)> change;
};

TEST(FormatMark, exactly_the_pattern_format_leaves)
{
    const MarkCase cases[] = {
        {"as FORMAT leaves it", true, [](uint8_t*) {}},
        {"header flag 0x23, its checksum right", true,
         [](uint8_t* s) { s[HEADER_FLAG] = 0x23; reseal_keeping_data_checksum(s); }},
        {"header flag bit 0 clear", false, [](uint8_t* s) { s[HEADER_FLAG] = 0; reseal_keeping_data_checksum(s); }},
        {"header checksum one off", false, [](uint8_t* s) { ++s[HEADER_CHECKSUM]; }},
        {"record checksum one off", false, [](uint8_t* s) { ++s[RECORD_CHECKSUM]; }},
        {"record flag 0x06: a file's end", false,
         [](uint8_t* s) { s[RECORD_FLAG] = 0x06; reseal_keeping_data_checksum(s); }},
        {"record flag 0x00: free", false, [](uint8_t* s) { s[RECORD_FLAG] = 0; reseal_keeping_data_checksum(s); }},
        {"record number 1", false, [](uint8_t* s) { s[RECORD_NUMBER] = 1; reseal_keeping_data_checksum(s); }},
        {"record length 1", false, [](uint8_t* s) { set_record_length(s, 1); reseal_keeping_data_checksum(s); }},
        {"a name byte not zero", false, [](uint8_t* s) { s[FILE_NAME + 9] = ' '; reseal_keeping_data_checksum(s); }},
        {"one data byte 0xFB", false, [](uint8_t* s) { s[DATA + 511] = 0xFB; }},
        {"the data checksum that holds", false,
         [](uint8_t* s) { s[DATA_CHECKSUM] = uint8_t(sum_mod_255(s + DATA, SECTOR_DATA_SIZE)); }},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.what);
        format_cartridge(image, 4);
        write_format_mark(image, 0);
        uint8_t* s = sector_at(image, 0);
        c.change(s);
        ASSERT_TRUE(header_valid(s) || !c.is_mark);
        EXPECT_EQ(is_format_mark(s), c.is_mark);
    }
}

// Position 1 a mark, position 3 a file whose only record fails its data
// checksum, position 5 a free sector whose header fails: only the last two count.
TEST(FormatMark, is_no_entry_and_no_damage_while_real_damage_still_counts)
{
    format_cartridge(image, 8);
    write_format_mark(image, 1);
    write_record(image, 3, "prog", RECORD_FLAG_FILE | RECORD_FLAG_EOF, 0, 100);
    ++sector_at(image, 3)[DATA_CHECKSUM];
    ++sector_at(image, 5)[HEADER_CHECKSUM];

    ASSERT_TRUE(build_catalogue_tables(image, catalogue));
    ASSERT_EQ(catalogue.file_count, 1);
    EXPECT_EQ(first_sector(catalogue, 0), 3);
    EXPECT_TRUE(damaged(image, catalogue, 0));
    EXPECT_EQ(catalogue.sector_status[1], SECTOR_BAD | SECTOR_TAKEN) << "drawn as a bad sector";
    EXPECT_EQ(catalogue.sector_owner[1], 0) << "of no file";

    CartridgeSummary summary = summarise_cartridge(image, catalogue);
    EXPECT_EQ(summary.format_marks, 1);
    EXPECT_EQ(summary.sectors_bad, 2);
    EXPECT_EQ(summary.sectors_free, 5);
    EXPECT_EQ(summary.sectors_in_use, 0);
    EXPECT_EQ(summary.damaged_entries, 1);
    EXPECT_FALSE(cartridge_sound(summary));

    // Mended, the mark alone is left: sound.
    --sector_at(image, 3)[DATA_CHECKSUM];
    --sector_at(image, 5)[HEADER_CHECKSUM];
    ASSERT_TRUE(build_catalogue_tables(image, catalogue));
    summary = summarise_cartridge(image, catalogue);
    EXPECT_EQ(summary.format_marks, 1);
    EXPECT_EQ(summary.sectors_bad, 0);
    EXPECT_EQ(summary.sectors_in_use, 1);
    EXPECT_TRUE(cartridge_sound(summary));
}

// A stream named with ten zero bytes is a real entry: the mark is not taken
// for its duplicate record 0, nor joined to it.
TEST(FormatMark, beside_a_stream_of_the_same_name_and_record)
{
    format_cartridge(image, 6);
    write_format_mark(image, 0);
    uint8_t* s = sector_at(image, 2);
    std::memset(s + RECORD_FLAG, 0, DATA - RECORD_FLAG);
    s[RECORD_FLAG] = RECORD_FLAG_EOF;
    set_record_length(s, 10);
    seal_sector(s);

    ASSERT_TRUE(build_catalogue_tables(image, catalogue));
    ASSERT_EQ(catalogue.file_count, 1);
    EXPECT_EQ(first_sector(catalogue, 0), 2);
    EXPECT_EQ(chain_length(catalogue, 0), 1);
    EXPECT_FALSE(damaged(image, catalogue, 0));
    EXPECT_TRUE(cartridge_sound(summarise_cartridge(image, catalogue)));
}

}  // namespace
