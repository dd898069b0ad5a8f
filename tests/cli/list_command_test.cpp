// loopcart-cli list on the samples, held against what samples/README.md says
// they hold; --sort; the JSON, parsed, against the text; the exit status,
// check's verdict, repeated sector numbers included.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>
#include "tests/cli/cli_run.h"
#include "tests/support/cartridge_builder.h"

namespace {

struct Entry {
    int index;
    bool damaged;
    char kind;
    std::string name;  // as listed, trailing spaces kept
    int size;
    int records;
    std::string header;  // what the FileHeader says, empty for none
};

struct Cartridge {
    std::string file;
    std::string name;  // empty with no valid header
    int sectors, in_use, free, bad;
    bool write_protected;
    std::vector<Entry> entries;
    int format_marks = 0;
    int repeated_numbers = 0;
};

bool operator==(const Entry& a, const Entry& b)
{
    return a.index == b.index && a.damaged == b.damaged && a.kind == b.kind && a.name == b.name && a.size == b.size &&
           a.records == b.records && a.header == b.header;
}

std::ostream& operator<<(std::ostream& os, const Entry& e)
{
    return os << "#" << e.index << (e.damaged ? " * " : "   ") << e.kind << " '" << e.name << "' " << e.size << " "
              << e.records << " '" << e.header << "'";
}

// The samples as their README describes them; in use = sectors - free - bad - marks.
const Cartridge README[] = {
    {"healthy.mdr", "DEMO      ", 80, 21, 59, 0, false,
     {{1, false, 'F', "demo      ", 713, 2, "Program LINE 10"},
      {2, false, 'F', "screen    ", 6921, 14, "Bytes 16384,6912"},
      {3, false, 'F', "scores    ", 62, 1, "Number array s()"},
      {4, false, 'F', "names     ", 46, 1, "Character array n$()"},
      {5, false, 'S', "log       ", 874, 2, ""},
      {6, false, 'F', "bars      ", 117, 1, "Program"}}},
    // The sector FORMAT left at position 3 is counted apart and starts no entry.
    {"damaged.mdr", "DAMAGED   ", 60, 11, 43, 5, false,
     {{1, false, 'F', "intact    ", 709, 2, "Bytes 32768,700"},
      {2, true, 'F', "gap       ", 512, 1, "Bytes 40000,1200"},
      {3, true, 'F', "gap       ", 185, 1, ""},  // starts at record 2: no FileHeader
      {4, true, 'F', "badsum    ", 809, 2, "Bytes 40000,800"},
      {5, false, 'F', "backwards ", 713, 2, "Program LINE 10"},
      {6, true, 'F', "noflag    ", 909, 2, "Bytes 50000,900"},
      {7, true, 'F', "sum255    ", 609, 2, "Bytes 50000,600"},
      {8, true, 'F', "toolong   ", 1024, 2, "Bytes 60000,700"},
      {9, false, 'S', "notes     ", 327, 1, ""}},
     1},
    {"full.mdr", "FULL      ", 254, 254, 0, 0, false,
     {{1, false, 'F', "loader    ", 166, 1, "Program LINE 10"},
      {2, false, 'F', "bank3     ", 32777, 65, "Bytes 32768,32768"},
      {3, false, 'S', "journal   ", 22414, 44, ""},
      {4, false, 'F', "bank1     ", 32777, 65, "Bytes 32768,32768"},
      {5, false, 'F', "bank2     ", 32777, 65, "Bytes 32768,32768"},
      {6, false, 'F', "picture   ", 6921, 14, "Bytes 16384,6912"}}},
    {"protected.mdr", "LOCKED    ", 24, 2, 22, 0, true,
     {{1, false, 'F', "bars      ", 117, 1, "Program"}, {2, false, 'F', "scores    ", 62, 1, "Number array s()"}}},
    {"empty.mdr", "", 0, 0, 0, 0, false, {}},
};

// The real cartridges fresh from an Interface 1's FORMAT: no entry for its mark.
const Cartridge REAL[] = {
    {SHARED + "pico-if1-test_image_32blk.mdr", "32blkmdr  ", 32, 1, 30, 0, false,
     {{1, false, 'F', "t         ", 26, 1, "Program LINE 10"}},
     1},
    {SHARED + "pico-if1-a1_180.mdr", "A1        ", 180, 66, 113, 0, false,
     {{1, false, 'F', "mm        ", 80, 1, "Program LINE 10"},
      {2, false, 'F', "MM2       ", 32777, 65, "Bytes 32768,32768"}},
     1},
    {SHARED + "zesarux-testmicrodrive.mdr", "TEST      ", 10, 1, 9, 0, false,
     {{1, false, 'F', "test      ", 116, 1, "Program LINE 1"}}},
};

// crowded.mdr by its README's rule: position k holds a stream sNNN when k % 3 == 2, else CODE cNNN.
Cartridge crowded()
{
    Cartridge c = {"crowded.mdr", "CROWDED   ", 254, 254, 0, 0, false, {}};
    for (int k = 0; k < 254; ++k) {
        char name[16];
        bool stream = k % 3 == 2;
        std::snprintf(name, sizeof name, "%c%03d      ", stream ? 's' : 'c', k);
        int size = stream ? int(std::to_string(k).size()) + 8 : 29 + k;
        std::string header = stream ? "" : "Bytes " + std::to_string(30000 + k) + "," + std::to_string(20 + k);
        c.entries.push_back({k + 1, false, stream ? 'S' : 'F', name, size, 1, header});
    }
    return c;
}

// Reads list's text back into the facts it states.
std::vector<Cartridge> parse_list(const std::string& out)
{
    static const std::regex CARTRIDGE_LINE(
        R"re(^(\S.*): (?:"(.*)"|no valid header), (\d+) sectors: (\d+) in use, (\d+) free, (\d+) bad, )re"
        R"re((?:(\d+) FORMAT marks?, )?(?:(\d+) sector numbers? repeated, )?(not )?write-protected$)re");
    static const std::regex ENTRY_LINE(R"re(^ +#(\d+) ([ *]) ([FS]) "(.*)" +(\d+) bytes +(\d+) records?(?:  +(.*))?$)re");
    std::vector<Cartridge> cartridges;
    for (const std::string& line : lines_of(out)) {
        std::smatch m;
        if (std::regex_match(line, m, CARTRIDGE_LINE)) {
            cartridges.push_back({m[1], m[2], std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6]),
                                  !m[9].matched, {}, m[7].matched ? std::stoi(m[7]) : 0,
                                  m[8].matched ? std::stoi(m[8]) : 0});
        } else if (std::regex_match(line, m, ENTRY_LINE) && !cartridges.empty()) {
            cartridges.back().entries.push_back({std::stoi(m[1]), m[2] == "*", m[3].str()[0], m[4],
                                                 std::stoi(m[5]), std::stoi(m[6]), m[7]});
        } else {
            ADD_FAILURE() << "not a line of list: '" << line << "'";
        }
    }
    return cartridges;
}

void expect_cartridge(const Cartridge& got, const Cartridge& want)
{
    SCOPED_TRACE(want.file);
    EXPECT_EQ(got.file, want.file);
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.sectors, want.sectors);
    EXPECT_EQ(got.in_use, want.in_use);
    EXPECT_EQ(got.free, want.free);
    EXPECT_EQ(got.bad, want.bad);
    EXPECT_EQ(got.format_marks, want.format_marks);
    EXPECT_EQ(got.repeated_numbers, want.repeated_numbers);
    EXPECT_EQ(got.sectors, got.in_use + got.free + got.bad + got.format_marks);
    EXPECT_EQ(got.write_protected, want.write_protected);
    EXPECT_EQ(got.entries, want.entries);
}

std::vector<std::string> every_sample()
{
    std::vector<std::string> files;
    for (const Cartridge& c : README)
        files.push_back(c.file);
    files.push_back("crowded.mdr");
    return files;
}

TEST(ListCommand, every_sample_lists_as_its_readme_says)
{
    CliRun run = run_cli(joined({"list"}, every_sample()), SAMPLES);
    EXPECT_EQ(run.status, 1) << "damaged.mdr and empty.mdr are damaged";
    EXPECT_EQ(run.err, "");
    std::vector<Cartridge> listed = parse_list(run.out);
    ASSERT_EQ(listed.size(), std::size(README) + 1);
    for (size_t i = 0; i < std::size(README); ++i)
        expect_cartridge(listed[i], README[i]);
    expect_cartridge(listed.back(), crowded());
}

TEST(ListCommand, real_cartridges_list_no_entry_for_the_mark_format_leaves)
{
    SKIP_WITHOUT_SHARED(SHARED);
    std::vector<std::string> files;
    for (const Cartridge& c : REAL)
        files.push_back(c.file);
    CliRun run = run_cli(joined({"list"}, files));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    std::vector<Cartridge> listed = parse_list(run.out);
    ASSERT_EQ(listed.size(), std::size(REAL));
    for (size_t i = 0; i < std::size(REAL); ++i)
        expect_cartridge(listed[i], REAL[i]);
}

TEST(ListCommand, sorts_as_the_name_and_size_columns_do)
{
    struct Case { std::string file, sort; std::vector<int> indices; };
    const Case cases[] = {
        {"healthy.mdr", "name", {6, 1, 5, 4, 3, 2}},  // bars demo log names scores screen
        {"healthy.mdr", "size", {4, 3, 6, 1, 5, 2}},  // 46 62 117 713 874 6921
        {"healthy.mdr", "catalogue", {1, 2, 3, 4, 5, 6}},
        // The two "gap" entries tie and keep catalogue order.
        {"damaged.mdr", "name", {5, 4, 2, 3, 1, 6, 9, 7, 8}},
        {"damaged.mdr", "size", {3, 9, 2, 7, 1, 5, 4, 6, 8}},  // 185 327 512 609 709 713 809 909 1024
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " by " + c.sort);
        CliRun run = run_cli({"list", "--sort", c.sort, c.file}, SAMPLES);
        ASSERT_EQ(run.status, c.file == "damaged.mdr" ? 1 : 0) << run.err;
        std::vector<Cartridge> listed = parse_list(run.out);
        ASSERT_EQ(listed.size(), 1u);
        std::vector<int> indices;
        for (const Entry& e : listed[0].entries)
            indices.push_back(e.index);
        EXPECT_EQ(indices, c.indices);
    }
    EXPECT_EQ(run_cli({"list", "--sort", "date", "healthy.mdr"}, SAMPLES).status, 2);
}

// JSON and text of one run each over the same files hold the same facts.
TEST(ListCommand, json_holds_the_facts_of_the_text)
{
    std::vector<std::string> files = every_sample();
    files.push_back("missing.mdr");
    CliRun text = run_cli(joined({"list"}, files), SAMPLES);
    CliRun json = run_cli(joined({"list", "--json"}, files), SAMPLES);
    EXPECT_EQ(text.status, 2);
    EXPECT_EQ(json.status, 2);
    EXPECT_EQ(json.err, text.err);
    std::vector<Cartridge> listed = parse_list(text.out);
    nlohmann::json array = nlohmann::json::parse(json.out);
    ASSERT_TRUE(array.is_array());
    ASSERT_EQ(array.size(), files.size());
    for (size_t i = 0; i < listed.size(); ++i) {
        const nlohmann::json& j = array[i];
        SCOPED_TRACE(files[i]);
        std::string name = j["cartridge_name"].is_null() ? "" : j["cartridge_name"].get<std::string>();
        Cartridge c = {j["file"], name, j["sectors"], j["sectors_in_use"], j["sectors_free"], j["sectors_bad"],
                       j["write_protected"], {}, j["format_marks"], j["repeated_numbers"]};
        EXPECT_EQ(j["valid_header"], !j["cartridge_name"].is_null());
        for (const nlohmann::json& e : j["entries"]) {
            const nlohmann::json& h = e["file_header"];
            c.entries.push_back({e["index"], e["damaged"], e["kind"] == "file" ? 'F' : 'S', e["name"], e["size"],
                                 e["records"], h.is_null() ? "" : h["description"].get<std::string>()});
            EXPECT_EQ(h.is_null(), e["kind"] == "stream" || e["first_record"] != 0 || e["size"] < 9) << e;
        }
        expect_cartridge(c, listed[i]);
    }
    nlohmann::json missing = {{"file", "missing.mdr"}, {"error", "cannot read: No such file or directory"}};
    EXPECT_EQ(array.back(), missing);
}

// The raw header fields behind the descriptions, as the README tells them.
TEST(ListCommand, json_gives_the_file_header_fields)
{
    CliRun run = run_cli({"list", "--json", "healthy.mdr"}, SAMPLES);
    ASSERT_EQ(run.status, 0);
    const nlohmann::json entries = nlohmann::json::parse(run.out)[0]["entries"];
    struct Case { size_t entry; int type, length, start, program_length; nlohmann::json line, variable; };
    const Case cases[] = {
        {0, 0, 704, 23813, 704, 10, nullptr},
        {1, 3, 6912, 16384, 65535, nullptr, nullptr},
        {2, 1, 53, 0x9300, 65535, nullptr, "s"},
        {3, 2, 37, 0xCE00, 65535, nullptr, "n"},
        {5, 0, 108, 23813, 102, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const nlohmann::json& h = entries[c.entry]["file_header"];
        EXPECT_EQ(h["type"], c.type) << c.entry;
        EXPECT_EQ(h["length"], c.length) << c.entry;
        EXPECT_EQ(h["start_address"], c.start) << c.entry;
        EXPECT_EQ(h["program_length"], c.program_length) << c.entry;
        EXPECT_EQ(h["starts_at_line"], c.line) << c.entry;
        EXPECT_EQ(h["variable"], c.variable) << c.entry;
    }
    EXPECT_TRUE(entries[4]["file_header"].is_null());
}

// list exits as check does on the same cartridge (the statuses of its
// exit-status test): 0 sound, 1 damaged, a repeated number included, 2
// unreadable; a later file never lowers it.
TEST(ListCommand, exit_status_is_the_verdict_of_check)
{
    ScratchFolder scratch;
    CartridgeImage image;
    format_cartridge(image, 8, "REPEAT");
    lay_records(image, 2, "a", "f");
    copy_sector(image, 2, 5);
    write_whole_file(scratch / "repeat.mdr", image_bytes(image));
    struct Case { std::string path; int status; };
    const Case cases[] = {
        {SAMPLES + "healthy.mdr", 0}, {SAMPLES + "damaged.mdr", 1}, {SAMPLES + "empty.mdr", 1},
        {REAL[0].file, 0},  // sound with the FORMAT mark
        {scratch / "repeat.mdr", 1}, {scratch / "missing.mdr", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run_cli({"list", c.path}).status, c.status) << c.path;
    EXPECT_EQ(run_cli({"list", "--json", SAMPLES + "damaged.mdr"}).status, 1);
    EXPECT_EQ(run_cli({"list", SAMPLES + "damaged.mdr", SAMPLES + "healthy.mdr"}).status, 1);

    CliRun run = run_cli({"list", "repeat.mdr"}, scratch.path);
    std::vector<Cartridge> listed = parse_list(run.out);
    ASSERT_EQ(listed.size(), 1u);
    // Both copies listed as they are: two whole entries of one name.
    EXPECT_EQ(listed[0].repeated_numbers, 1);
    EXPECT_EQ(listed[0].in_use, 2);
    ASSERT_EQ(listed[0].entries.size(), 2u);
    for (const Entry& e : listed[0].entries) {
        EXPECT_FALSE(e.damaged);
        EXPECT_EQ(e.name, "f         ");
        EXPECT_EQ(e.size, 100);
    }
    const nlohmann::json j = nlohmann::json::parse(run_cli({"list", "--json", "repeat.mdr"}, scratch.path).out);
    EXPECT_EQ(j[0]["repeated_numbers"], 1);
}

}  // namespace
