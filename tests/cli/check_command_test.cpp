// loopcart-cli check: exit statuses over the samples and the real cartridges,
// damaged.mdr's report as its README explains the faults, --quiet, the JSON,
// small built cartridges for the reasons the samples do not show, and the
// real cartridges spoiled by a repeated sector.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <algorithm>
#include <map>
#include <string>
#include <vector>
#include "tests/cli/cli_run.h"
#include "image/catalogue.h"
#include "tests/support/cartridge_builder.h"
#include "tests/support/image_files.h"

namespace {

CartridgeImage image;
Catalogue catalogue;

const std::string REPEAT_WORDS =
    "a cartridge carries each number once; a dump that read past one turn repeats them";

// "number 6 at sectors 2, 5 and 9: ..." from a number and its positions.
std::string repeat_line(const std::string& file, int number, const std::vector<int>& sectors)
{
    std::string line = file + ": number " + std::to_string(number) + " at sectors";
    for (size_t k = 0; k < sectors.size(); ++k)
        line += (k == 0 ? " " : k + 1 == sectors.size() ? " and " : ", ") + std::to_string(sectors[k]);
    return line + ": " + REPEAT_WORDS;
}

TEST(CheckCommand, exit_status_zero_only_for_sound_cartridges)
{
    struct Case { std::string path; int status; };
    const Case cases[] = {
        {SAMPLES + "healthy.mdr", 0}, {SAMPLES + "full.mdr", 0},  {SAMPLES + "crowded.mdr", 0},
        {SAMPLES + "protected.mdr", 0}, {SAMPLES + "damaged.mdr", 1}, {SAMPLES + "empty.mdr", 1},
        {SHARED + "zesarux-testmicrodrive.mdr", 0},
        // The sector FORMAT leaves fails its data checksum, yet it is no damage.
        {SHARED + "pico-if1-test_image_32blk.mdr", 0}, {SHARED + "pico-if1-a1_180.mdr", 0},
    };
    std::vector<std::string> all = {"check", "--quiet"};
    for (const Case& c : cases) {
        if (skipped_without_shared(c.path))
            continue;
        CliRun run = run_cli({"check", c.path});
        EXPECT_EQ(run.status, c.status) << c.path << "\n" << run.out << run.err;
        EXPECT_EQ(run.err, "") << c.path;
        all.push_back(c.path);
    }
    EXPECT_EQ(run_cli(all).status, 1);
    all.push_back(SAMPLES + "missing.mdr");
    EXPECT_EQ(run_cli(all).status, 2) << "a file that cannot be read wins over damage";
}

// Sector numbers count down around the loop from 60 at position 3, as the README says.
int damaged_sample_number(int position) { return (63 - position - 1) % 60 + 1; }

std::string sector_line(int position, const char* fault)
{
    return "damaged.mdr: sector " + std::to_string(position) + " (number " +
           std::to_string(damaged_sample_number(position)) + ") fails: " + fault;
}

TEST(CheckCommand, damaged_sample_reports_each_fault_its_readme_describes)
{
    CliRun run = run_cli({"check", "damaged.mdr"}, SAMPLES);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> want = {
        "damaged.mdr: sector 3 (number 60): the mark FORMAT leaves, not damage",
        sector_line(16, "data checksum"),  // badsum's changed byte
        sector_line(29, "header flag"),    // noflag
        sector_line(34, "data checksum"),  // sum255: 255 never matches
        sector_line(39, "record length"),  // toolong
        sector_line(52, "header checksum"),
        "damaged.mdr: #2 \"gap       \" damaged: record 1 missing",
        "damaged.mdr: #3 \"gap       \" damaged: record 1 missing",
        "damaged.mdr: #4 \"badsum    \" damaged: record 0 on bad sector 16",
        "damaged.mdr: #6 \"noflag    \" damaged: record 1 on bad sector 29",
        "damaged.mdr: #7 \"sum255    \" damaged: record 1 on bad sector 34",
        "damaged.mdr: #8 \"toolong   \" damaged: record 1 on bad sector 39",
        "damaged.mdr: damaged: 5 of 60 sectors bad, 6 of 9 entries damaged, 1 FORMAT mark",
    };
    EXPECT_EQ(lines_of(run.out), want);
}

TEST(CheckCommand, quiet_prints_one_summary_line_per_cartridge)
{
    CliRun run = run_cli({"check", "-q", "healthy.mdr", "damaged.mdr", "empty.mdr", "protected.mdr"}, SAMPLES);
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> want = {
        "healthy.mdr: sound: 0 of 80 sectors bad, 0 of 6 entries damaged",
        "damaged.mdr: damaged: 5 of 60 sectors bad, 6 of 9 entries damaged, 1 FORMAT mark",
        "empty.mdr: damaged: no valid header, 0 of 0 sectors bad, 0 of 0 entries damaged",
        "protected.mdr: sound: 0 of 24 sectors bad, 0 of 2 entries damaged",
    };
    EXPECT_EQ(lines_of(run.out), want);
    EXPECT_EQ(run_cli({"check", "--quiet", "--json", "healthy.mdr"}, SAMPLES).status, 2);
}

// Built cartridges: a duplicate record, a file cut short, a lost start, no valid header.
TEST(CheckCommand, reasons_of_built_cartridges)
{
    ScratchFolder scratch;
    struct Case { const char* file; void (*lay)(); std::vector<std::string> lines; int status = 1; };
    const Case cases[] = {
        {"twice.mdr", [] { format_cartridge(image, 8, "TWICE"); lay_records(image, 0, "01c..1", "f"); },
         {"twice.mdr: #2 \"f         \" damaged: duplicate: record 1 is also in #1; record 2 follows in #1",
          "twice.mdr: damaged: 0 of 8 sectors bad, 1 of 2 entries damaged"}},
        {"cut.mdr", [] { format_cartridge(image, 8, "CUT"); lay_records(image, 2, "4f.01", "f"); },
         {"cut.mdr: #1 \"f         \" damaged: records 2-3 missing",
          "cut.mdr: #2 \"f         \" damaged: records 2-3 missing",
          "cut.mdr: damaged: 0 of 8 sectors bad, 2 of 2 entries damaged"}},
        {"short.mdr", [] { format_cartridge(image, 4, "SHORT"); lay_records(image, 0, "012", "f"); },
         {"short.mdr: #1 \"f         \" damaged: no end-of-file record",
          "short.mdr: damaged: 0 of 4 sectors bad, 1 of 1 entries damaged"}},
        {"late.mdr", [] { format_cartridge(image, 4, "LATE"); lay_records(image, 0, "4f", "f"); },
         {"late.mdr: #1 \"f         \" damaged: records 0-3 missing",
          "late.mdr: damaged: 0 of 4 sectors bad, 1 of 1 entries damaged"}},
        {"noheader.mdr",
         [] {
             format_cartridge(image, 2, "NONE");
             sector_at(image, 0)[HEADER_CHECKSUM] ^= 1;
             sector_at(image, 1)[HEADER_FLAG] = 0;
         },
         {"noheader.mdr: sector 0 (number 2) fails: header checksum",
          "noheader.mdr: sector 1 (number 1) fails: header flag, header checksum",
          "noheader.mdr: damaged: no valid header, 2 of 2 sectors bad, 0 of 0 entries damaged"}},
        {"mark.mdr", [] { format_cartridge(image, 6, "MARK"); write_format_mark(image, 1); },
         {"mark.mdr: sector 1 (number 5): the mark FORMAT leaves, not damage",
          "mark.mdr: sound: 0 of 6 sectors bad, 0 of 0 entries damaged, 1 FORMAT mark"}, 0},
        {"markbad.mdr",
         [] {
             format_cartridge(image, 6, "MARKBAD");
             write_format_mark(image, 1);
             write_format_mark(image, 4);
             lay_records(image, 2, "a", "f");
             ++sector_at(image, 2)[DATA_CHECKSUM];
         },
         {"markbad.mdr: sector 1 (number 5): the mark FORMAT leaves, not damage",
          "markbad.mdr: sector 2 (number 4) fails: data checksum",
          "markbad.mdr: sector 4 (number 2): the mark FORMAT leaves, not damage",
          "markbad.mdr: #1 \"f         \" damaged: record 0 on bad sector 2",
          "markbad.mdr: damaged: 1 of 6 sectors bad, 1 of 1 entries damaged, 2 FORMAT marks"}},
        // A used sector copied over a free one: two whole entries, yet one number twice.
        {"repeat.mdr",
         [] {
             format_cartridge(image, 8, "REPEAT");
             lay_records(image, 2, "a", "f");
             copy_sector(image, 2, 5);
         },
         {"repeat.mdr: number 6 at sectors 2 and 5: " + REPEAT_WORDS,
          "repeat.mdr: damaged: 0 of 8 sectors bad, 0 of 2 entries damaged, 1 sector number repeated"}},
        {"thrice.mdr",
         [] {
             format_cartridge(image, 8, "THRICE");
             write_format_mark(image, 0);
             append_sector_copy(image, 0);
             append_sector_copy(image, 0);
         },
         {"thrice.mdr: sector 0 (number 8): the mark FORMAT leaves, not damage",
          "thrice.mdr: sector 8 (number 8): the mark FORMAT leaves, not damage",
          "thrice.mdr: sector 9 (number 8): the mark FORMAT leaves, not damage",
          "thrice.mdr: number 8 at sectors 0, 8 and 9: " + REPEAT_WORDS,
          "thrice.mdr: damaged: 0 of 10 sectors bad, 0 of 0 entries damaged, 3 FORMAT marks, 1 sector number "
          "repeated"}},
        // The copy's number lies under a header checksum that fails: it is a bad sector, no repeat.
        {"badcopy.mdr",
         [] {
             format_cartridge(image, 8, "BADCOPY");
             lay_records(image, 2, "a", "f");
             copy_sector(image, 2, 5);
             ++sector_at(image, 5)[HEADER_CHECKSUM];
         },
         {"badcopy.mdr: sector 5 (number 6) fails: header checksum",
          "badcopy.mdr: damaged: 1 of 8 sectors bad, 0 of 1 entries damaged"}},
    };
    for (const Case& c : cases) {
        c.lay();
        write_whole_file(scratch / c.file, image_bytes(image));
        CliRun run = run_cli({"check", c.file}, scratch.path);
        EXPECT_EQ(run.status, c.status) << c.file;
        EXPECT_EQ(lines_of(run.out), c.lines) << c.file;
    }
}

// The JSON of one run and the text of another over the same files hold the same facts.
TEST(CheckCommand, json_holds_the_facts_of_the_text)
{
    // healthy.mdr with "bars" (position 60) copied over the free position 62.
    ScratchFolder scratch;
    ASSERT_TRUE(load_image(SAMPLES + "healthy.mdr", image));
    copy_sector(image, 60, 62);
    write_whole_file(scratch / "repeat.mdr", image_bytes(image));
    const std::vector<std::string> files = {"damaged.mdr", "healthy.mdr", "empty.mdr", "missing.mdr",
                                            scratch / "repeat.mdr"};
    CliRun text = run_cli(joined({"check"}, files), SAMPLES);
    CliRun json = run_cli(joined({"check", "--json"}, files), SAMPLES);
    EXPECT_EQ(json.status, text.status);
    EXPECT_EQ(json.err, text.err);
    nlohmann::json array = nlohmann::json::parse(json.out);
    ASSERT_EQ(array.size(), files.size());
    std::vector<std::string> rebuilt;
    for (const nlohmann::json& c : array) {
        std::string file = c["file"];
        if (c.contains("error"))
            continue;
        std::map<int, std::string> sector_lines;
        for (const nlohmann::json& s : c["bad_sectors"]) {
            std::string line = file + ": sector " + std::to_string(int(s["sector"])) + " (number " +
                               std::to_string(int(s["number"])) + ") fails: ";
            for (size_t i = 0; i < s["faults"].size(); ++i)
                line += (i ? ", " : "") + s["faults"][i].get<std::string>();
            sector_lines[s["sector"]] = line;
        }
        for (const nlohmann::json& s : c["format_mark_sectors"])
            sector_lines[s["sector"]] = file + ": sector " + std::to_string(int(s["sector"])) + " (number " +
                                        std::to_string(int(s["number"])) + "): the mark FORMAT leaves, not damage";
        EXPECT_EQ(int(c["format_marks"]), int(c["format_mark_sectors"].size()));
        for (const auto& [sector, line] : sector_lines)
            rebuilt.push_back(line);
        EXPECT_EQ(int(c["repeated_numbers"]), int(c["repeated_number_sectors"].size()));
        for (const nlohmann::json& r : c["repeated_number_sectors"])
            rebuilt.push_back(repeat_line(file, r["number"], r["sectors"]));
        for (const nlohmann::json& e : c["damaged_entries"]) {
            std::string line = file + ": #" + std::to_string(int(e["index"])) + " \"" + e["name"].get<std::string>() +
                               "\" damaged: ";
            for (size_t i = 0; i < e["reasons"].size(); ++i)
                line += (i ? "; " : "") + e["reasons"][i]["text"].get<std::string>();
            rebuilt.push_back(line);
        }
        rebuilt.push_back(file + ": " + (c["sound"] ? "sound" : "damaged") + ": " +
                          (c["valid_header"] ? "" : "no valid header, ") + std::to_string(int(c["sectors_bad"])) +
                          " of " + std::to_string(int(c["sectors"])) + " sectors bad, " +
                          std::to_string(int(c["damaged_entry_count"])) + " of " +
                          std::to_string(int(c["entry_count"])) + " entries damaged" +
                          (c["format_marks"] == 1 ? ", 1 FORMAT mark" : "") +
                          (c["repeated_numbers"] == 1 ? ", 1 sector number repeated" : ""));
    }
    EXPECT_EQ(rebuilt, lines_of(text.out));
    EXPECT_EQ(array[4]["repeated_number_sectors"], (nlohmann::json{{{"number", 20}, {"sectors", {60, 62}}}}));
    EXPECT_FALSE(array[4]["sound"]);
    const nlohmann::json& gap = array[0]["damaged_entries"][1]["reasons"][0];
    EXPECT_EQ(gap, (nlohmann::json{{"reason", "records_missing"}, {"text", "record 1 missing"}, {"record", 1},
                                   {"last_record", 1}, {"sector", nullptr}, {"entry", nullptr}}));
    EXPECT_EQ(array[3]["error"], "cannot read: No such file or directory");
}

// Each real cartridge, sound as it is, with the first sector of its first
// file copied over another position and, apart, appended after the last:
// check and list name the repeat and exit 1, the JSON gives the positions.
TEST(CheckCommand, real_cartridges_spoiled_by_a_repeated_sector)
{
    SKIP_WITHOUT_SHARED(SHARED);
    ScratchFolder scratch;
    for (const char* file : {"zesarux-testmicrodrive.mdr", "pico-if1-test_image_32blk.mdr", "pico-if1-a1_180.mdr"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(load_image(SHARED + file, image));
        ASSERT_TRUE(build_catalogue_tables(image, catalogue));
        const int used = first_sector(catalogue, 0);
        const int number = sector_number(sector_at(image, used));
        const int other = used == 0 ? 1 : 0;
        const int count = image.sector_count;
        copy_sector(image, used, other);
        write_whole_file(scratch / "copied.mdr", image_bytes(image));
        ASSERT_TRUE(load_image(SHARED + file, image));
        append_sector_copy(image, used);
        write_whole_file(scratch / "appended.mdr", image_bytes(image));
        const std::vector<std::string> spoiled = {"copied.mdr", "appended.mdr"};
        const std::vector<int> positions[] = {{std::min(used, other), std::max(used, other)}, {used, count}};

        CliRun run = run_cli(joined({"check"}, spoiled), scratch.path);
        EXPECT_EQ(run.status, 1);
        const std::vector<std::string> lines = lines_of(run.out);
        CliRun json = run_cli(joined({"check", "--json"}, spoiled), scratch.path);
        EXPECT_EQ(json.status, 1);
        const nlohmann::json array = nlohmann::json::parse(json.out);
        ASSERT_EQ(array.size(), 2u);
        for (size_t k = 0; k < 2; ++k) {
            SCOPED_TRACE(spoiled[k]);
            EXPECT_EQ(std::count(lines.begin(), lines.end(), repeat_line(spoiled[k], number, positions[k])), 1)
                << run.out;
            const std::string summary = spoiled[k] + ": damaged: ";
            const auto last = std::find_if(lines.rbegin(), lines.rend(), [&summary](const std::string& line) {
                return line.compare(0, summary.size(), summary) == 0;
            });
            ASSERT_NE(last, lines.rend());
            const std::string ending = ", 1 sector number repeated";
            EXPECT_EQ(last->substr(last->size() - ending.size()), ending);
            EXPECT_FALSE(array[k]["sound"]);
            EXPECT_EQ(array[k]["repeated_numbers"], 1);
            EXPECT_EQ(array[k]["repeated_number_sectors"],
                      (nlohmann::json{{{"number", number}, {"sectors", positions[k]}}}));
        }
        CliRun list = run_cli(joined({"list"}, spoiled), scratch.path);
        EXPECT_EQ(list.status, 1);
        EXPECT_EQ(count_of(list.out, ", 1 sector number repeated, "), 2) << list.out;
    }
}

}  // namespace
