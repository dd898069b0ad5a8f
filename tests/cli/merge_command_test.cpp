// loopcart-cli merge: dumps of healthy.mdr made here, each with other
// sectors damaged, read from another sector or cut short, merge back to the
// sample byte for byte, as spoiled dumps of every cartridge do; good copies
// that differ, positions without a good copy and numbers that cannot be
// placed are reported; other cartridges and the other refusals write nothing.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "tests/cli/cli_run.h"
#include "tests/cli/refusals.h"
#include "tests/support/cartridge_builder.h"
#include "tests/support/image_files.h"
#include "tests/support/spoiled_dumps.h"

namespace {

constexpr int N = 80;  // healthy.mdr: position p carries number 80 - p

CartridgeImage healthy;
CartridgeImage dump;

enum Spoil { DATA_BYTE, HEADER_SUM, RECORD_SUM, HEADER_FLAG_CLEAR, RESEALED_DATA };

void spoil(CartridgeImage& image, int position, Spoil how)
{
    uint8_t* s = sector_at(image, position);
    switch (how) {
    case DATA_BYTE: s[DATA + 3] ^= 0x20; break;
    case HEADER_SUM: s[HEADER_CHECKSUM] = uint8_t((s[HEADER_CHECKSUM] + 1) % 255); break;
    case RECORD_SUM: s[RECORD_CHECKSUM] = uint8_t((s[RECORD_CHECKSUM] + 1) % 255); break;
    case HEADER_FLAG_CLEAR: s[HEADER_FLAG] = 0; seal_sector(s); break;
    case RESEALED_DATA: s[DATA + 3] ^= 0x20; seal_sector(s); break;  // good, but not the same
    }
}

// healthy.mdr as read from position `start` on, with each listed position of healthy spoiled.
CartridgeImage& made_dump(int start, const std::vector<std::pair<int, Spoil>>& spoils)
{
    dump = healthy;
    for (int i = 0; i < N; ++i)
        std::memcpy(sector_at(dump, i), sector_at(healthy, (start + i) % N), SECTOR_SIZE);
    for (const auto& [position, how] : spoils)
        spoil(dump, (position - start + N) % N, how);
    return dump;
}

struct Dumps {
    ScratchFolder scratch;
    Dumps() { EXPECT_TRUE(load_image(SAMPLES + "healthy.mdr", healthy)); }
    void write(const std::string& name, const CartridgeImage& image)
    {
        write_whole_file(scratch / name, image_bytes(image));
    }
    CliRun run(const std::vector<std::string>& arguments) { return run_cli(arguments, scratch.path); }
};

TEST(MergeCommand, damaged_and_rotated_dumps_give_back_the_cartridge)
{
    Dumps d;
    d.write("a.mdr", made_dump(0, {{4, DATA_BYTE}, {12, HEADER_SUM}, {20, DATA_BYTE}, {52, RECORD_SUM},
                                   {70, HEADER_FLAG_CLEAR}}));
    d.write("b.mdr", made_dump(30, {{6, RECORD_SUM}, {20, DATA_BYTE}, {40, RECORD_SUM}, {60, HEADER_SUM}}));
    d.write("c.mdr", made_dump(0, {{4, DATA_BYTE}, {6, DATA_BYTE}, {52, HEADER_FLAG_CLEAR}}));
    CliRun run = d.run({"merge", "-o", "m.mdr", "a.mdr", "b.mdr", "c.mdr"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> want = {
        "m.mdr: sector 4 (number 76): taken from b.mdr; a.mdr's copy is bad",
        "m.mdr: sector 12 (number 68): taken from b.mdr; a.mdr's copy is bad",
        "m.mdr: sector 20 (number 60): taken from c.mdr; a.mdr's copy is bad",
        "m.mdr: sector 52 (number 28): taken from b.mdr; a.mdr's copy is bad",
        "m.mdr: sector 70 (number 10): taken from b.mdr; a.mdr's copy is bad",
        "m.mdr: merged 3 dumps of 80 sectors in the order of a.mdr: 5 from other dumps, 0 without a good copy, 0 "
        "where good copies differ, 0 free whose unused data differ, 0 that cannot be placed",
    };
    EXPECT_EQ(lines_of(run.out), want);
    EXPECT_EQ(read_whole_file(d.scratch / "m.mdr"), image_bytes(healthy));
    EXPECT_EQ(run_cli({"check", "m.mdr"}, d.scratch.path).status, 0);
}

TEST(MergeCommand, differing_good_copies_and_positions_without_one_are_reported)
{
    Dumps d;
    // Positions 14 and 30 hold records of screen, 42 the array names.
    CartridgeImage a = made_dump(0, {{14, DATA_BYTE}, {30, RESEALED_DATA}, {42, RECORD_SUM}});
    CartridgeImage b = made_dump(0, {{14, RESEALED_DATA}, {42, DATA_BYTE}});
    d.write("a.mdr", a);
    d.write("b.mdr", b);
    d.write("c.mdr", made_dump(50, {{42, HEADER_FLAG_CLEAR}}));
    CliRun run = d.run({"merge", "-o", "m.mdr", "a.mdr", "b.mdr", "c.mdr"});
    EXPECT_EQ(run.status, 1) << run.err;
    const std::vector<std::string> want = {
        "m.mdr: sector 14 (number 66): taken from b.mdr; a.mdr's copy is bad",
        "m.mdr: sector 14 (number 66): good copies differ: b.mdr's taken; unlike it: c.mdr",
        "m.mdr: sector 30 (number 50): taken from b.mdr; a.mdr's copy is as good, but more dumps hold this one",
        "m.mdr: sector 30 (number 50): good copies differ: b.mdr's taken; unlike it: a.mdr",
        "m.mdr: sector 42 (number 38): no dump has a good copy; a.mdr's is kept",
        "m.mdr: merged 3 dumps of 80 sectors in the order of a.mdr: 2 from other dumps, 1 without a good copy, 2 "
        "where good copies differ, 0 free whose unused data differ, 0 that cannot be placed",
    };
    EXPECT_EQ(lines_of(run.out), want);
    CartridgeImage merged = healthy;
    std::memcpy(sector_at(merged, 14), sector_at(b, 14), SECTOR_SIZE);
    std::memcpy(sector_at(merged, 42), sector_at(a, 42), SECTOR_SIZE);
    EXPECT_EQ(read_whole_file(d.scratch / "m.mdr"), image_bytes(merged));
}

// A read cut short comes first: the longest dump gives the order, and no
// sector is dropped; so does a number only a later dump carries, with its line.
TEST(MergeCommand, dumps_of_other_sizes_need_no_option_and_lose_nothing)
{
    Dumps d;
    CartridgeImage short_read = made_dump(0, {{4, DATA_BYTE}});
    short_read.sector_count = 50;
    short_read.storage[write_protect_offset(short_read)] = 0;
    d.write("a.mdr", short_read);
    d.write("b.mdr", made_dump(0, {{6, DATA_BYTE}}));
    d.write("c.mdr", made_dump(33, {}));
    CliRun run = d.run({"merge", "-o", "m.mdr", "a.mdr", "b.mdr", "c.mdr"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(lines_of(run.out), (std::vector<std::string>{
        "m.mdr: sector 6 (number 74): taken from a.mdr; b.mdr's copy is bad",
        "m.mdr: merged 3 dumps of 80 sectors in the order of b.mdr: 1 from other dumps, 0 without a good copy, 0 "
        "where good copies differ, 0 free whose unused data differ, 0 that cannot be placed"}));
    EXPECT_EQ(read_whole_file(d.scratch / "m.mdr"), image_bytes(healthy));

    CartridgeImage renumbered = healthy;
    sector_at(renumbered, 3)[SECTOR_NUMBER] = 90;
    seal_sector(sector_at(renumbered, 3));
    d.write("u.mdr", renumbered);
    run = d.run({"merge", "-o", "u-merged.mdr", "a.mdr", "b.mdr", "u.mdr"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(lines_of(run.out), (std::vector<std::string>{
        "u-merged.mdr: sector 6 (number 74): taken from a.mdr; b.mdr's copy is bad",
        "u-merged.mdr: number 90 (sector 3 of u.mdr): no sector of b.mdr carries it, so it cannot be placed",
        "u-merged.mdr: merged 3 dumps of 80 sectors in the order of b.mdr: 1 from other dumps, 0 without a good copy, "
        "0 where good copies differ, 0 free whose unused data differ, 1 that cannot be placed"}));
    EXPECT_EQ(read_whole_file(d.scratch / "u-merged.mdr"), image_bytes(healthy));
}

// Three spoiled dumps of every sample and real cartridge merge back byte for
// byte; only a cartridge with bad sectors of its own exits with 1 for them.
TEST(MergeCommand, spoiled_dumps_of_every_cartridge_merge_back_byte_for_byte)
{
    Dumps d;
    CartridgeImage original;
    CartridgeImage spoiled[SPOILED_DUMPS];
    for (const std::string& path : cartridge_paths()) {
        ASSERT_TRUE(load_image(path, original));
        if (original.sector_count == 0)
            continue;
        SCOPED_TRACE(path);
        make_spoiled_dumps(original, uint32_t(path.size()), spoiled);
        for (int i = 0; i < SPOILED_DUMPS; ++i)
            d.write("d" + std::to_string(i) + ".mdr", spoiled[i]);
        CliRun run = d.run({"merge", "-o", "m.mdr", "--force", "d0.mdr", "d1.mdr", "d2.mdr"});
        const bool has_bad_sectors = path.find("damaged.mdr") != std::string::npos;
        EXPECT_EQ(run.status, has_bad_sectors ? 1 : 0) << run.out << run.err;
        EXPECT_EQ(run.out.find("differ:"), std::string::npos) << run.out;
        EXPECT_EQ(read_whole_file(d.scratch / "m.mdr"), image_bytes(original));
    }
}

TEST(MergeCommand, other_cartridges_and_other_refusals_write_nothing)
{
    Dumps d;
    d.write("a.mdr", healthy);
    d.write("b.mdr", made_dump(10, {}));
    CartridgeImage other = healthy;
    for (int p = 0; p < N; ++p) {
        std::memcpy(sector_at(other, p) + CARTRIDGE_NAME, padded_name("OTHER").bytes, SPECTRUM_NAME_LENGTH);
        seal_sector(sector_at(other, p));
    }
    d.write("o.mdr", other);
    CartridgeImage unreadable = healthy;
    unreadable.sector_count = 100;
    for (int p = 0; p < 100; ++p)
        spoil(unreadable, p, HEADER_FLAG_CLEAR);
    d.write("n.mdr", unreadable);
    write_whole_file(d.scratch / "p.mdr", read_whole_file(SAMPLES + "protected.mdr"));
    write_whole_file(d.scratch / "taken.mdr", {1});
    const std::string other_cartridge = "dumps of another cartridge do not merge";
    const std::vector<Refusal> refusals = {
        {{"merge", "-o", "m.mdr", "a.mdr", "p.mdr"},
         "p.mdr: named \"LOCKED    \" (sector 0), a.mdr is named \"DEMO      \": " + other_cartridge},
        {{"merge", "-o", "m.mdr", "a.mdr", "b.mdr", "o.mdr"},
         "o.mdr: named \"OTHER     \" (sector 0), a.mdr is named \"DEMO      \": " + other_cartridge},
        {{"merge", "-o", "taken.mdr", "a.mdr", "o.mdr", "--force"},
         "o.mdr: named \"OTHER     \" (sector 0), a.mdr is named \"DEMO      \": " + other_cartridge},
        {{"merge", "-o", "m.mdr", "a.mdr", "n.mdr"},
         "n.mdr: no valid header: the dump with the most sectors gives the others their order"},
        {{"merge", "-o", "m.mdr", "a.mdr"}, "m.mdr: 1 dump given: merging needs 2 at least"},
        {joined({"merge", "-o", "m.mdr"}, std::vector<std::string>(33, "a.mdr")),
         "m.mdr: 33 dumps given: at most 32 merge at once"},
        {{"merge", "-o", "b.mdr", "a.mdr", "b.mdr", "--force"},
         "b.mdr: is one of the dumps being merged; choose another output"},
        {{"merge", "-o", "taken.mdr", "a.mdr", "b.mdr"}, "taken.mdr: exists; --force replaces it"},
        {{"merge", "-o", "m.mdr", "a.mdr", "missing.mdr"}, "missing.mdr: cannot read: No such file or directory"},
    };
    expect_refusals(refusals, d.scratch.path);
}

}  // namespace
