// The details panel's lines, visibility decisions and error flags for single
// sectors, the repeated number that only the whole image tells, and which
// catalogue files the payload and TAP exports accept.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "tests/support/cartridge_builder.h"
#include "ui/main/details_panel_model.h"

namespace {

CartridgeImage image;

constexpr uint8_t STATUS_SOUND = SECTOR_TAKEN;
constexpr uint8_t STATUS_FREE = SECTOR_FREE | SECTOR_TAKEN;
constexpr uint8_t STATUS_BAD = SECTOR_BAD | SECTOR_TAKEN;

// A sound last record of a file on sector 0 of a fresh one-sector cartridge.
uint8_t* sound_sector()
{
    format_cartridge(image, 1, "CART");
    write_record(image, 0, "prog", RECORD_FLAG_FILE | RECORD_FLAG_EOF, 3, 200);
    return sector_at(image, 0);
}

SectorDetails describe(const uint8_t* sector, uint8_t status, PanelFlags& flags)
{
    SectorDetails details;
    init_sector_details(details);
    describe_sector(sector, status, details, flags);
    return details;
}

TEST(DescribeSector, shows_every_field_of_a_sound_sector)
{
    uint8_t* s = sound_sector();
    s[SECTOR_NUMBER] = 31;
    seal_sector(s);
    PanelFlags flags = {true, true, true, true};
    SectorDetails d = describe(s, STATUS_SOUND, flags);
    EXPECT_FALSE(d.wrong_header_flag);
    EXPECT_FALSE(d.wrong_record_flag);
    EXPECT_TRUE(d.end_of_file);
    EXPECT_STREQ(d.sector_number_line.text, "Sector number: 31");
    EXPECT_STREQ(d.cartridge_name, "CART      ");
    EXPECT_STREQ(d.file_name, "prog      ");
    EXPECT_EQ(std::string(d.header_checksum_line.text), "Header checksum: " + std::to_string(s[HEADER_CHECKSUM]));
    EXPECT_STREQ(d.record_number_line.text, "Record number: 3");
    EXPECT_EQ(std::string(d.record_checksum_line.text), "Record checksum: " + std::to_string(s[RECORD_CHECKSUM]));
    EXPECT_EQ(std::string(d.data_checksum_line.text), "Data checksum: " + std::to_string(s[DATA_CHECKSUM]));
    EXPECT_STREQ(d.type_line, "Type: file");
    EXPECT_STREQ(data_length_text(d), "Data length: 200");
    EXPECT_FALSE(flags.header_checksum_bad);
    EXPECT_FALSE(flags.record_checksum_bad);
    EXPECT_FALSE(flags.data_checksum_bad);
    EXPECT_FALSE(flags.data_length_bad);
}

TEST(DescribeSector, shows_stored_checksums_and_flags_each_one_that_does_not_match_its_bytes)
{
    struct Case {
        const char* what;
        int offset;           // byte changed after sealing
        uint8_t value;
        bool header_bad, record_bad, data_bad;
    };
    const Case cases[] = {
        {"sealed", -1, 0, false, false, false},
        {"cartridge name changed", CARTRIDGE_NAME + 2, 'X', true, false, false},
        {"header checksum 255 never matches", HEADER_CHECKSUM, 255, true, false, false},
        {"record number changed", RECORD_NUMBER, 9, false, true, false},
        {"record checksum 255", RECORD_CHECKSUM, 255, false, true, false},
        {"data byte past record_length changed", DATA + 400, 0x55, false, false, true},
        {"last data byte changed", DATA + 511, 0x55, false, false, true},
        {"data checksum 255", DATA_CHECKSUM, 255, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint8_t* s = sound_sector();
        if (c.offset >= 0)
            s[c.offset] = c.value;
        PanelFlags flags = {!c.header_bad, !c.record_bad, !c.data_bad, true};
        SectorDetails d = describe(s, STATUS_BAD, flags);
        EXPECT_EQ(flags.header_checksum_bad, c.header_bad);
        EXPECT_EQ(flags.record_checksum_bad, c.record_bad);
        EXPECT_EQ(flags.data_checksum_bad, c.data_bad);
        EXPECT_EQ(std::string(d.header_checksum_line.text), "Header checksum: " + std::to_string(s[HEADER_CHECKSUM]));
        EXPECT_EQ(std::string(d.record_checksum_line.text), "Record checksum: " + std::to_string(s[RECORD_CHECKSUM]));
        EXPECT_EQ(std::string(d.data_checksum_line.text), "Data checksum: " + std::to_string(s[DATA_CHECKSUM]));
    }
}

TEST(DescribeSector, flags_a_data_length_that_breaks_the_record_length_rule)
{
    struct Case { uint8_t record_flag; int length; bool bad; };
    const Case cases[] = {
        {RECORD_FLAG_FILE | RECORD_FLAG_EOF, 513, true}, {RECORD_FLAG_FILE, 513, true},
        {RECORD_FLAG_FILE, 100, true},                   {RECORD_FLAG_EOF, 100, false},
        {RECORD_FLAG_FILE | RECORD_FLAG_EOF, 100, false}, {RECORD_FLAG_FILE, 512, false},
        {RECORD_FLAG_FILE | RECORD_FLAG_EOF, 512, false}, {0, 512, false},
        {RECORD_FLAG_EOF, 0, false},                     {RECORD_FLAG_FILE, 0, true},
        {RECORD_FLAG_FILE, 65535, true},
    };
    for (const Case& c : cases) {
        uint8_t* s = sound_sector();
        s[RECORD_FLAG] = c.record_flag;
        set_record_length(s, c.length);
        seal_sector(s);
        PanelFlags flags = {false, false, false, !c.bad};
        SectorDetails d = describe(s, STATUS_SOUND, flags);
        EXPECT_EQ(flags.data_length_bad, c.bad) << int(c.record_flag) << " " << c.length;
        EXPECT_EQ(std::string(data_length_text(d)), "Data length: " + std::to_string(c.length));
    }
}

TEST(DescribeSector, every_line_has_room_for_its_widest_value)
{
    uint8_t* s = sound_sector();
    set_record_length(s, 65535);
    s[SECTOR_NUMBER] = 255;
    s[HEADER_CHECKSUM] = 255;
    s[RECORD_NUMBER] = 255;
    s[RECORD_CHECKSUM] = 255;
    s[DATA_CHECKSUM] = 255;
    PanelFlags flags = {};
    SectorDetails d = describe(s, STATUS_SOUND, flags);
    EXPECT_STREQ(d.sector_number_line.text, "Sector number: 255");
    EXPECT_STREQ(d.header_checksum_line.text, "Header checksum: 255");
    EXPECT_STREQ(d.record_number_line.text, "Record number: 255");
    EXPECT_STREQ(d.record_checksum_line.text, "Record checksum: 255");
    EXPECT_STREQ(d.data_checksum_line.text, "Data checksum: 255");
    EXPECT_STREQ(data_length_text(d), "Data length: 65535");
}

TEST(DescribeSector, a_free_sector_has_no_type_or_data_length_and_keeps_the_length_flag)
{
    format_cartridge(image, 1, "CART");
    const uint8_t* s = sector_at(image, 0);
    for (bool before : {false, true}) {
        PanelFlags flags = {true, true, true, before};
        SectorDetails d = describe(s, STATUS_FREE, flags);
        EXPECT_TRUE(d.sector_free);
        EXPECT_STREQ(d.type_line, "");
        EXPECT_STREQ(data_length_text(d), "");
        EXPECT_EQ(flags.data_length_bad, before);
        EXPECT_FALSE(flags.header_checksum_bad);
        EXPECT_STREQ(d.sector_number_line.text, "Sector number: 1");
        EXPECT_STREQ(d.record_number_line.text, "Record number: 0");
        EXPECT_STREQ(d.cartridge_name, "CART      ");
        EXPECT_FALSE(d.end_of_file);
    }
}

// A free record's data is never checked (an erase leaves old data behind):
// the map and check count a free sector with a failing data checksum as
// sound, and the panel agrees: a note, no red. A file's record is checked.
TEST(DescribeSector, a_free_sectors_data_checksum_is_noted_as_not_checked_and_never_flagged)
{
    struct Case {
        const char* what;
        bool free;
        uint8_t stored;  // the data checksum byte
        const char* line;
        bool bad;
    };
    const Case cases[] = {
        {"free, stale data under a checksum that fails", true, 255, "Data checksum: 255 (not checked)", false},
        {"free, a checksum that holds", true, 0, "Data checksum: 0 (not checked)", false},
        {"a file's record whose checksum fails", false, 255, "Data checksum: 255", true},
    };
    Catalogue catalogue;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        format_cartridge(image, 2, "CART");
        if (!c.free)
            write_record(image, 0, "prog", RECORD_FLAG_FILE | RECORD_FLAG_EOF, 0, 200);
        uint8_t* s = sector_at(image, 0);
        std::memset(s + DATA, 0, SECTOR_DATA_SIZE);
        s[DATA_CHECKSUM] = c.stored;  // 255 never holds: a sum modulo 255
        build_catalogue_tables(image, catalogue);
        ASSERT_EQ((catalogue.sector_status[0] & SECTOR_FREE) != 0, c.free);
        ASSERT_EQ(sector_sound(s), c.free);
        SectorDetails d;
        init_sector_details(d);
        PanelFlags flags = {false, false, !c.bad, false};
        describe_image_sector(image, catalogue, 0, d, flags);
        EXPECT_STREQ(d.data_checksum_line.text, c.line);
        EXPECT_EQ(flags.data_checksum_bad, c.bad);
    }
}

TEST(DescribeSector, a_line_reused_for_a_shorter_number_keeps_no_old_digits)
{
    SectorDetails d;
    init_sector_details(d);
    PanelFlags flags = {};
    uint8_t* s = sound_sector();
    s[SECTOR_NUMBER] = 254;
    set_record_length(s, 512);
    describe_sector(s, STATUS_SOUND, d, flags);
    EXPECT_STREQ(d.sector_number_line.text, "Sector number: 254");
    // A free sector in between must not spoil the data-length line's prefix.
    format_cartridge(image, 1, "CART");
    describe_sector(sector_at(image, 0), STATUS_FREE, d, flags);
    s = sound_sector();
    s[SECTOR_NUMBER] = 0;
    set_record_length(s, 7);
    describe_sector(s, STATUS_SOUND, d, flags);
    EXPECT_STREQ(d.sector_number_line.text, "Sector number: 0");
    EXPECT_STREQ(data_length_text(d), "Data length: 7");
}

TEST(DescribeSector, shows_the_kind_and_the_warning_labels_from_the_flag_bits)
{
    struct Case {
        uint8_t header_flag, record_flag;
        bool wrong_header, wrong_record, end_of_file;
        const char* type;
    };
    const Case cases[] = {
        {1, 6, false, false, true, "Type: file"},   {0, 6, true, false, true, "Type: file"},
        {0xFE, 4, true, false, false, "Type: file"}, {0xFF, 2, false, false, true, "Type: stream"},
        {1, 0, false, false, false, "Type: stream"}, {1, 1, false, true, false, "Type: stream"},
        {1, 7, false, true, true, "Type: file"},    {1, 0xF8, false, false, false, "Type: stream"},
    };
    for (const Case& c : cases) {
        uint8_t* s = sound_sector();
        s[HEADER_FLAG] = c.header_flag;
        s[RECORD_FLAG] = c.record_flag;
        seal_sector(s);
        PanelFlags flags = {};
        SectorDetails d = describe(s, STATUS_BAD, flags);
        SCOPED_TRACE(std::to_string(c.header_flag) + " " + std::to_string(c.record_flag));
        EXPECT_EQ(d.wrong_header_flag, c.wrong_header);
        EXPECT_EQ(d.wrong_record_flag, c.wrong_record);
        EXPECT_EQ(d.end_of_file, c.end_of_file);
        EXPECT_STREQ(d.type_line, c.type);
        // A wrong flag bit shows only through its label, not through the checksum flags.
        EXPECT_FALSE(flags.header_checksum_bad);
        EXPECT_FALSE(flags.record_checksum_bad);
    }
}

// A used sector copied over a free one: both copies say their number is
// repeated, whatever else they show; a copy whose header fails does not count.
TEST(DescribeSector, either_copy_of_a_repeated_number_says_so)
{
    struct Case {
        const char* what;
        void (*spoil)();  // on the copy at sector 5 of sector 2, number 6
        bool repeated;      // at sectors 2 and 5
        bool wrong_header;  // at sector 5
    };
    const Case cases[] = {
        {"a whole copy", [] {}, true, false},
        {"a copy with a bad data checksum", [] { ++sector_at(image, 5)[DATA_CHECKSUM]; }, true, false},
        {"a copy with a bad header checksum", [] { ++sector_at(image, 5)[HEADER_CHECKSUM]; }, false, false},
        {"a copy with header flag 0",
         [] {
             sector_at(image, 5)[HEADER_FLAG] = 0;
             seal_sector(sector_at(image, 5));
         },
         false, true},
    };
    Catalogue catalogue;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        format_cartridge(image, 8, "CART");
        lay_records(image, 2, "a", "prog");
        copy_sector(image, 2, 5);
        c.spoil();
        build_catalogue_tables(image, catalogue);
        for (int sector = 0; sector < 8; ++sector) {
            SectorDetails d;
            init_sector_details(d);
            PanelFlags flags = {};
            describe_image_sector(image, catalogue, sector, d, flags);
            EXPECT_EQ(d.number_repeated, c.repeated && (sector == 2 || sector == 5)) << "sector " << sector;
            EXPECT_EQ(d.wrong_header_flag, c.wrong_header && sector == 5) << "sector " << sector;
            const int number = sector == 5 ? 6 : 8 - sector;
            EXPECT_EQ(std::string(d.sector_number_line.text), "Sector number: " + std::to_string(number));
        }
    }
}

TEST(DescribeSector, names_go_through_the_spectrum_name_formatter)
{
    uint8_t* s = sound_sector();
    const uint8_t cartridge[10] = {0x60, 'a', 0x7F, ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    const uint8_t file[10] = {0xF9, 'x', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    std::memcpy(s + CARTRIDGE_NAME, cartridge, 10);
    std::memcpy(s + FILE_NAME, file, 10);
    PanelFlags flags = {};
    SectorDetails d = describe(s, STATUS_BAD, flags);
    EXPECT_STREQ(d.cartridge_name, "\xA3" "a\xA9       ");
    EXPECT_STREQ(d.file_name, "RANDOMIZE x        ");
}

}  // namespace
