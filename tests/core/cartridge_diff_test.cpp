// Two images of a cartridge compared: a renamed file, a spoiled sector, a
// sector missing from one image, another label and write protection.
#include <gtest/gtest.h>
#include "tests/support/cartridge_builder.h"
#include "view/cartridge_diff.h"

namespace {

CartridgeImage a, b;
Catalogue ca, cb;

// "prog" (records 0 and 1) on sectors 2-3 and "data" on 5 of a 12-sector cartridge.
void lay(CartridgeImage& image)
{
    format_cartridge(image, 12, "GAMES");
    lay_records(image, 2, "0b", "prog");
    lay_records(image, 5, "a", "data", 300);
}

CartridgeDiff compare()
{
    build_catalogue_tables(a, ca);
    build_catalogue_tables(b, cb);
    return diff_cartridges(a, ca, b, cb);
}

TEST(CartridgeDiff, OneImageAgainstItselfIsAlike)
{
    lay(a);
    lay(b);
    const CartridgeDiff diff = compare();
    EXPECT_TRUE(diff.entries.empty());
    EXPECT_TRUE(diff.sectors.empty());
    EXPECT_TRUE(cartridges_alike(diff));
}

TEST(CartridgeDiff, RenamedFileIsOneRemovedAndOneAdded)
{
    lay(a);
    lay(b);
    lay_records(b, 5, "a", "other", 300);
    const CartridgeDiff diff = compare();
    ASSERT_EQ(diff.entries.size(), 2u);
    EXPECT_EQ(diff.entries[0].change, ENTRY_REMOVED);
    EXPECT_EQ(diff.entries[0].entry_a, 1);
    EXPECT_EQ(diff.entries[1].change, ENTRY_ADDED);
    EXPECT_EQ(diff.entries[1].entry_b, 1);
    ASSERT_EQ(diff.sectors.size(), 1u);
    EXPECT_EQ(diff.sectors[0].number, sector_number(sector_at(a, 5)));
    EXPECT_EQ(diff.sectors[0].parts, PART_DESCRIPTOR);
    EXPECT_TRUE(diff.sectors[0].sound_a && diff.sectors[0].sound_b);
    EXPECT_FALSE(cartridges_alike(diff));
}

TEST(CartridgeDiff, SpoiledDataChangesTheEntryAndNamesTheCopyThatFails)
{
    lay(a);
    lay(b);
    sector_at(b, 3)[DATA + 7] ^= 0x40;
    const CartridgeDiff diff = compare();
    ASSERT_EQ(diff.entries.size(), 1u);
    EXPECT_EQ(diff.entries[0].change, ENTRY_CHANGED);
    EXPECT_EQ(diff.entries[0].entry_a, 0);
    EXPECT_EQ(diff.entries[0].entry_b, 0);
    ASSERT_EQ(diff.sectors.size(), 1u);
    EXPECT_EQ(diff.sectors[0].position_a, 3);
    EXPECT_EQ(diff.sectors[0].position_b, 3);
    EXPECT_EQ(diff.sectors[0].parts, PART_DATA);
    EXPECT_TRUE(diff.sectors[0].sound_a);
    EXPECT_FALSE(diff.sectors[0].sound_b);
}

TEST(CartridgeDiff, SectorsPairByNumberWhereverTheyLie)
{
    lay(a);
    // The same sectors read from another place in the loop, the last one missing.
    format_cartridge(b, 11, "GAMES");
    for (int i = 0; i < 11; ++i)
        std::copy(sector_at(a, (i + 4) % 12), sector_at(a, (i + 4) % 12) + SECTOR_SIZE, sector_at(b, i));
    const CartridgeDiff diff = compare();
    ASSERT_EQ(diff.sectors.size(), 1u);
    EXPECT_EQ(diff.sectors[0].number, sector_number(sector_at(a, 3)));
    EXPECT_EQ(diff.sectors[0].position_a, 3);
    EXPECT_EQ(diff.sectors[0].position_b, -1);
    ASSERT_EQ(diff.entries.size(), 1u) << "prog lost its end record";
    EXPECT_EQ(diff.entries[0].change, ENTRY_CHANGED);
}

TEST(CartridgeDiff, AnotherLabelDiffersInEveryHeader)
{
    lay(a);
    format_cartridge(b, 12, "OTHER");
    lay_records(b, 2, "0b", "prog");
    lay_records(b, 5, "a", "data", 300);
    set_write_protect(b, true);
    const CartridgeDiff diff = compare();
    EXPECT_TRUE(diff.label_differs);
    EXPECT_TRUE(diff.protection_differs);
    EXPECT_TRUE(diff.entries.empty());
    ASSERT_EQ(diff.sectors.size(), 12u);
    for (const SectorDifference& d : diff.sectors)
        EXPECT_EQ(d.parts, PART_HEADER) << d.number;
}

// A sector whose header fails has no number to pair by: it is held against
// the other image's sector at its position.
TEST(CartridgeDiff, SectorsWithoutAValidHeaderCompareByPosition)
{
    lay(a);
    lay(b);
    sector_at(a, 8)[HEADER_CHECKSUM] ^= 1;
    sector_at(b, 8)[HEADER_CHECKSUM] ^= 1;  // bad alike in both: no difference
    sector_at(b, 9)[HEADER_CHECKSUM] ^= 1;
    const CartridgeDiff diff = compare();
    ASSERT_EQ(diff.sectors.size(), 2u);
    EXPECT_EQ(diff.sectors[0].number, sector_number(sector_at(a, 9)));
    EXPECT_EQ(diff.sectors[0].position_a, 9);
    EXPECT_EQ(diff.sectors[0].position_b, -1);
    EXPECT_EQ(diff.sectors[1].number, -1);
    EXPECT_EQ(diff.sectors[1].position_a, -1);
    EXPECT_EQ(diff.sectors[1].position_b, 9);
    EXPECT_FALSE(cartridges_alike(diff));
}

}  // namespace
