// merge_dumps over dumps made here from the healthy sample: damage in each
// dump, dumps starting at other sectors, good copies that differ, positions no
// dump has whole, and each refusal with `merged` left as it was.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "image/merge_dumps.h"
#include "tests/support/cartridge_builder.h"
#include "tests/support/image_files.h"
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

MergeResult merge(int count, bool force = false)
{
    std::memset(&merged, 0xEE, sizeof merged);
    merged_before = merged;
    const CartridgeImage* list[MERGE_DUMPS_MAX + 1];
    for (int d = 0; d < count; ++d)
        list[d] = &dumps[d];
    return merge_dumps(list, count, force, merged, report);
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
    EXPECT_EQ(result.from_other_dumps, 4);
    EXPECT_EQ(result.without_good_copy, 0);
    EXPECT_EQ(result.with_differences, 0);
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
    // Forced: the first dump no longer has number 67.
    ASSERT_EQ(merge(2, true).verdict, MERGE_DONE);
    EXPECT_EQ(report.sector_number[10], 70);
    EXPECT_EQ(report.sector_number[11], 69);
    EXPECT_EQ(report.sector_number[12], 41);
}

TEST(MergeDumps, GoodCopiesThatDifferAreReportedAndTheFirstIsTaken)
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
    MergeResult result = merge(3);
    ASSERT_EQ(result.verdict, MERGE_DONE);
    EXPECT_EQ(result.with_differences, 3);
    EXPECT_EQ(report.differing_dumps[60], 0b110u);
    EXPECT_EQ(report.differing_dumps[4], 0b100u);
    EXPECT_EQ(report.source[42], 1);
    EXPECT_EQ(report.differing_dumps[42], 0b100u);
    EXPECT_EQ(difference_outside(healthy, merged), "");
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
        EXPECT_EQ(report.source[30], NO_GOOD_COPY);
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
    ASSERT_EQ(merge_dumps(list, 2, false, dumps[0], report).verdict, MERGE_DONE);
    EXPECT_EQ(difference_outside(healthy, dumps[0]), "");
}

struct RefusedCase {
    const char* what;
    void (*setup)();
    int count;
    MergeVerdict verdict;  // without force
    bool force_merges;     // with force: merged, giving back the healthy cartridge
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
        {"one dump", healthy_dumps, 1, MERGE_TOO_FEW_DUMPS, false, -1, -1, 2, 1},
        {"33 dumps", healthy_dumps, 33, MERGE_TOO_MANY_DUMPS, false, -1, -1, 32, 33},
        {"a first dump of no sectors",
         [] {
             healthy_dumps();
             ASSERT_TRUE(load_image(SAMPLES + "empty.mdr", dumps[0]));
         },
         2, MERGE_NO_VALID_HEADER, false, 0, -1, 0, 0},
        {"a first dump with every header invalid",
         [] {
             healthy_dumps();
             for (int p = 0; p < N; ++p)
                 spoil(dumps[0], p, HEADER_FLAG_CLEAR);
         },
         2, MERGE_NO_VALID_HEADER, false, 0, -1, 0, 0},
        {"another sector count",
         [] {
             healthy_dumps();
             ASSERT_TRUE(load_image(SAMPLES + "protected.mdr", dumps[2]));
         },
         3, MERGE_OTHER_SECTOR_COUNT, true, 2, -1, 80, 24},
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
         2, MERGE_OTHER_CARTRIDGE_NAME, true, 1, 3, 0, 0},
        {"a number the first dump lacks",
         [] {
             healthy_dumps();
             sector_at(dumps[2], 5)[SECTOR_NUMBER] = 200;
             seal_sector(sector_at(dumps[2], 5));
         },
         3, MERGE_UNKNOWN_SECTOR_NUMBER, true, 2, 5, 0, 200},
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

        result = merge(c.count, true);
        EXPECT_EQ(result.verdict, c.force_merges ? MERGE_DONE : c.verdict);
        if (c.force_merges) {
            EXPECT_EQ(difference_outside(healthy, merged), "");
        } else {
            EXPECT_EQ(std::memcmp(&merged, &merged_before, sizeof merged), 0);
        }
    }
}

}  // namespace
