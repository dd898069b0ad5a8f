// TAP exports of the sample cartridges read back by an independent reader:
// tzxlist and listbasic from the Fuse emulator's utilities.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <vector>
#include "export/file_export.h"
#include "export/tap_export.h"
#include "tests/support/test_files.h"
#include "tests/support/posix/tool_output.h"

namespace {

CartridgeImage image;
Catalogue catalogue;

bool load(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    size_t n = std::fread(image.storage, 1, sizeof image.storage, f);
    std::fclose(f);
    MdrSize size = check_mdr_size(n);
    if (size.verdict != MDR_SIZE_OK)
        return false;
    image.sector_count = size.sector_count;
    build_catalogue_tables(image, catalogue);
    return true;
}

std::vector<std::string> sample_paths()
{
    std::vector<std::string> paths;
    if (DIR* d = opendir(LOOPCART_SAMPLES_DIR)) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name.size() > 4 && name.substr(name.size() - 4) == ".mdr")
                paths.push_back(std::string(LOOPCART_SAMPLES_DIR) + "/" + name);
        }
        closedir(d);
    }
    return paths;
}

void write_tap(const std::string& path, int file)
{
    TapPrefix prefix;
    init_tap_prefix(prefix);
    fill_tap_prefix(prefix, image, catalogue, file);
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(prefix.bytes, 1, TAP_PREFIX_SIZE, f);
    for (int k = 0; k < chain_length(catalogue, file); ++k) {
        ExportBlock b = export_block(image, catalogue, file, k, EXPORT_FORM_PAYLOAD);
        std::fwrite(b.bytes, 1, size_t(b.count), f);
    }
    uint8_t checksum = tap_data_checksum(image, catalogue, file);
    std::fwrite(&checksum, 1, 1, f);
    std::fclose(f);
}

TEST(TapExport, EveryExportableSampleFileReadsBackAsTwoSoundBlocks)
{
    std::vector<std::string> samples = sample_paths();
    ASSERT_FALSE(samples.empty()) << "no samples in " << LOOPCART_SAMPLES_DIR;
    char dir_template[] = "/tmp/loopcart-tap-XXXXXX";
    ASSERT_NE(mkdtemp(dir_template), nullptr);
    int checked = 0;
    int programs_listed = 0;
    for (const std::string& sample : samples) {
        ASSERT_TRUE(load(sample)) << sample;
        for (int file = 0; file < catalogue.file_count; ++file) {
            if (export_verdict(image, catalogue, file, EXPORT_FORM_TAP, true) != EXPORT_ALLOWED)
                continue;
            SCOPED_TRACE(sample + " file " + std::to_string(file));
            std::string tap = std::string(dir_template) + "/export.tap";
            write_tap(tap, file);
            std::string listing = tool_output("tzxlist '" + tap + "' 2>&1");
            const uint8_t* header = sector_data(sector_at(image, first_sector(catalogue, file)));
            int payload = export_size(image, catalogue, file, EXPORT_FORM_PAYLOAD);

            EXPECT_EQ(count_of(listing, "Block type 0x10 (Standard Speed Data)"), 2) << listing;
            EXPECT_EQ(count_of(listing, "(PASS)"), 2) << listing;
            EXPECT_EQ(count_of(listing, "(FAIL)"), 0) << listing;
            EXPECT_NE(listing.find("Block length: 19 bytes"), std::string::npos) << listing;
            // The data block holds the flag, the payload and the checksum.
            EXPECT_NE(listing.find("Block length: " + std::to_string(payload + 2) + " bytes"), std::string::npos)
                << listing;
            // The header's length is the data block's: a damaged file's is cut to what it holds.
            EXPECT_NE(listing.find("zxlength: " + std::to_string(payload) + ","), std::string::npos) << listing;
            EXPECT_NE(listing.find("parameter2: " + std::to_string(program_length(header))), std::string::npos)
                << listing;

            if (file_type(header) == 0 && header[AUTOSTART_LINE + 1] < 0x40) {
                EXPECT_NE(listing.find("LINE " + std::to_string(autostart_line(header))), std::string::npos)
                    << listing;
                std::string basic = tool_output("listbasic '" + tap + "' 2>&1; echo \"exit=$?\"");
                EXPECT_NE(basic.find("exit=0"), std::string::npos) << basic;
                // Every program line starts with its number; the listing has at least one.
                EXPECT_GT(count_of(basic, "\n"), 1) << basic;
                ++programs_listed;
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 3);
    EXPECT_GT(programs_listed, 0);
    tool_output(std::string("rm -rf '") + dir_template + "'");
}

TEST(TapExport, HealthyDemoProgramListsAsItsReadmeSays)
{
    ASSERT_TRUE(load(std::string(LOOPCART_SAMPLES_DIR) + "/healthy.mdr"));
    ASSERT_EQ(catalogue.file_count, 6);
    char dir_template[] = "/tmp/loopcart-tap-XXXXXX";
    ASSERT_NE(mkdtemp(dir_template), nullptr);
    std::string tap = std::string(dir_template) + "/demo.tap";
    write_tap(tap, 0);
    std::string basic = tool_output("listbasic '" + tap + "' 2>&1");
    for (const char* line : {"   10 REM Loopcart demo\n", "   20 BORDER 1: PAPER 1: INK 7: CLS \n",
                             "  130 PAUSE 0: GO TO 20\n", " 1000 DATA 120,85,240,99,180\n"})
        EXPECT_NE(basic.find(line), std::string::npos) << line << " not in\n" << basic;
    std::string listing = tool_output("tzxlist '" + tap + "' 2>&1");
    EXPECT_NE(listing.find("Program: \"demo      \" LINE 10"), std::string::npos) << listing;
    tool_output(std::string("rm -rf '") + dir_template + "'");
}

}  // namespace
