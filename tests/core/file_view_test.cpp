// view_file's choice of view and what it is made from: screens of either
// length at any address, code and hex dumps from the start address, and
// entries that stop short.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "image/catalogue_entry.h"
#include "tests/support/basic_builder.h"
#include "tests/support/cartridge_builder.h"
#include "tests/support/image_files.h"
#include "tests/support/spoiled_dumps.h"
#include "tests/support/test_files.h"
#include "view/file_view.h"
#include "view/screen_pixels.h"

namespace {

CartridgeImage image;
Catalogue catalogue;

// The entry of that name on the test's cartridge, -1 when none.
int entry_named(const char* name)
{
    for (int k = 0; k < catalogue.file_count; ++k)
        if (std::equal(entry_name(image, catalogue, k), entry_name(image, catalogue, k) + SPECTRUM_NAME_LENGTH,
                       padded_name(name).bytes))
            return k;
    return -1;
}

// One file, its contents given, on a fresh cartridge, on every other sector.
void cartridge_with(const std::vector<uint8_t>& contents, bool is_file = true)
{
    format_cartridge(image, 60);
    int sectors[30];
    for (int i = 0; i < 30; ++i)
        sectors[i] = 2 * i + 1;
    write_file(image, sectors, "one", is_file, contents.data(), int(contents.size()));
    ASSERT_TRUE(build_catalogue_tables(image, catalogue));
    ASSERT_EQ(catalogue.file_count, 1);
}

std::vector<uint8_t> counting(int count)
{
    std::vector<uint8_t> bytes(size_t(count), 0);
    for (int i = 0; i < count; ++i)
        bytes[size_t(i)] = uint8_t(i * 7 + 1);
    return bytes;
}

// A Bytes file is a screen by its length alone; the address does not matter.
TEST(FileView, bytes_files_by_length)
{
    struct Case {
        int length;
        uint16_t start;
        FileViewKind kind;
    };
    const Case CASES[] = {
        {SCREEN_FILE_SIZE, 16384, FILE_VIEW_SCREEN},  {SCREEN_FILE_SIZE, 32768, FILE_VIEW_SCREEN},
        {SCREEN_BITMAP_SIZE, 0, FILE_VIEW_SCREEN},    {SCREEN_BITMAP_SIZE, 50000, FILE_VIEW_SCREEN},
        {SCREEN_FILE_SIZE + 1, 16384, FILE_VIEW_CODE}, {SCREEN_FILE_SIZE - 1, 16384, FILE_VIEW_CODE},
        {SCREEN_BITMAP_SIZE + 1, 16384, FILE_VIEW_CODE}, {1, 16384, FILE_VIEW_CODE},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(std::to_string(c.start) + "," + std::to_string(c.length));
        const std::vector<uint8_t> payload = counting(c.length);
        cartridge_with(spectrum_file_contents(3, c.start, payload));
        const FileView view = view_file(image, catalogue, 0, false);
        EXPECT_EQ(view.kind, c.kind);
        EXPECT_EQ(view.bytes, payload);
        EXPECT_EQ(view.address, c.start);
        EXPECT_EQ(view.stop, "");
        if (c.kind == FILE_VIEW_SCREEN) {
            std::vector<uint8_t> pixels;
            draw_screen(payload.data(), c.length, c.length, pixels);
            EXPECT_EQ(view.pixels, pixels);
            EXPECT_EQ(view.lines.size(), 1u);
        } else {
            EXPECT_EQ(view.lines.size(), size_t(c.length + 15) / 16);
            EXPECT_EQ(view.pixels.size(), 0u);
        }
    }
}

// With `hex` every kind is dumped, from the start address of a program or
// code (addresses, which wrap), from offset 0 for an array (its start holds
// the variable's name) and a stream.
TEST(FileView, hex_dumps_any_entry_from_its_address)
{
    struct Case {
        uint8_t type;
        bool is_file;
        uint32_t address;
        DumpColumn column;
        const char* first_row;
    };
    const Case CASES[] = {
        {0, true, 23755, DUMP_ADDRESSES, "5CCB  01 08 0F 16 1D 24 2B 32 39 40 47 4E 55 5C 63 6A  .....$+29@GNU\\cj"},
        {1, true, 0, DUMP_OFFSETS, "0000  01 08 0F 16 1D 24 2B 32 39 40 47 4E 55 5C 63 6A  .....$+29@GNU\\cj"},
        {2, true, 0, DUMP_OFFSETS, "0000  01 08 0F 16 1D 24 2B 32 39 40 47 4E 55 5C 63 6A  .....$+29@GNU\\cj"},
        {3, true, 23755, DUMP_ADDRESSES, "5CCB  01 08 0F 16 1D 24 2B 32 39 40 47 4E 55 5C 63 6A  .....$+29@GNU\\cj"},
        {3, false, 0, DUMP_OFFSETS, "0000  03 64 00 CB 5C FF FF FF FF 01 08 0F 16 1D 24 2B  .d..\\.........$+"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(std::to_string(c.type) + (c.is_file ? " file" : " stream"));
        cartridge_with(spectrum_file_contents(c.type, 23755, counting(100)), c.is_file);
        const FileView view = view_file(image, catalogue, 0, true);
        EXPECT_EQ(view.kind, FILE_VIEW_CODE);
        EXPECT_EQ(view.address, c.address);
        EXPECT_EQ(view.dump_column, c.column);
        ASSERT_FALSE(view.lines.empty());
        EXPECT_EQ(view.lines[0], c.first_row);
        EXPECT_EQ(view.lines.size(), (view.bytes.size() + 15) / 16);
    }
}

// The sample screens: the same picture on two cartridges, drawn from the
// bytes after the FileHeader; with `hex`, its 432 rows from 16384.
TEST(FileView, the_sample_screens)
{
    std::vector<uint8_t> pixels[2];
    const char* const CARTRIDGES[2][2] = {{"healthy.mdr", "screen"}, {"full.mdr", "picture"}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(CARTRIDGES[i][0]);
        ASSERT_TRUE(load_image(SAMPLES + CARTRIDGES[i][0], image));
        build_catalogue_tables(image, catalogue);
        const int entry = entry_named(CARTRIDGES[i][1]);
        ASSERT_GE(entry, 0);
        const FileView view = view_file(image, catalogue, entry, false);
        EXPECT_EQ(view.kind, FILE_VIEW_SCREEN);
        EXPECT_EQ(view.stop, "");
        EXPECT_EQ(view.address, 16384u);
        ASSERT_EQ(view.bytes.size(), size_t(SCREEN_FILE_SIZE));
        EXPECT_EQ(view.lines, std::vector<SpectrumText>{
                                  "Bytes 16384,6912: a screen of 256 x 192 pixels in 32 x 24 colour cells"});
        pixels[i] = view.pixels;
        const FileView hex = view_file(image, catalogue, entry, true);
        EXPECT_EQ(hex.kind, FILE_VIEW_CODE);
        EXPECT_EQ(hex.lines.size(), 432u);
        EXPECT_EQ(hex.lines[0].substr(0, 6), "4000  ");
        EXPECT_EQ(hex.lines[431].substr(0, 6), "5AF0  ");
    }
    EXPECT_EQ(pixels[0], pixels[1]);
    EXPECT_EQ(pixels[0].size(), size_t(SCREEN_WIDTH * SCREEN_HEIGHT));
}

// A screen whose record 5 is on a bad sector: the records before it drawn,
// the rest missing, and the sentence that says so.
TEST(FileView, a_damaged_screen_is_drawn_as_far_as_it_goes)
{
    const std::vector<uint8_t> payload = counting(SCREEN_FILE_SIZE);
    cartridge_with(spectrum_file_contents(3, 16384, payload));
    sector_at(image, chain_sector(catalogue, 0, 5))[DATA + 7] ^= 0x40;
    ASSERT_TRUE(build_catalogue_tables(image, catalogue));
    const FileView view = view_file(image, catalogue, 0, false);
    EXPECT_EQ(view.kind, FILE_VIEW_SCREEN);
    const int shown = 5 * SECTOR_DATA_SIZE - FILE_HEADER_SIZE;
    EXPECT_EQ(view.bytes, std::vector<uint8_t>(payload.begin(), payload.begin() + shown));
    EXPECT_EQ(view.stop, "stops after 2560 bytes: record 5 on bad sector 11; the screen stops after 2551 of its "
                         "6912 bytes");
    std::vector<uint8_t> pixels;
    draw_screen(payload.data(), shown, SCREEN_FILE_SIZE, pixels);
    EXPECT_EQ(view.pixels, pixels);
}

// Whatever the cartridge: the view is made of the entry's bytes and no more,
// a damaged entry's says where it stops, a screen has its pixels, a hex dump
// a row for every 16 bytes. On every cartridge at hand and on worn reads of them.
TEST(FileView, every_entry_of_every_cartridge_and_of_spoiled_reads)
{
    static CartridgeImage dumps[SPOILED_DUMPS];
    for (const std::string& path : cartridge_paths()) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(load_image(path, image));
        const CartridgeImage original = image;
        make_spoiled_dumps(original, 7, dumps);
        for (int d = -1; d < SPOILED_DUMPS; ++d) {
            image = d < 0 ? original : dumps[d];
            build_catalogue_tables(image, catalogue);
            for (int k = 0; k < catalogue.file_count; ++k) {
                SCOPED_TRACE("dump " + std::to_string(d) + ", #" + std::to_string(k + 1));
                for (bool hex : {false, true}) {
                    const FileView view = view_file(image, catalogue, k, hex);
                    EXPECT_LE(view.bytes.size(), size_t(catalogue.entries[k].file_size));
                    EXPECT_TRUE(!damaged(image, catalogue, k) || !view.stop.empty());
                    EXPECT_EQ(view.pixels.size(), view.kind == FILE_VIEW_SCREEN ? size_t(SCREEN_WIDTH * SCREEN_HEIGHT) : 0u);
                    EXPECT_TRUE(!hex || view.lines.size() == (view.bytes.size() + 15) / 16);
                }
            }
        }
    }
}

// Too short for a FileHeader, or nothing read at all: a dump of what is there.
TEST(FileView, without_a_file_header_the_bytes_are_dumped)
{
    cartridge_with({3, 0x00, 0x1B, 0x00, 0x40});
    FileView view = view_file(image, catalogue, 0, false);
    EXPECT_EQ(view.kind, FILE_VIEW_CODE);
    EXPECT_EQ(view.lines, std::vector<SpectrumText>{"0000  03 00 1B 00 40                                   ....@"});

    cartridge_with(spectrum_file_contents(3, 16384, counting(SCREEN_FILE_SIZE)));
    sector_at(image, first_sector(catalogue, 0))[DATA_CHECKSUM] ^= 1;
    ASSERT_TRUE(build_catalogue_tables(image, catalogue));
    view = view_file(image, catalogue, 0, false);
    EXPECT_EQ(view.kind, FILE_VIEW_CODE);
    EXPECT_TRUE(view.lines.empty());
    EXPECT_EQ(view.stop, "shows nothing: record 0 on bad sector 1");
}


// Each kind by its FileHeader (a stream by its record flag): the lines its own view makes.
TEST(FileView, programs_arrays_and_streams_get_their_views)
{
    std::vector<uint8_t> program = basic_line(10, "[PRINT]a");
    const size_t program_length = program.size();
    program.insert(program.end(), {0x61, 0, 0, 7, 0, 0});  // a = 7
    const std::vector<uint8_t> numbers = {1, 2, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};  // s(2): 1, -1
    const std::vector<uint8_t> characters = {2, 2, 0, 2, 0, 'a', 'b', 0x60, 0x7F};           // t$(2,2)
    struct Case {
        std::vector<uint8_t> contents;
        bool is_file;
        FileViewKind kind;
        std::vector<SpectrumText> lines;
    } cases[] = {
        {spectrum_file_contents(0, 23813, program, uint16_t(program_length), 10), true, FILE_VIEW_PROGRAM,
         {"   10 PRINT a", "a=7", "Autostart: line 10"}},
        {spectrum_file_contents(1, 0x9300, numbers), true, FILE_VIEW_NUMBER_ARRAY, {"DIM s(2)", "s(1)=1", "s(2)=-1"}},
        {spectrum_file_contents(2, 0xD400, characters), true, FILE_VIEW_CHARACTER_ARRAY,
         {"DIM t$(2,2)", "t$(1)=\"ab\"", "t$(2)=\"\x60\x7F\""}},
        // ENTER leaves the ROM's spacing flag alone: "i" still calls for a space before PRINT.
        {{'h', 'i', 0x0D, 0xF5, 0x0D}, false, FILE_VIEW_STREAM, {"hi", " PRINT "}},
    };
    for (const Case& c : cases) {
        cartridge_with(c.contents, c.is_file);
        const FileView view = view_file(image, catalogue, 0, false);
        EXPECT_EQ(view.kind, c.kind);
        EXPECT_EQ(view.lines, c.lines);
        EXPECT_EQ(view.stop, "");
    }
    EXPECT_EQ(view_file(image, catalogue, 0, true).kind, FILE_VIEW_CODE);  // --hex: any entry as a dump
}

// A program whose record 1 is on a bad sector: the lines of record 0, the
// one cut at its end, and both reasons in one sentence.
TEST(FileView, a_damaged_program_is_listed_as_far_as_it_goes)
{
    std::vector<uint8_t> program;
    for (int number = 10; number <= 200; number += 10) {
        std::vector<uint8_t> line = basic_line(number, "[REM]" + std::string(25, 'x'));  // 31 bytes
        program.insert(program.end(), line.begin(), line.end());
    }
    cartridge_with(spectrum_file_contents(0, 23813, program, uint16_t(program.size()), 10));
    sector_at(image, chain_sector(catalogue, 0, 1))[DATA + 7] ^= 0x40;
    ASSERT_TRUE(build_catalogue_tables(image, catalogue));
    const FileView view = view_file(image, catalogue, 0, false);
    EXPECT_EQ(view.kind, FILE_VIEW_PROGRAM);
    // 503 bytes after the FileHeader: 16 lines of 31, then 7 of line 170.
    ASSERT_EQ(view.program.lines.size(), 17u);
    EXPECT_EQ(view.lines[16], "  170 REM xx");
    EXPECT_EQ(view.stop, "stops after 512 bytes: record 1 on bad sector 3; line 170 claims 27 bytes, but the "
                         "program ends after 3");
}

}  // namespace
