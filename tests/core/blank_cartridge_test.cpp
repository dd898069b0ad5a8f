// format_blank_cartridge against the real cartridges' freshly formatted
// sectors, at the ends of its range, and its refusals.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "image/blank_cartridge.h"
#include "image/catalogue.h"
#include "tests/support/image_files.h"
#include "tests/support/test_files.h"

namespace {

CartridgeImage image;
CartridgeImage real;
Catalogue catalogue;

struct RealCase {
    const char* file;
    const char* name;  // its cartridge name, padded
};

// The real cartridges whose formatter left header_flag 1 and spare bytes 0:
// formatted with the same name and count, a sector carrying number n must
// equal, byte for byte, the real sector carrying n wherever the real one was
// never written since (all of its record and data 0).
TEST(BlankCartridge, SectorsEqualTheRealCartridgesUnusedSectorsOfTheSameNumber)
{
    SKIP_WITHOUT_SHARED(SHARED);
    const RealCase cases[] = {
        {"pico-if1-test_image_32blk.mdr", "32blkmdr  "},
        {"pico-if1-a1_180.mdr", "A1        "},
    };
    for (const RealCase& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(load_image(SHARED + c.file, real));
        const int n = real.sector_count;
        ASSERT_EQ(format_blank_cartridge(image, n, reinterpret_cast<const uint8_t*>(c.name)).verdict, FORMAT_DONE);
        ASSERT_EQ(image.sector_count, n);
        int compared = 0;
        for (int p = 0; p < n; ++p) {
            const uint8_t* r = sector_at(real, p);
            bool untouched = true;
            for (int i = RECORD_FLAG; i < SECTOR_SIZE; ++i)
                untouched = untouched && r[i] == 0;
            if (!untouched)
                continue;
            // Our position n - number carries that number.
            const uint8_t* ours = sector_at(image, n - sector_number(r));
            EXPECT_EQ(std::memcmp(ours, r, SECTOR_SIZE), 0) << "number " << int(sector_number(r));
            ++compared;
        }
        EXPECT_GT(compared, n / 2);
        EXPECT_EQ(write_protect(image), 0);
    }
}

TEST(BlankCartridge, NumbersCountDownFromTheCountAndEverySectorIsFree)
{
    for (int n : {1, 2, 80, 254}) {
        SCOPED_TRACE(n);
        std::memset(&image, 0xAA, sizeof image);
        ASSERT_EQ(format_blank_cartridge(image, n, reinterpret_cast<const uint8_t*>("LOOP      ")).verdict,
                  FORMAT_DONE);
        ASSERT_EQ(image.sector_count, n);
        EXPECT_EQ(sector_number(sector_at(image, 0)), n);
        EXPECT_EQ(sector_number(sector_at(image, n - 1)), 1);
        for (int p = 0; p + 1 < n; ++p)
            EXPECT_EQ(sector_number(sector_at(image, p)), sector_number(sector_at(image, p + 1)) + 1);
        for (int p = 0; p < n; ++p) {
            const uint8_t* s = sector_at(image, p);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(cartridge_name(s)), 10), "LOOP      ");
            EXPECT_EQ(s[HEADER_FLAG], 1);
            EXPECT_EQ(s[HEADER_SPARE], 0);
            EXPECT_EQ(s[HEADER_SPARE + 1], 0);
        }
        EXPECT_EQ(write_protect(image), 0);
        ASSERT_TRUE(build_catalogue_tables(image, catalogue));
        EXPECT_EQ(catalogue.file_count, 0);
        for (int p = 0; p < n; ++p)
            EXPECT_EQ(catalogue.sector_status[p], SECTOR_FREE | SECTOR_TAKEN) << p;
    }
}

TEST(BlankCartridge, RefusedCountsChangeNothing)
{
    ASSERT_TRUE(load_image(SAMPLES + "healthy.mdr", real));
    for (int n : {0, -1, 255, 1000}) {
        SCOPED_TRACE(n);
        image = real;
        FormatResult result = format_blank_cartridge(image, n, reinterpret_cast<const uint8_t*>("LOOP      "));
        EXPECT_EQ(result.verdict, FORMAT_BAD_SECTOR_COUNT);
        EXPECT_EQ(result.sector_count, n);
        EXPECT_EQ(std::memcmp(&image, &real, sizeof image), 0);
    }
}

}  // namespace
