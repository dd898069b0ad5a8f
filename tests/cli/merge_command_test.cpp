// loopcart-cli merge: dumps of healthy.mdr made here, each with other
// sectors damaged, read from another sector, cut short (in a sector too),
// without the write-protect byte or read past one turn, merge back to the
// sample byte for byte, as spoiled dumps of every cartridge do; positions
// without a sound copy and numbers that cannot be placed are reported;
// different versions are refused unless forced, and never hold a record
// twice; other cartridges and the other refusals write nothing.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "tests/cli/cli_run.h"
#include "tests/cli/refusals.h"
#include "tests/support/cartridge_builder.h"
#include "tests/support/image_files.h"
#include "tests/support/spoiled_dumps.h"
#include "text/number_text.h"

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
    case RESEALED_DATA: s[DATA + 3] ^= 0x20; seal_sector(s); break;  // sound, but not the same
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
        "m.mdr: merged 3 dumps of 80 sectors in the order of a.mdr: 5 from other dumps, 0 without a sound copy, 0 in "
        "different versions, 0 free whose unused data differ, 0 that cannot be placed",
    };
    EXPECT_EQ(lines_of(run.out), want);
    EXPECT_EQ(read_whole_file(d.scratch / "m.mdr"), image_bytes(healthy));
    EXPECT_EQ(run_cli({"check", "m.mdr"}, d.scratch.path).status, 0);
}

// Sound copies of a record that differ are different versions: refused with a
// line each, or with --force merged and reported, as a position without a sound copy is.
TEST(MergeCommand, different_versions_are_refused_unless_forced_and_positions_without_a_sound_copy_reported)
{
    Dumps d;
    // Positions 14 and 30 hold records of screen, 42 the array names.
    CartridgeImage a = made_dump(0, {{14, DATA_BYTE}, {30, RESEALED_DATA}, {42, RECORD_SUM}});
    CartridgeImage b = made_dump(0, {{14, RESEALED_DATA}, {42, DATA_BYTE}});
    d.write("a.mdr", a);
    d.write("b.mdr", b);
    d.write("c.mdr", made_dump(50, {{42, HEADER_FLAG_CLEAR}}));
    const auto before = folder_files(d.scratch.path);
    CliRun refused = d.run({"merge", "-o", "m.mdr", "a.mdr", "b.mdr", "c.mdr"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(lines_of(refused.err), (std::vector<std::string>{
        "m.mdr: sector 14 (number 66): different versions: b.mdr holds \"screen    \" record 2, c.mdr holds the same "
        "record with other bytes",
        "m.mdr: sector 30 (number 50): different versions: b.mdr holds \"screen    \" record 10, a.mdr holds the "
        "same record with other bytes",
        "m.mdr: these look like dumps of different versions of the cartridge (2 sectors above); --force merges them "
        "all the same, each record once"}));
    EXPECT_EQ(folder_files(d.scratch.path), before);

    CliRun run = d.run({"merge", "-o", "m.mdr", "--force", "a.mdr", "b.mdr", "c.mdr"});
    EXPECT_EQ(run.status, 1) << run.err;
    const std::vector<std::string> want = {
        "m.mdr: sector 14 (number 66): taken from b.mdr; a.mdr's copy is bad",
        "m.mdr: sector 14 (number 66): different versions: b.mdr holds \"screen    \" record 2, c.mdr holds the same "
        "record with other bytes; the first is taken",
        "m.mdr: sector 30 (number 50): taken from b.mdr; a.mdr's copy is as sound, but more dumps hold this one",
        "m.mdr: sector 30 (number 50): different versions: b.mdr holds \"screen    \" record 10, a.mdr holds the "
        "same record with other bytes; the first is taken",
        "m.mdr: sector 42 (number 38): no dump has a sound copy; the bad one from a.mdr is kept",
        "m.mdr: merged 3 dumps of 80 sectors in the order of a.mdr: 2 from other dumps, 1 without a sound copy, 2 "
        "in different versions, 0 free whose unused data differ, 0 that cannot be placed",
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
        "m.mdr: merged 3 dumps of 80 sectors in the order of b.mdr: 1 from other dumps, 0 without a sound copy, 0 "
        "in different versions, 0 free whose unused data differ, 0 that cannot be placed"}));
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
        "u-merged.mdr: merged 3 dumps of 80 sectors in the order of b.mdr: 1 from other dumps, 0 without a sound "
        "copy, 0 in different versions, 0 free whose unused data differ, 1 that cannot be placed"}));
    EXPECT_EQ(read_whole_file(d.scratch / "u-merged.mdr"), image_bytes(healthy));
}

// Three spoiled dumps of every sample and real cartridge, their files whole
// or as imperfect reads leave them (read past one turn, a sector read twice,
// cut in a sector, without the write-protect byte), merge back byte for byte;
// only a cartridge with bad sectors of its own exits with 1 for them.
TEST(MergeCommand, spoiled_dumps_of_every_cartridge_merge_back_byte_for_byte)
{
    Dumps d;
    CartridgeImage original;
    CartridgeImage spoiled[SPOILED_DUMPS];
    std::vector<uint8_t> files[SPOILED_DUMPS];
    for (const std::string& path : cartridge_paths()) {
        ASSERT_TRUE(load_image(path, original));
        if (original.sector_count == 0)
            continue;
        const uint32_t seed = uint32_t(path.size());
        make_spoiled_dumps(original, seed, spoiled);
        for (bool imperfect : {false, true}) {
            SCOPED_TRACE(path + (imperfect ? ", imperfect files" : ", whole files"));
            if (imperfect)
                imperfect_dump_files(spoiled, seed, files);
            for (int i = 0; i < SPOILED_DUMPS; ++i)
                write_whole_file(d.scratch / ("d" + std::to_string(i) + ".mdr"),
                                 imperfect ? files[i] : image_bytes(spoiled[i]));
            CliRun run = d.run({"merge", "-o", "m.mdr", "--force", "d0.mdr", "d1.mdr", "d2.mdr"});
            const bool has_bad_sectors = path.find("damaged.mdr") != std::string::npos;
            EXPECT_EQ(run.status, has_bad_sectors ? 1 : 0) << run.out << run.err;
            EXPECT_EQ(run.out.find("different versions:"), std::string::npos) << run.out;
            char bytes[GROUPED_DECIMAL_BUFFER];
            const std::string cut_line = std::string("d2.mdr: ") + grouped_decimal(uint32_t(files[2].size()), bytes);
            EXPECT_EQ(run.out.find(cut_line + " bytes: ") != std::string::npos, imperfect) << run.out;
            EXPECT_EQ(read_whole_file(d.scratch / "m.mdr"), image_bytes(original));
        }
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

// The bytes of `image`'s file cut to `size`, or read on past its last
// sector to its first ones again up to `size`.
std::vector<uint8_t> file_of_size(const CartridgeImage& image, size_t size)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < size; ++i)
        bytes.push_back(image.storage[i % size_t(SECTOR_SIZE * image.sector_count)]);
    return bytes;
}

// Each imperfect dump gets a line of its bytes; the write-protect byte comes
// from a dump that has one, and a line says which; only merge takes them.
TEST(MergeCommand, dumps_cut_short_without_their_last_byte_or_read_past_one_turn_are_merged)
{
    Dumps d;
    write_whole_file(d.scratch / "a.mdr", file_of_size(made_dump(0, {{4, DATA_BYTE}}), 543 * 80));
    write_whole_file(d.scratch / "c.mdr", file_of_size(made_dump(0, {{6, RECORD_SUM}}), 30000));
    // Read on past one turn, with sectors 6 and 14 spoiled in the first turn only.
    std::vector<uint8_t> past_bytes = file_of_size(healthy, 543 * 100);
    past_bytes.push_back(0);
    past_bytes[543 * 6 + DATA + 3] ^= 0x20;
    past_bytes[543 * 14 + HEADER_CHECKSUM] ^= 0x01;
    write_whole_file(d.scratch / "d.mdr", past_bytes);
    CliRun run = d.run({"merge", "-o", "m.mdr", "a.mdr", "c.mdr", "d.mdr"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(lines_of(run.out), (std::vector<std::string>{
        "a.mdr: 43,440 bytes: 80 whole sectors, no write-protect byte",
        "c.mdr: 30,000 bytes: 55 whole sectors, the last 135 bytes ignored",
        "d.mdr: 20 sectors carry an earlier number again: each is one more copy of that sector",
        "m.mdr: sector 6 (number 74): taken from d.mdr's sector 86; d.mdr's sector 6 is bad",
        "m.mdr: sector 14 (number 66): taken from d.mdr's sector 94; d.mdr's sector 14 is bad",
        "m.mdr: merged 3 dumps of 80 sectors in the order of d.mdr: 0 from other dumps, 0 without a sound copy, 0 "
        "in different versions, 0 free whose unused data differ, 0 that cannot be placed"}));
    EXPECT_EQ(read_whole_file(d.scratch / "m.mdr"), image_bytes(healthy));

    for (const char* command : {"list", "check"}) {
        CliRun refused = d.run({command, "c.mdr"});
        EXPECT_EQ(refused.status, 2) << command;
        EXPECT_EQ(refused.err, "c.mdr: not an MDR image: 30000 bytes is not 543 \u00D7 N + 1\n") << command;
    }
}

TEST(MergeCommand, the_write_protect_byte_comes_from_a_dump_that_has_one_with_a_line)
{
    Dumps d;
    CartridgeImage locked = healthy;
    set_write_protect(locked, true);
    write_whole_file(d.scratch / "cut.mdr", file_of_size(healthy, 543 * 80));
    d.write("locked.mdr", locked);
    d.write("open.mdr", healthy);
    struct Case {
        std::vector<std::string> dumps;
        std::string line;  // after "m.mdr: "
        uint8_t written;
    };
    const Case cases[] = {
        {{"cut.mdr", "locked.mdr"}, "write-protect byte taken from locked.mdr (protected): cut.mdr has none", 1},
        {{"cut.mdr", "open.mdr", "locked.mdr"},
         "write-protect byte taken from open.mdr (not protected): cut.mdr has none; unlike it: locked.mdr", 0},
        {{"open.mdr", "locked.mdr"}, "write-protect byte taken from open.mdr (not protected); unlike it: locked.mdr",
         0},
        {{"cut.mdr", "cut.mdr"}, "no dump has a write-protect byte: 0 written, not protected", 0},
    };
    for (const Case& c : cases) {
        CliRun run = d.run(joined({"merge", "-o", "m.mdr", "--force"}, c.dumps));
        EXPECT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> lines = lines_of(run.out);
        EXPECT_NE(std::find(lines.begin(), lines.end(), "m.mdr: " + c.line), lines.end()) << run.out;
        const std::vector<uint8_t> merged = read_whole_file(d.scratch / "m.mdr");
        ASSERT_EQ(merged.size(), size_t(543 * 80 + 1));
        EXPECT_EQ(merged.back(), c.written) << c.line;
    }
}

// Two versions of one 12-sector cartridge: prog at sectors 2 to 4 in one, at
// 6 to 8 in the other, each dump's copies of the other version's places bad.
TEST(MergeCommand, a_record_held_twice_is_refused_and_forced_takes_another_copy)
{
    Dumps d;
    CartridgeImage versions[2];
    for (int v = 0; v < 2; ++v) {
        format_cartridge(versions[v], 12, "GAMES");
        lay_records(versions[v], v == 0 ? 2 : 6, "01c", "prog");
        for (int p : v == 0 ? std::vector<int>{6, 7, 8} : std::vector<int>{2, 3, 4})
            spoil(versions[v], p, RECORD_SUM);
    }
    d.write("one.mdr", versions[0]);
    d.write("two.mdr", versions[1]);
    CliRun refused = d.run({"merge", "-o", "m.mdr", "one.mdr", "two.mdr"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(lines_of(refused.err), (std::vector<std::string>{
        "m.mdr: sector 6 (number 6): two.mdr holds \"prog      \" record 0, as one.mdr does at sector 2",
        "m.mdr: sector 7 (number 5): two.mdr holds \"prog      \" record 1, as one.mdr does at sector 3",
        "m.mdr: sector 8 (number 4): two.mdr holds \"prog      \" record 2, as one.mdr does at sector 4",
        "m.mdr: these look like dumps of different versions of the cartridge (3 sectors above); --force merges them "
        "all the same, each record once"}));

    CliRun run = d.run({"merge", "-o", "m.mdr", "--force", "one.mdr", "two.mdr"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(lines_of(run.out), (std::vector<std::string>{
        "m.mdr: sector 6 (number 6): taken from one.mdr, as the copies preferred to it hold \"prog      \" record "
        "0, which sector 2 holds",
        "m.mdr: sector 7 (number 5): taken from one.mdr, as the copies preferred to it hold \"prog      \" record "
        "1, which sector 3 holds",
        "m.mdr: sector 8 (number 4): taken from one.mdr, as the copies preferred to it hold \"prog      \" record "
        "2, which sector 4 holds",
        "m.mdr: merged 2 dumps of 12 sectors in the order of one.mdr: 0 from other dumps, 0 without a sound copy, 3 "
        "in different versions, 0 free whose unused data differ, 0 that cannot be placed"}));
    EXPECT_EQ(read_whole_file(d.scratch / "m.mdr"), image_bytes(versions[0]));

    // Both dumps hold record 0 twice: the second place has no other copy, and is left out.
    CartridgeImage twice;
    format_cartridge(twice, 12, "GAMES");
    lay_records(twice, 2, "a", "prog");
    lay_records(twice, 5, "a", "prog");
    d.write("t1.mdr", twice);
    d.write("t2.mdr", twice);
    run = d.run({"merge", "-o", "t.mdr", "--force", "t1.mdr", "t2.mdr"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(lines_of(run.out), (std::vector<std::string>{
        "t.mdr: number 7 (sector 5 of t1.mdr): left out: each copy holds a record another sector holds, as sector 2 "
        "holds \"prog      \" record 0",
        "t.mdr: merged 2 dumps of 11 sectors in the order of t1.mdr: 0 from other dumps, 0 without a sound copy, 0 "
        "in different versions, 0 free whose unused data differ, 1 that cannot be placed"}));
}

}  // namespace
