// The map cell's tooltip for each kind of sector: a file's record, a stream's, a free
// one, a bad one in no file, a FORMAT mark, and a position past the end.
#include <gtest/gtest.h>
#include "image/catalogue.h"
#include "tests/support/cartridge_builder.h"
#include "ui/main/map_tip_model.h"

namespace {

CartridgeImage image;
Catalogue catalogue;

TEST(MapCellTip, says_the_position_the_number_and_what_the_sector_holds)
{
    format_cartridge(image, 12, "TIPS");
    lay_records(image, 0, "0b", "demo", 100);
    lay_records(image, 3, "a", "log", 50, false);
    write_format_mark(image, 5);
    write_record(image, 7, "lost", RECORD_FLAG_FILE | RECORD_FLAG_EOF, 0, 60);
    sector_at(image, 7)[DATA + 3] ^= 1;  // its data checksum fails
    ASSERT_TRUE(build_catalogue_tables(image, catalogue));
    const int number_of_1 = sector_number(sector_at(image, 1));
    struct Case {
        int sector;
        std::string tip;
    };
    const Case cases[] = {
        {1, "Sector 1 (number " + std::to_string(number_of_1) + "): record 1 of file \"demo\""},
        {3, "Sector 3 (number " + std::to_string(sector_number(sector_at(image, 3))) + "): record 0 of stream \"log\""},
        {4, "Sector 4 (number " + std::to_string(sector_number(sector_at(image, 4))) + "): free"},
        {5, "Sector 5 (number " + std::to_string(sector_number(sector_at(image, 5))) + "): a FORMAT mark"},
        {7, "Sector 7 (number " + std::to_string(sector_number(sector_at(image, 7))) + "): bad, record 0 of file \"lost\""},
        {12, ""},
        {-1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(map_cell_tip(image, catalogue, c.sector), c.tip) << c.sector;

    sector_at(image, 9)[HEADER_CHECKSUM] ^= 1;  // no valid header: no number to give
    ASSERT_TRUE(build_catalogue_tables(image, catalogue));
    EXPECT_EQ(map_cell_tip(image, catalogue, 9), "Sector 9: bad, in no file");
}

}  // namespace
