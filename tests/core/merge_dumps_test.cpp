// merge_dumps over dumps made here from the healthy sample: damage in each
// dump, dumps starting at other sectors or cut short, good copies that differ,
// free sectors' unused data, positions no dump has whole, numbers that cannot
// be placed, each refusal with `merged` left as it was; and spoiled dumps of
// every sample and real cartridge merged back byte for byte.
#include <gtest/gtest.h>
#include <algorithm>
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

// Dumps as read from whole MDR files unless `without_write_protect` has their bit.
MergeResult merge(int count, bool force = false, uint32_t without_write_protect = 0)
{
    std::memset(&merged, 0xEE, sizeof merged);
    merged_before = merged;
    MergeDump list[MERGE_DUMPS_MAX + 1];
    for (int d = 0; d < count; ++d)
        list[d] = {&dumps[d], d >= 32 || (without_write_protect >> d & 1) == 0};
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
    EXPECT_EQ(result.layout_dump, 0);
    EXPECT_EQ(result.from_other_dumps, 4);
    EXPECT_EQ(result.without_sound_copy, 0);
    EXPECT_EQ(result.different_versions, 0);
    EXPECT_EQ(result.unused_data_differs, 0);
    EXPECT_EQ(result.unplaced, 0);
    const Source from_later[] = {{4, 1}, {12, 1}, {52, 1}, {70, 1}};
    for (int p = 0; p < N; ++p) {
        SCOPED_TRACE(p);
        int expected = 0;
        for (const Source& s : from_later)
            expected = s.position == p ? s.dump : expected;
        EXPECT_EQ(report.source[p].dump, expected);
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
        EXPECT_EQ(report.source[10].dump, 1);
        EXPECT_EQ(report.source[79].dump, 1);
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
        EXPECT_EQ(report.source[n.position].dump, 1) << n.position;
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
    // 13 now says 90: counting from it, 11 would be 92; counting from 9 (71) it is 69.
    sector_at(dumps[0], 13)[SECTOR_NUMBER] = 90;
    seal_sector(sector_at(dumps[0], 13));
    dumps[1] = healthy;
    MergeResult result = merge(2);
    ASSERT_EQ(result.verdict, MERGE_DONE);
    EXPECT_EQ(report.sector_number[10], 70);
    EXPECT_EQ(report.sector_number[11], 69);
    EXPECT_EQ(report.sector_number[12], 91);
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

// Sound copies of a sector in use that differ come from different versions:
// refused, the report saying where; with force, merged as the rule picks.
TEST(MergeDumps, SoundCopiesInUseThatDifferAreVersionsRefusedUnlessForced)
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
    for (bool force : {false, true}) {
        SCOPED_TRACE(force ? "forced" : "refused");
        MergeResult result = merge(3, force);
        if (force) {
            ASSERT_EQ(result.verdict, MERGE_DONE);
            EXPECT_EQ(result.different_versions, 4);
            EXPECT_EQ(difference_outside(healthy, merged), "");
        } else {
            ASSERT_EQ(result.verdict, MERGE_DIFFERENT_VERSIONS);
            EXPECT_EQ(result.found, 4);
            EXPECT_EQ(std::memcmp(&merged, &merged_before, sizeof merged), 0);
        }
        for (int p = 0; p < N; ++p)
            EXPECT_EQ(report.differing_dumps[p] != 0, p == 4 || p == 20 || p == 42 || p == 60) << p;
        // Three sound copies, each unlike the others: the first.
        EXPECT_EQ(report.source[60].dump, 0);
        EXPECT_EQ(report.differing_dumps[60], 0b110u);
        EXPECT_EQ(report.first_unlike[60].dump, 1);
        EXPECT_EQ(report.source[4].dump, 0);
        EXPECT_EQ(report.differing_dumps[4], 0b100u);
        // One of two unlike sound copies, the first after the bad one.
        EXPECT_EQ(report.source[42].dump, 1);
        EXPECT_EQ(report.choice[42], CHOICE_LAYOUT_BAD);
        EXPECT_EQ(report.differing_dumps[42], 0b100u);
        EXPECT_EQ(report.source[20].dump, 1);
        EXPECT_EQ(report.choice[20], CHOICE_MOST_DUMPS);
        EXPECT_EQ(report.differing_dumps[20], 0b001u);
    }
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
    EXPECT_EQ(result.different_versions, 0);
    EXPECT_EQ(result.unused_data_differs, 2);
    EXPECT_EQ(report.source[70].dump, 2);
    EXPECT_EQ(report.choice[70], CHOICE_LAYOUT_DATA_FAILS);
    EXPECT_TRUE(report.unused_data_differs[70]);
    EXPECT_EQ(report.source[72].dump, 1);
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
        EXPECT_EQ(result.without_sound_copy, four_elsewhere ? 1 : 2);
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
        EXPECT_EQ(result.without_sound_copy, 1);
        EXPECT_EQ(result.from_other_dumps, 0);
        EXPECT_EQ(report.source[30].dump, 0);
        EXPECT_EQ(report.choice[30], CHOICE_NO_SOUND_COPY);
        EXPECT_EQ(difference_outside(dumps[0], merged), "");
    }
}

TEST(MergeDumps, TheFirstDumpMayBeTheMergedImage)
{
    load_healthy();
    dumps[0] = healthy;
    spoil(dumps[0], 4, DATA_BYTE);
    rotated(dumps[1], 7);
    const MergeDump list[] = {{&dumps[0], true}, {&dumps[1], true}};
    ASSERT_EQ(merge_dumps(list, 2, false, dumps[0], report).verdict, MERGE_DONE);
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
// can still be told apart from its spoiled copies, their files whole or as
// imperfect reads leave them (read past one turn, a sector read twice, cut in
// a sector, without the write-protect byte): merged back byte for byte.
TEST(MergeDumps, SpoiledDumpsOfEveryCartridgeMergeBackByteForByte)
{
    CartridgeImage original;
    CartridgeImage spoiled[SPOILED_DUMPS];
    std::vector<uint8_t> files[SPOILED_DUMPS];
    for (const std::string& path : cartridge_paths()) {
        ASSERT_TRUE(load_image(path, original));
        if (original.sector_count == 0)
            continue;
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(path + " seed " + std::to_string(seed));
            const int spoiled_copies = make_spoiled_dumps(original, seed, spoiled);
            ASSERT_GT(spoiled_copies, 0);
            int bad = 0;
            for (int p = 0; p < original.sector_count; ++p)
                bad += !sector_sound(sector_at(original, p)) && !is_format_mark(sector_at(original, p));
            // The dumps as they are, then their files as imperfect reads leave them.
            MergeDump list[SPOILED_DUMPS];
            for (int d = 0; d < SPOILED_DUMPS; ++d)
                list[d] = {&spoiled[d], true};
            for (bool imperfect : {false, true}) {
                SCOPED_TRACE(imperfect ? "imperfect files" : "whole files");
                if (imperfect) {
                    imperfect_dump_files(spoiled, seed, files);
                    for (int d = 0; d < SPOILED_DUMPS; ++d)
                        list[d] = {&dumps[d], read_dump_bytes(files[d], dumps[d])};
                    EXPECT_FALSE(list[2].has_write_protect);
                }
                MergeResult result = merge_dumps(list, SPOILED_DUMPS, false, merged, report);
                ASSERT_EQ(result.verdict, MERGE_DONE);
                EXPECT_EQ(result.layout_dump, 0);
                EXPECT_EQ(difference_outside(original, merged), "");
                EXPECT_EQ(result.different_versions, 0);
                EXPECT_EQ(result.unplaced, 0);
                EXPECT_EQ(result.without_sound_copy, bad);
            }
            EXPECT_EQ(report.write_protect_from, seed % 2 == 0 ? 0 : 1);
        }
    }
}

// The write-protect byte comes from the dumps that have one: the layout
// dump's, else the first other dump's; 0 when none has one.
TEST(MergeDumps, TheWriteProtectByteIsTakenFromTheDumpsThatHaveOne)
{
    struct Case {
        const char* what;
        uint32_t without;  // bit d: dump d has no write-protect byte
        uint8_t bytes[3];
        int from;
        uint32_t unlike;
        uint8_t written;
    };
    const Case cases[] = {
        {"all have one and agree", 0b000, {1, 1, 0xFF}, 0, 0b000, 1},
        {"the layout dump's, though the others differ", 0b000, {0, 1, 0}, 0, 0b010, 0},
        {"the layout dump has none: the first that has one", 0b011, {0, 0, 1}, 2, 0b000, 1},
        {"the first of those that have one, the other unlike it", 0b001, {0, 1, 0}, 1, 0b100, 1},
        {"none has one: 0", 0b111, {1, 1, 1}, -1, 0b000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        healthy_dumps();
        for (int d = 0; d < 3; ++d)
            dumps[d].storage[write_protect_offset(dumps[d])] = c.bytes[d];
        MergeResult result = merge(3, false, c.without);
        ASSERT_EQ(result.verdict, MERGE_DONE);
        EXPECT_EQ(report.write_protect_from, c.from);
        EXPECT_EQ(report.write_protect_unlike, c.unlike);
        EXPECT_EQ(write_protect(merged), c.written);
        EXPECT_EQ(difference_outside(healthy, merged), c.written == 0 ? "" : "write_protect");
    }
}

// healthy read from `start` on for `count` sectors, past its last one to its first again.
void read_on(CartridgeImage& dump, int start, int count)
{
    dump = healthy;
    for (int i = 0; i < count; ++i)
        std::memcpy(sector_at(dump, i), sector_at(healthy, (start + i) % N), SECTOR_SIZE);
    dump.sector_count = count;
    dump.storage[write_protect_offset(dump)] = 0;
}

// The longest dump, read past one turn, lays out its first turn; each sector
// it read twice is one more copy, also of its own positions.
TEST(MergeDumps, ADumpReadPastOneTurnIsLaidOutByItsFirstTurn)
{
    load_healthy();
    read_on(dumps[0], 0, N + 20);
    spoil(dumps[0], 4, DATA_BYTE);       // the first turn's copy bad, the second's whole
    spoil(dumps[0], N + 5, RECORD_SUM);  // the other way round
    spoil(dumps[0], 30, HEADER_SUM);     // only the other dump reads number 50 whole
    dumps[1] = healthy;
    MergeResult result = merge(2);
    ASSERT_EQ(result.verdict, MERGE_DONE);
    EXPECT_EQ(result.layout_dump, 0);
    EXPECT_EQ(report.repeats[0], 20);
    EXPECT_EQ(report.repeats[1], 0);
    EXPECT_EQ(merged.sector_count, N);
    EXPECT_EQ(difference_outside(healthy, merged), "");
    EXPECT_EQ(result.from_other_dumps, 1);
    EXPECT_EQ(report.source[4].dump, 0);
    EXPECT_EQ(report.source[4].position, N + 4);
    EXPECT_EQ(report.choice[4], CHOICE_LAYOUT_BAD);
    EXPECT_EQ(report.source_copies[4], 2);
    EXPECT_EQ(report.layout_copies[4], 2);
    EXPECT_EQ(report.source[5].position, 5);
    EXPECT_EQ(report.choice[5], CHOICE_LAYOUT_COPY);
    EXPECT_EQ(report.source[30].dump, 1);
    EXPECT_EQ(report.source_copies[30], 1);
    for (int p = 0; p < N; ++p)
        EXPECT_EQ(report.sector_number[p], N - p);
}

// A read past one turn is no ring: the countdown stays within the dump and
// prefers a neighbour whose count need not wrap round past number 1.
TEST(MergeDumps, InAReadPastOneTurnTheCountdownNeedNotWrapRound)
{
    load_healthy();
    read_on(dumps[0], 40, N + 45);  // numbers 40..1, 80..41, 40..1, 80..76
    // Number 80 at 40 lies between number 1 at 39 and 79 at 41; so does 80 at 120, after 1 at 119.
    for (int p : {0, 40, 42, 119, 120})
        spoil(dumps[0], p, HEADER_FLAG_CLEAR);
    dumps[1] = healthy;
    MergeResult result = merge(2);
    ASSERT_EQ(result.verdict, MERGE_DONE);
    EXPECT_EQ(result.unplaced, 0);
    EXPECT_EQ(report.repeats[0], 45);
    ASSERT_EQ(report.sector_count, N);
    for (int p = 0; p < N; ++p)
        EXPECT_EQ(report.sector_number[p], N - (40 + p) % N) << p;
    // Numbers 40 and 78 from the second turn, 80 from the other dump: the layout dump has it whole nowhere.
    const Source sources[] = {{0, 0}, {42, 0}, {40, 1}};
    const int second_turn[] = {80, 122, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(report.source[sources[i].position].dump, sources[i].dump) << sources[i].position;
        if (sources[i].dump == 0) {
            EXPECT_EQ(report.source[sources[i].position].position, second_turn[i]);
        }
    }
    EXPECT_EQ(std::memcmp(sector_at(merged, 40), sector_at(healthy, 0), SECTOR_SIZE), 0);
}

// Sectors of the result holding one record of one file: none may.
std::string records_held_twice(const CartridgeImage& image)
{
    for (int a = 0; a < image.sector_count; ++a) {
        const uint8_t* s = sector_at(image, a);
        for (int b = a + 1; b < image.sector_count && holds_record(s); ++b) {
            const uint8_t* t = sector_at(image, b);
            if (holds_record(t) && same_record(s, t))
                return "sectors " + std::to_string(a) + " and " + std::to_string(b);
        }
    }
    return "";
}

constexpr int V = 12;  // the versions' cartridge: sector p carries number 12 - p

// A version of a 12-sector cartridge "GAMES": `records` laid from sector
// `first` as lay_records reads them ("01c": records 0, 1 and the last, 2).
void version(CartridgeImage& image, int first, const char* records, const char* name = "prog")
{
    format_cartridge(image, V, "GAMES");
    lay_records(image, first, records, name);
}

struct VersionCase {
    const char* what;
    void (*make)();   // dumps[0] and dumps[1]
    int conflicts;    // refused without force: positions that say so
    std::vector<int> differing;     // positions whose sound copies are versions
    std::vector<int> record_twice;  // position, earlier position holding its best copy's record: pairs
    // Forced: positions left out, and the dump the result equals but for them.
    std::vector<int> left_out;
    int forced_equals;
};

TEST(MergeDumps, DifferentVersionsAreRefusedAndForcedNeverHoldOneRecordTwice)
{
    const VersionCase cases[] = {
        {"prog saved again elsewhere: used against free both ways",
         [] {
             version(dumps[0], 2, "01c");
             version(dumps[1], 6, "01c");
         },
         6, {2, 3, 4, 6, 7, 8}, {}, {}, 0},
        {"the same record with other bytes",
         [] {
             version(dumps[0], 2, "01c");
             version(dumps[1], 2, "01c");
             sector_at(dumps[1], 3)[DATA + 7] ^= 1;
             seal_sector(sector_at(dumps[1], 3));
         },
         1, {3}, {}, {}, 0},
        {"damage hides the versions: each position has one sound copy, prog twice over",
         [] {
             version(dumps[0], 2, "01c");
             version(dumps[1], 6, "01c");
             for (int p : {6, 7, 8})
                 spoil(dumps[0], p, RECORD_SUM);
             for (int p : {2, 3, 4})
                 spoil(dumps[1], p, RECORD_SUM);
         },
         3, {}, {6, 2, 7, 3, 8, 4}, {}, 0},
        {"both dumps hold record 0 twice: the second has no other copy",
         [] {
             version(dumps[0], 2, "a");
             lay_records(dumps[0], 5, "a", "prog");
             dumps[1] = dumps[0];
         },
         1, {}, {5, 2}, {5}, 0},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        MergeResult refused = merge(2);
        ASSERT_EQ(refused.verdict, MERGE_DIFFERENT_VERSIONS);
        EXPECT_EQ(refused.found, c.conflicts);
        EXPECT_EQ(std::memcmp(&merged, &merged_before, sizeof merged), 0);
        ASSERT_EQ(report.sector_count, V);
        int twice = 0;
        for (int p = 0; p < V; ++p) {
            const bool differing = std::find(c.differing.begin(), c.differing.end(), p) != c.differing.end();
            EXPECT_EQ(report.differing_dumps[p], differing ? 0b10u : 0u) << p;
            twice += report.record_twice[p] >= 0;
        }
        EXPECT_EQ(twice * 2, int(c.record_twice.size()));
        for (size_t i = 0; i < c.record_twice.size(); i += 2)
            EXPECT_EQ(report.record_twice[c.record_twice[i]], c.record_twice[i + 1]) << c.record_twice[i];

        MergeResult forced = merge(2, true);
        ASSERT_EQ(forced.verdict, MERGE_DONE);
        EXPECT_EQ(records_held_twice(merged), "");
        EXPECT_EQ(forced.different_versions, int(c.differing.size() + c.record_twice.size() / 2 - c.left_out.size()));
        EXPECT_EQ(forced.left_out, int(c.left_out.size()));
        EXPECT_EQ(forced.without_sound_copy, 0);
        for (size_t i = 0; i < c.record_twice.size(); i += 2) {
            const int p = c.record_twice[i];
            if (std::find(c.left_out.begin(), c.left_out.end(), p) != c.left_out.end())
                continue;
            EXPECT_EQ(report.record_twice[p], c.record_twice[i + 1]) << p;
            EXPECT_EQ(report.choice[p], CHOICE_RECORD_ELSEWHERE) << p;
            EXPECT_EQ(report.differing_dumps[p], 0u) << p;
        }
        ASSERT_EQ(report.left_out_count, int(c.left_out.size()));
        CartridgeImage expected = dumps[c.forced_equals];
        for (size_t i = c.left_out.size(); i-- > 0;) {
            const int p = c.left_out[i];
            EXPECT_EQ(report.left_out[i].layout_position, p);
            EXPECT_EQ(report.left_out[i].number, V - p);
            std::memmove(sector_at(expected, p), sector_at(expected, p + 1), size_t(SECTOR_SIZE * (V - p - 1) + 1));
            --expected.sector_count;
        }
        EXPECT_EQ(difference_outside(expected, merged), "");
    }
}

// Forced: the position keeping a record is the one whose copy is better, not the first.
TEST(MergeDumps, ForcedTheBetterCopyKeepsTheRecordAndTheOtherTakesAnother)
{
    version(dumps[0], 2, "a");
    version(dumps[1], 6, "a");
    spoil(dumps[0], 6, RECORD_SUM);
    dumps[2] = dumps[1];
    spoil(dumps[2], 2, RECORD_SUM);  // two dumps hold prog at 6, one at 2
    MergeResult result = merge(3, true);
    ASSERT_EQ(result.verdict, MERGE_DONE);
    EXPECT_EQ(report.record_twice[2], 6);
    EXPECT_EQ(report.source[2].dump, 1);  // dumps[1]'s free sector, sound
    EXPECT_EQ(report.record_twice[6], -1);
    EXPECT_EQ(report.source[6].dump, 1);
    EXPECT_EQ(records_held_twice(merged), "");
    EXPECT_EQ(difference_outside(dumps[1], merged), "");
}

// Copies of a free sector that differ in what nothing reads are no versions.
TEST(MergeDumps, FreeCopiesDifferingInWhatNothingReadsAreNoVersions)
{
    version(dumps[0], 2, "01c");
    dumps[1] = dumps[0];
    std::memcpy(sector_at(dumps[1], 9) + FILE_NAME, padded_name("old").bytes, SPECTRUM_NAME_LENGTH);
    sector_at(dumps[1], 9)[RECORD_NUMBER] = 3;
    sector_at(dumps[1], 9)[DATA] = 0x55;
    seal_sector(sector_at(dumps[1], 9));
    MergeResult result = merge(2);
    ASSERT_EQ(result.verdict, MERGE_DONE);
    EXPECT_EQ(result.different_versions, 0);
    EXPECT_EQ(result.unused_data_differs, 1);
    EXPECT_TRUE(report.unused_data_differs[9]);
    EXPECT_EQ(difference_outside(dumps[0], merged), "");
}

}  // namespace
