// A TAP made here from first principles, with every kind of file and the
// sizes at record boundaries, added to a blank cartridge and exported back:
// the same blocks, and tzxlist from the Fuse emulator's utilities passes every
// checksum.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "image/add_file.h"
#include "image/blank_cartridge.h"
#include "image/cartridge_edit.h"
#include "tape/tap_reader.h"
#include "tests/support/cartridge_builder.h"
#include "tests/support/export_streams.h"
#include "tests/support/tap_builder.h"
#include "tests/support/test_files.h"
#include "tests/support/posix/tool_output.h"

namespace {

CartridgeImage image;
Catalogue catalogue;
TapFiles files;

// 10 PRINT "HI": line number big-endian, length, PRINT token, the string, ENTER.
const Bytes PROGRAM = {0x00, 0x0A, 0x06, 0x00, 0xF5, '"', 'H', 'I', '"', 0x0D};
// DIM s(3): one dimension of 3, then three numbers in the 5-byte integer form.
const Bytes NUMBERS = {1, 3, 0, 0, 0, 7, 0, 0, 0, 0, 8, 0, 0, 0, 0, 9, 0, 0};
// DIM a$(4) holding "LOOP".
const Bytes CHARACTERS = {1, 4, 0, 'L', 'O', 'O', 'P'};
// A data block's length field counts flag and checksum: 65535 - 2 bytes is the most a TAP file carries.
constexpr int LARGEST_TAP_PAYLOAD = 65533;

struct Listed {
    const char* name;
    const char* tzxlist_says;
};

TEST(TapAdd, FilesAddedFromATapExportAsTheSameBlocksAndTzxlistPassesThem)
{
    const Bytes tap = joined({
        tap_standard_file(0, "hello", 10, uint16_t(PROGRAM.size()), PROGRAM),
        tap_standard_file(0, "nostart", 0x8000, uint16_t(PROGRAM.size()), PROGRAM),
        tap_standard_file(3, "code", 30000, 32768, pattern_bytes(1000, 1)),
        tap_standard_file(1, "nums", 0x9300, 32768, NUMBERS),
        tap_standard_file(2, "chars", 0xC100, 32768, CHARACTERS),
        tap_standard_file(3, "screen", 16384, 32768, pattern_bytes(6912, 2)),
        tap_standard_file(3, "c503", 40000, 32768, pattern_bytes(503, 3)),
        tap_standard_file(3, "c504", 40000, 32768, pattern_bytes(504, 4)),
        tap_standard_file(3, "largest", 0, 32768, pattern_bytes(LARGEST_TAP_PAYLOAD, 5)),
    });
    ASSERT_EQ(read_tap_files(tap.data(), tap.size(), nullptr, files).verdict, TAP_DONE);
    ASSERT_EQ(files.count, 9);
    std::vector<NewEntry> entries(size_t(files.count));
    for (int i = 0; i < files.count; ++i)
        new_entry_from_tap_file(files.files[i], entries[size_t(i)]);

    ASSERT_EQ(format_blank_cartridge(image, CARTRIDGE_MAX_SECTORS, padded_name("TAPES").bytes).verdict, FORMAT_DONE);
    ASSERT_TRUE(build_catalogue_tables(image, catalogue));
    ASSERT_EQ(add_entries(image, catalogue, entries.data(), files.count, {false, false}).verdict, ADD_DONE);
    ASSERT_TRUE(build_catalogue_tables(image, catalogue));
    ASSERT_EQ(catalogue.file_count, 9);

    Bytes exported;
    for (const NewEntry& entry : entries) {
        const int e = entry_named(image, catalogue, entry.name);
        ASSERT_GE(e, 0);
        EXPECT_FALSE(damaged(image, catalogue, e));
        Bytes one = tap_stream(image, catalogue, e);
        exported.insert(exported.end(), one.begin(), one.end());
    }
    EXPECT_EQ(autostart_normalised(exported), autostart_normalised(tap));

    char dir_template[] = "/tmp/loopcart-tap-add-XXXXXX";
    ASSERT_NE(mkdtemp(dir_template), nullptr);
    const std::string path = std::string(dir_template) + "/added.tap";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(exported.data(), 1, exported.size(), f);
    std::fclose(f);
    const std::string listing = tool_output("tzxlist '" + path + "' 2>&1");
    tool_output(std::string("rm -rf '") + dir_template + "'");

    EXPECT_EQ(count_of(listing, "Block type 0x10 (Standard Speed Data)"), 18) << listing;
    EXPECT_EQ(count_of(listing, "(PASS)"), 18) << listing;
    EXPECT_EQ(count_of(listing, "(FAIL)"), 0) << listing;
    const Listed listed[] = {
        {"hello", "Program: \"hello     \" LINE 10\n"},
        {"nostart", "Program: \"nostart   \"\n"},
        {"code", "Bytes: \"code      \" CODE  30000, 1000\n"},
        {"nums", "Number Array: \"nums      \" DATA S()"},
        {"chars", "Character Array: \"chars     \" DATA A$()"},
        {"screen", "Bytes: \"screen    \" SCREEN$  16384, 6912\n"},
        {"c503", "Datablock length: 503\n"},
        {"c504", "Datablock length: 504\n"},
        {"largest", "Datablock length: 65533\n"},
    };
    for (const Listed& l : listed)
        EXPECT_EQ(count_of(listing, l.tzxlist_says), 1) << l.name << ": " << l.tzxlist_says << "\n" << listing;
}

}  // namespace
