// merge_dumps over dumps made here from the healthy sample: damage in each
// dump, dumps starting at other sectors or cut short, good copies that differ,
// free sectors' unused data, positions no dump has whole, numbers that cannot
// be placed, each refusal with `merged` left as it was; and spoiled dumps of
// every sample and real cartridge merged back byte for byte.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "image/catalogue.h"
#include "image/merge_dumps.h"
#include "tests/support/cartridge_builder.h"
#include "tests/support/image_files.h"
#include "tests/support/spoiled_dumps.h"
#include "tests/support/test_files.h"

namespace {

constexpr int N = 80;  // healthy.mdr: position p carries number 80 - p

CartridgeImage healthy;
CartridgeImage dumps[MERGE_DUMPS_MAX + 1];
CartridgeImage merged;
CartridgeImage merged_before;
MergeReport report;

void load_healthy()
{
    ASSERT_TRUE(load_image(SAMPLES + "healthy.mdr", healthy));
    ASSERT_EQ(healthy.sector_count, N);
}

// The healthy loop read from position `start`: its position i is healthy's (start + i) % N.
void rotated(CartridgeImage& dump, int start)
{
    dump = healthy;
    for (int i = 0; i < N; ++i)
        std::memcpy(sector_at(dump, i), sector_at(healthy, (start + i) % N), SECTOR_SIZE);
}

// Where healthy's position `p` lies in a dump read from `start`.
int in_rotated(int p, int start) { return (p - start + N) % N; }

enum Spoil { DATA_BYTE, HEADER_SUM, RECORD_SUM, HEADER_FLAG_CLEAR, RESEALED_DATA };

void spoil(CartridgeImage& dump, int position, Spoil how, uint8_t x = 0x20)
{
    uint8_t* s = sector_at(dump, position);
    switch (how) {
    case DATA_BYTE: s[DATA + 3] ^= x; break;
    case HEADER_SUM: s[HEADER_CHECKSUM] = uint8_t((s[HEADER_CHECKSUM] + 1) % 255); break;
    case RECORD_SUM: s[RECORD_CHECKSUM] = uint8_t((s[RECORD_CHECKSUM] + 1) % 255); break;
    case HEADER_FLAG_CLEAR: s[HEADER_FLAG] = 0; seal_sector(s); break;
    case RESEALED_DATA: s[DATA + 3] ^= x; seal_sector(s); break;  // good, but not the same
    }
}

MergeResult merge(int count)
{
    std::memset(&merged, 0xEE, sizeof merged);
    merged_before = merged;
    const CartridgeImage* list[MERGE_DUMPS_MAX + 1];
    for (int d = 0; d < count; ++d)
        list[d] = &dumps[d];
    return merge_dumps(list, count, merged, report);
}

struct Source {
    int position;
    int dump;
};

TEST(MergeDumps, DamageInEachDumpGivesBackTheHealthyCartridge)
{
    load_healthy();
    dumps[0] = healthy;
    spoil(dumps[0], 4, DATA_BYTE);           // demo record 0
    spoil(dumps[0], 12, HEADER_SUM);         // screen: its number comes from the countdown
    spoil(dumps[0], 52, RECORD_SUM);         // log record 1
    spoil(dumps[0], 70, HEADER_FLAG_CLEAR);  // an erased free sector
    rotated(dumps[1], 30);
    for (int p : {6, 40})
        spoil(dumps[1], in_rotated(p, 30), RECORD_SUM);
    spoil(dumps[1], in_rotated(60, 30), HEADER_SUM);
    rotated(dumps[2], 55);
    for (int p : {4, 20, 52})
        spoil(dumps[2], in_rotated(p, 55), DATA_BYTE);

    MergeResult result = merge(3);
    ASSERT_EQ(result.verdict, MERGE_DONE);
    EXPECT_EQ(difference_outside(healthy, merged), "");
    EXPECT_EQ(result.layout_dump, 0);
    EXPECT_EQ(result.from_other_dumps, 4);
    EXPECT_EQ(result.without_good_copy, 0);
    EXPECT_EQ(result.with_differences, 0);
    EXPECT_EQ(result.unused_data_differs, 0);
    EXPECT_EQ(result.unplaced, 0);
    const Source from_later[] = {{4, 1}, {12, 1}, {52, 1}, {70, 1}};
    for (int p = 0; p < N; ++p) {
        SCOPED_TRACE(p);
        int expected = 0;
        for (const Source& s : from_later)
            expected = s.position == p ? s.dump : expected;
        EXPECT_EQ(report.source[p], expected);
        EXPECT_EQ(report.sector_number[p], N - p);
        EXPECT_EQ(report.differing_dumps[p], 0u);
    }
}

TEST(MergeDumps, ADumpStartingAtAnotherSectorMatchesByNumber)
{
    load_healthy();
    for (int start : {1, 41, 79}) {
        SCOPED_TRACE(start);
        dumps[0] = healthy;
        spoil(dumps[0], 10, DATA_BYTE);
        spoil(dumps[0], 79, HEADER_SUM);
        rotated(dumps[1], start);
        ASSERT_EQ(merge(2).verdict, MERGE_DONE);
        EXPECT_EQ(difference_outside(healthy, merged), "");
        EXPECT_EQ(report.source[10], 1);
        EXPECT_EQ(report.source[79], 1);
    }
}

TEST(MergeDumps, InvalidHeadersTakeTheNumberOfTheCountdownFromTheNearestValidOne)
{
    load_healthy();
    dumps[0] = healthy;
    // 0 and 79 are neighbours round the loop; 11 is as near to 9 as to 13.
    for (int p : {0, 10, 11, 12, 79})
        spoil(dumps[0], p, HEADER_FLAG_CLEAR);
    dumps[1] = healthy;
    ASSERT_EQ(merge(2).verdict, MERGE_DONE);
    const Source numbers[] = {{0, 80}, {10, 70}, {11, 69}, {12, 68}, {79, 1}};
    for (const Source& n : numbers) {
        EXPECT_EQ(report.sector_number[n.position], n.dump) << n.position;
        EXPECT_EQ(report.source[n.position], 1) << n.position;
    }
    EXPECT_EQ(difference_outside(healthy, merged), "");
}

TEST(MergeDumps, OfTwoNeighboursAsNearTheEarlierOneGivesTheNumber)
{
    load_healthy();
    dumps[0] = healthy;
    spoil(dumps[0], 10, HEADER_FLAG_CLEAR);
    spoil(dumps[0], 11, HEADER_FLAG_CLEAR);
    spoil(dumps[0], 12, HEADER_FLAG_CLEAR);
    // 13 now says 40: counting from it, 11 would be 42; counting from 9 (71) it is 69.
    sector_at(dumps[0], 13)[SECTOR_NUMBER] = 40;
    seal_sector(sector_at(dumps[0], 13));
    dumps[1] = healthy;
    MergeResult result = merge(2);
    ASSERT_EQ(result.verdict, MERGE_DONE);
    EXPECT_EQ(report.sector_number[10], 70);
    EXPECT_EQ(report.sector_number[11], 69);
    EXPECT_EQ(report.sector_number[12], 41);
    // The first dump now has no number 67 nor 68: the second's copies of them cannot be placed.
    EXPECT_EQ(result.unplaced, 2);
    ASSERT_EQ(report.unplaced_count, 2);
    const UnplacedSector want[] = {{67, 1, 13}, {68, 1, 12}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(report.unplaced[i].number, want[i].number);
        EXPECT_EQ(report.unplaced[i].dump, want[i].dump);
        EXPECT_EQ(report.unplaced[i].position, want[i].position);
    }
}

TEST(MergeDumps, GoodCopiesThatDifferAreReportedAndTheOneMostDumpsHoldIsTaken)
{
    load_healthy();
    dumps[0] = healthy;
    spoil(dumps[0], 42, RECORD_SUM);
    dumps[1] = healthy;
    spoil(dumps[1], 60, RESEALED_DATA, 0x01);
    dumps[2] = healthy;
    spoil(dumps[2], 60, RESEALED_DATA, 0x02);
    spoil(dumps[2], 4, RESEALED_DATA);
    spoil(dumps[2], 42, RESEALED_DATA);
    spoil(dumps[0], 20, RESEALED_DATA);  // outvoted by the other two
    MergeResult result = merge(3);
    ASSERT_EQ(result.verdict, MERGE_DONE);
    EXPECT_EQ(result.with_differences, 4);
    // Three good copies, each unlike the others: the first.
    EXPECT_EQ(report.source[60], 0);
    EXPECT_EQ(report.differing_dumps[60], 0b110u);
    EXPECT_EQ(report.source[4], 0);
    EXPECT_EQ(report.differing_dumps[4], 0b100u);
    // One of two unlike good copies, the first after the bad one.
    EXPECT_EQ(report.source[42], 1);
    EXPECT_EQ(report.choice[42], CHOICE_LAYOUT_BAD);
    EXPECT_EQ(report.differing_dumps[42], 0b100u);
    EXPECT_EQ(report.source[20], 1);
    EXPECT_EQ(report.choice[20], CHOICE_MOST_DUMPS);
    EXPECT_EQ(report.differing_dumps[20], 0b001u);
    EXPECT_EQ(difference_outside(healthy, merged), "");
}

// Position 70 is a free sector whose data, left by an erase, fails its checksum.
TEST(MergeDumps, FreeSectorsUnusedDataIsNoConflictAndAHoldingChecksumWins)
{
    load_healthy();
    ASSERT_FALSE(data_checksum_valid(sector_at(healthy, 70)));
    dumps[0] = healthy;
    spoil(dumps[0], 72, DATA_BYTE);  // another free sector, its data checksum failing all the same
    dumps[1] = healthy;
    dumps[2] = healthy;
    spoil(dumps[2], 70, RESEALED_DATA);  // the only copy whose data checksum holds
    MergeResult result = merge(3);
    ASSERT_EQ(result.verdict, MERGE_DONE);
    EXPECT_EQ(result.with_differences, 0);
    EXPECT_EQ(result.unused_data_differs, 2);
    EXPECT_EQ(report.source[70], 2);
    EXPECT_EQ(report.choice[70], CHOICE_LAYOUT_DATA_FAILS);
    EXPECT_TRUE(report.unused_data_differs[70]);
    EXPECT_EQ(report.source[72], 1);
    EXPECT_EQ(report.choice[72], CHOICE_MOST_DUMPS);
    EXPECT_TRUE(report.unused_data_differs[72]);
    EXPECT_EQ(report.differing_dumps[70] | report.differing_dumps[72], 0u);
    EXPECT_EQ(difference_outside(healthy, merged, {70}), "");
    EXPECT_EQ(std::memcmp(sector_at(merged, 70), sector_at(dumps[2], 70), SECTOR_SIZE), 0);
}

// A read cut short: the dump with the most sectors gives the order, whichever it is.
TEST(MergeDumps, DumpsOfOtherSizesAreLaidOutByTheLongest)
{
    load_healthy();
    for (int longest : {0, 1, 2}) {
        SCOPED_TRACE(longest);
        for (int d = 0; d < 3; ++d) {
            rotated(dumps[d], d == longest ? 0 : 10 * d + 3);
            if (d != longest) {
                dumps[d].sector_count = 30 + 5 * d;
                dumps[d].storage[write_protect_offset(dumps[d])] = 1;
            }
        }
        spoil(dumps[longest], 4, DATA_BYTE);
        spoil(dumps[longest], 79, HEADER_SUM);
        MergeResult result = merge(3);
        ASSERT_EQ(result.verdict, MERGE_DONE);
        EXPECT_EQ(result.layout_dump, longest);
        EXPECT_EQ(result.unplaced, 0);
        EXPECT_EQ(merged.sector_count, N);
        // The shorter dumps hold positions 3-32 (dump 0), 13-47 (1) and 23-62 (2): 79 in none.
        const bool four_elsewhere = longest != 0;
        EXPECT_EQ(difference_outside(healthy, merged, four_elsewhere ? std::vector<int>{79} : std::vector<int>{4, 79}),
                  "");
        EXPECT_EQ(result.without_good_copy, four_elsewhere ? 1 : 2);
        EXPECT_EQ(write_protect(merged), 0);
    }
}

struct SecondDumpCase {
    const char* what;
    void (*spoil_second)();
};

TEST(MergeDumps, APositionNoDumpHasWholeKeepsTheFirstDumpsSector)
{
    const SecondDumpCase cases[] = {
        {"the second dump's copy is bad too", [] { spoil(dumps[1], 30, RECORD_SUM); }},
        {"the second dump has no valid header, and is not refused for it",
         [] {
             for (int p = 0; p < N; ++p)
                 spoil(dumps[1], p, HEADER_SUM);
             dumps[1].storage[5 * SECTOR_SIZE + CARTRIDGE_NAME] = 'X';  // a name no header vouches for
         }},
    };
    for (const SecondDumpCase& c : cases) {
        SCOPED_TRACE(c.what);
        load_healthy();
        dumps[0] = healthy;
        spoil(dumps[0], 30, DATA_BYTE);
        dumps[1] = healthy;
        c.spoil_second();
        MergeResult result = merge(2);
        ASSERT_EQ(result.verdict, MERGE_DONE);
        EXPECT_EQ(result.without_good_copy, 1);
        EXPECT_EQ(result.from_other_dumps, 0);
        EXPECT_EQ(report.source[30], 0);
        EXPECT_EQ(report.choice[30], CHOICE_NO_GOOD_COPY);
        EXPECT_EQ(difference_outside(dumps[0], merged), "");
    }
}

TEST(MergeDumps, TheFirstDumpMayBeTheMergedImage)
{
    load_healthy();
    dumps[0] = healthy;
    spoil(dumps[0], 4, DATA_BYTE);
    rotated(dumps[1], 7);
    const CartridgeImage* list[] = {&dumps[0], &dumps[1]};
    ASSERT_EQ(merge_dumps(list, 2, dumps[0], report).verdict, MERGE_DONE);
    EXPECT_EQ(difference_outside(healthy, dumps[0]), "");
}

struct RefusedCase {
    const char* what;
    void (*setup)();
    int count;
    MergeVerdict verdict;
    int dump, position, expected, found;
};

void healthy_dumps()
{
    load_healthy();
    for (CartridgeImage& d : dumps)
        d = healthy;
}

TEST(MergeDumps, RefusalsLeaveTheMergedImageAsItWas)
{
    const RefusedCase cases[] = {
        {"one dump", healthy_dumps, 1, MERGE_TOO_FEW_DUMPS, -1, -1, 2, 1},
        {"33 dumps", healthy_dumps, 33, MERGE_TOO_MANY_DUMPS, -1, -1, 32, 33},
        {"the longest dump with every header invalid",
         [] {
             healthy_dumps();
             dumps[0].sector_count = 40;
             for (int p = 0; p < N; ++p)
                 spoil(dumps[1], p, HEADER_FLAG_CLEAR);
         },
         2, MERGE_NO_VALID_HEADER, 1, -1, 0, 0},
        {"another cartridge name",
         [] {
             healthy_dumps();
             for (int p = 3; p < N; ++p) {
                 std::memcpy(sector_at(dumps[1], p) + CARTRIDGE_NAME, "OTHER     ", 10);
                 seal_sector(sector_at(dumps[1], p));
             }
             for (int p = 0; p < 3; ++p)
                 spoil(dumps[1], p, HEADER_SUM);
         },
         2, MERGE_OTHER_CARTRIDGE_NAME, 1, 3, 0, 0},
        {"another cartridge name in a shorter dump before the longest",
         [] {
             healthy_dumps();
             std::memcpy(sector_at(dumps[0], 0) + CARTRIDGE_NAME, "OTHER     ", 10);
             seal_sector(sector_at(dumps[0], 0));
             dumps[0].sector_count = 10;
         },
         2, MERGE_OTHER_CARTRIDGE_NAME, 0, 0, 0, 0},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.setup();
        MergeResult result = merge(c.count);
        EXPECT_EQ(result.verdict, c.verdict);
        EXPECT_EQ(result.dump, c.dump);
        EXPECT_EQ(result.position, c.position);
        EXPECT_EQ(result.expected, c.expected);
        EXPECT_EQ(result.found, c.found);
        EXPECT_EQ(std::memcmp(&merged, &merged_before, sizeof merged), 0);
    }
}

// An empty dump holds nothing to take, and is no reason to refuse.
TEST(MergeDumps, AnEmptyDumpAddsNothing)
{
    healthy_dumps();
    ASSERT_TRUE(load_image(SAMPLES + "empty.mdr", dumps[0]));
    spoil(dumps[2], 4, DATA_BYTE);
    MergeResult result = merge(3);
    ASSERT_EQ(result.verdict, MERGE_DONE);
    EXPECT_EQ(result.layout_dump, 1);
    EXPECT_EQ(difference_outside(healthy, merged), "");
}

// Every sample and real cartridge, spoiled in three dumps so that each sector
// can still be told apart from its spoiled copies: merged back byte for byte.
TEST(MergeDumps, SpoiledDumpsOfEveryCartridgeMergeBackByteForByte)
{
    CartridgeImage original;
    CartridgeImage spoiled[SPOILED_DUMPS];
    for (const std::string& path : cartridge_paths()) {
        ASSERT_TRUE(load_image(path, original));
        if (original.sector_count == 0)
            continue;
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(path + " seed " + std::to_string(seed));
            const int spoiled_copies = make_spoiled_dumps(original, seed, spoiled);
            ASSERT_GT(spoiled_copies, 0);
            const CartridgeImage* list[] = {&spoiled[0], &spoiled[1], &spoiled[2]};
            MergeResult result = merge_dumps(list, SPOILED_DUMPS, merged, report);
            ASSERT_EQ(result.verdict, MERGE_DONE);
            EXPECT_EQ(difference_outside(original, merged), "");
            EXPECT_EQ(result.with_differences, 0);
            EXPECT_EQ(result.unplaced, 0);
            int bad = 0;
            for (int p = 0; p < original.sector_count; ++p)
                bad += !sector_sound(sector_at(original, p)) && !is_format_mark(sector_at(original, p));
            EXPECT_EQ(result.without_good_copy, bad);
        }
    }
}

}  // namespace
