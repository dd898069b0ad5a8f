// loopcart-cli export: its files equal the window's export streams byte for
// byte on every cartridge at hand, tzxlist and listbasic read its TAPs, and
// its choices of entries, names and refusals leave every other file alone;
// what it leaves out and why, standard output, new folders and links in them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <map>
#include <regex>
#include <string>
#include <vector>
#include "export/file_export.h"
#include "image/file_header.h"
#include "tests/cli/cli_run.h"
#include "tests/support/basic_builder.h"
#include "tests/support/cartridge_builder.h"
#include "tests/support/export_streams.h"

namespace {

CartridgeImage image;
Catalogue catalogue;

const std::vector<std::string> CARTRIDGES = {
    SAMPLES + "healthy.mdr", SAMPLES + "damaged.mdr", SAMPLES + "full.mdr", SAMPLES + "crowded.mdr",
    SAMPLES + "protected.mdr", SAMPLES + "empty.mdr", SHARED + "zesarux-testmicrodrive.mdr",
    SHARED + "pico-if1-test_image_32blk.mdr", SHARED + "pico-if1-a1_180.mdr",
};

// Loads as the window does, into the test's own image: the reference side.
bool load(const std::string& path)
{
    std::vector<uint8_t> bytes = read_whole_file(path);
    MdrSize size = check_mdr_size(bytes.size());
    if (size.verdict != MDR_SIZE_OK)
        return false;
    std::copy(bytes.begin(), bytes.end(), image.storage);
    image.sector_count = size.sector_count;
    build_catalogue_tables(image, catalogue);
    return true;
}

// "<output>: #N ..." lines: which file each entry went to.
std::map<int, std::string> written_files(const std::string& out)
{
    static const std::regex LINE(R"re(^(.*): #(\d+) ".*", \d+ bytes$)re");
    std::map<int, std::string> files;
    for (const std::string& line : lines_of(out)) {
        std::smatch m;
        if (std::regex_match(line, m, LINE))
            files[std::stoi(m[2]) - 1] = m[1];
        else
            ADD_FAILURE() << "not a line of export: " << line;
    }
    return files;
}

std::vector<uint8_t> tap_of(const std::vector<int>& files)
{
    std::vector<uint8_t> tap;
    for (int k : files) {
        std::vector<uint8_t> one = tap_stream(image, catalogue, k);
        tap.insert(tap.end(), one.begin(), one.end());
    }
    return tap;
}

// Every exportable file, damaged ones included, into one TAP that tzxlist
// reads; every entry raw; every exportable file as payload: each as the window writes it.
TEST(ExportCommand, equals_the_window_streams_on_every_cartridge)
{
    for (const std::string& cartridge : CARTRIDGES) {
        if (skipped_without_shared(cartridge))
            continue;
        SCOPED_TRACE(cartridge);
        ASSERT_TRUE(load(cartridge));
        ScratchFolder scratch;
        std::vector<int> exportable;
        std::vector<int> payloads;
        for (int k = 0; k < catalogue.file_count; ++k) {
            if (export_verdict(image, catalogue, k, EXPORT_FORM_TAP, true) == EXPORT_ALLOWED)
                exportable.push_back(k);
            if (export_verdict(image, catalogue, k, EXPORT_FORM_PAYLOAD, true) == EXPORT_ALLOWED)
                payloads.push_back(k);
        }

        CliRun tap = run_cli({"export", cartridge, "--damaged", "-o", scratch / "all.tap"});
        if (exportable.empty()) {
            EXPECT_EQ(tap.status, 0) << tap.err;
            EXPECT_NE(tap.err.find(": nothing to export: "), std::string::npos) << tap.err;
            EXPECT_EQ(folder_names(scratch.path), std::vector<std::string>{});
        } else {
            EXPECT_LE(tap.status, 1) << tap.err;
            EXPECT_EQ(read_whole_file(scratch / "all.tap"), tap_of(exportable));
            std::string listing = shell_output("tzxlist '" + scratch / "all.tap" + "'");
            EXPECT_EQ(count_of(listing, "(PASS)"), int(2 * exportable.size())) << listing;
            EXPECT_EQ(count_of(listing, "(FAIL)"), 0) << listing;
        }

        for (ExportForm form : {EXPORT_FORM_RAW, EXPORT_FORM_PAYLOAD}) {
            std::string folder = scratch / (form == EXPORT_FORM_RAW ? "raw" : "payload");
            const char* option = form == EXPORT_FORM_RAW ? "--raw" : "--payload";
            CliRun run = run_cli({"export", cartridge, "--damaged", option, folder});
            std::map<int, std::string> files = written_files(run.out);
            size_t expected = form == EXPORT_FORM_RAW ? size_t(catalogue.file_count) : payloads.size();
            EXPECT_EQ(files.size(), expected) << run.err;
            EXPECT_EQ(folder_names(folder).size(), expected);
            for (const auto& [k, path] : files) {
                EXPECT_TRUE(form == EXPORT_FORM_RAW ||
                            export_verdict(image, catalogue, k, EXPORT_FORM_PAYLOAD, true) == EXPORT_ALLOWED) << k;
                EXPECT_EQ(read_whole_file(path), export_stream(image, catalogue, k, form)) << path;
            }
        }
    }
}

// Names of the blocks tzxlist shows: Program: "demo      ", Bytes: "screen    " and the arrays'.
std::vector<std::string> tzxlist_names(const std::string& listing)
{
    static const std::regex NAME(R"re(^  (?:Program|Bytes|Number Array|Character Array): "(.{10})")re");
    std::vector<std::string> names;
    for (const std::string& line : lines_of(listing)) {
        std::smatch m;
        if (std::regex_search(line, m, NAME))
            names.push_back(m[1]);
    }
    return names;
}

TEST(ExportCommand, tzxlist_reads_each_tap_in_catalogue_order_with_sound_checksums)
{
    struct Case { std::string cartridge; std::vector<std::string> names; };
    const Case cases[] = {
        {"healthy.mdr", {"demo      ", "screen    ", "scores    ", "names     ", "bars      "}},
        {"full.mdr", {"loader    ", "bank3     ", "bank1     ", "bank2     ", "picture   "}},
        {"damaged.mdr", {"intact    ", "backwards "}},  // the sound ones only, without --damaged
        {"protected.mdr", {"bars      ", "scores    "}},
    };
    ScratchFolder scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cartridge);
        std::string tap = scratch / (c.cartridge + ".tap");
        CliRun run = run_cli({"export", SAMPLES + c.cartridge, "-o", tap});
        EXPECT_EQ(run.status, c.cartridge == "damaged.mdr" ? 1 : 0) << run.err;
        std::string listing = shell_output("tzxlist '" + tap + "'");
        EXPECT_EQ(tzxlist_names(listing), c.names) << listing;
        EXPECT_EQ(count_of(listing, "(PASS)"), int(2 * c.names.size())) << listing;
        EXPECT_EQ(count_of(listing, "(FAIL)"), 0) << listing;
        if (c.cartridge == "healthy.mdr") {
            // tzxlist's own reading of the arrays' variables.
            EXPECT_NE(listing.find("\"scores    \" DATA S()"), std::string::npos) << listing;
            EXPECT_NE(listing.find("\"names     \" DATA N$()"), std::string::npos) << listing;
        }
    }
    // Damaged files too: their checksums are the TAP's own and pass.
    std::string tap = scratch / "damaged-all.tap";
    EXPECT_EQ(run_cli({"export", SAMPLES + "damaged.mdr", "--damaged", "-o", tap}).status, 1);
    std::string listing = shell_output("tzxlist '" + tap + "'");
    EXPECT_EQ(tzxlist_names(listing).size(), 7u) << listing;
    EXPECT_EQ(count_of(listing, "(FAIL)"), 0) << listing;
}

TEST(ExportCommand, listbasic_reads_the_programs)
{
    struct Case { std::string cartridge; std::string entry; std::string line; };
    const Case cases[] = {
        {SAMPLES + "healthy.mdr", "demo", "   10 REM Loopcart demo"},
        {SAMPLES + "healthy.mdr", "#6", ""},
        {SAMPLES + "damaged.mdr", "backwards", "   10 REM Loopcart demo"},
        {SAMPLES + "full.mdr", "loader", ""},
        {SHARED + "zesarux-testmicrodrive.mdr", "test", ""},
        {SHARED + "pico-if1-test_image_32blk.mdr", "t", ""},
        {SHARED + "pico-if1-a1_180.mdr", "mm", ""},
    };
    ScratchFolder scratch;
    for (const Case& c : cases) {
        if (skipped_without_shared(c.cartridge))
            continue;
        SCOPED_TRACE(c.cartridge + " " + c.entry);
        std::string tap = scratch / "program.tap";
        CliRun run = run_cli({"export", c.cartridge, c.entry, "-o", tap, "--force"});
        ASSERT_EQ(run.status, 0) << run.err;
        std::string basic = shell_output("listbasic '" + tap + "'; echo \"exit=$?\"");
        EXPECT_NE(basic.find("exit=0"), std::string::npos) << basic;
        EXPECT_GT(count_of(basic, "\n"), 1) << basic;
        EXPECT_NE(basic.find(c.line), std::string::npos) << basic;
    }
}

// ---------------------------------------------------------------------------
// A damaged file's TAP: its header gives the bytes written, standard error
// says what was cut, and tzxlist and listbasic read it.

// `count` BASIC lines of 35 bytes each, numbered 10, 20, ...: REM, then
// "line N" padded with dots to 29 characters. So 29 lines fill the 1015 bytes
// of a file's first two records exactly.
std::vector<uint8_t> rem_lines(int count, std::vector<std::string>& listed)
{
    std::vector<uint8_t> program;
    for (int number = 10; number <= count * 10; number += 10) {
        std::string text = "line " + std::to_string(number);
        text.resize(29, '.');
        std::vector<uint8_t> line = basic_line(number, "[REM]" + text);
        program.insert(program.end(), line.begin(), line.end());
        char shown[48];
        std::snprintf(shown, sizeof shown, "%5d REM %s", number, text.c_str());
        listed.push_back(shown);
    }
    return program;
}

// What tzxlist says of a TAP of one file: both blocks sound, and the header's
// length that of the data block.
void expect_tzxlist_reads(const std::string& tap, int written, int parameter_2)
{
    std::string listing = shell_output("tzxlist '" + tap + "'");
    EXPECT_EQ(count_of(listing, "(PASS)"), 2) << listing;
    EXPECT_EQ(count_of(listing, "(FAIL)"), 0) << listing;
    EXPECT_NE(listing.find("zxlength: " + std::to_string(written) + ", "), std::string::npos) << listing;
    EXPECT_NE(listing.find("parameter2: " + std::to_string(parameter_2) + "\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("Datablock length: " + std::to_string(written) + "\n"), std::string::npos) << listing;
}

TEST(ExportCommand, a_damaged_files_tap_gives_the_bytes_written_and_outside_tools_read_it)
{
    // Files of three records each whose end record, on their third sector, is lost.
    struct Case {
        const char* name;
        uint8_t type;
        int lines;      // of BASIC (35 bytes each); 0 for the rest
        int variables;  // bytes after them: number variables "a"; a CODE or array file's payload
        int parameter_2;  // the TAP header's
        std::string cut;  // the stderr line's words
        int listed;     // lines listbasic lists: those wholly in the bytes written
    };
    const Case cases[] = {
        {"endless", FILE_TYPE_PROGRAM, 40, 0, 1015,
         "header says 1400 bytes; 1015 written; variables offset 1400 now 1015", 29},
        {"early", FILE_TYPE_PROGRAM, 10, 900, 350, "header says 1250 bytes; 1015 written", 10},
        {"code", FILE_TYPE_CODE, 0, 1200, 0xFFFF, "header says 1200 bytes; 1015 written", 0},
        {"numbers", FILE_TYPE_NUMBER_ARRAY, 0, 1100, 0xFFFF, "header says 1100 bytes; 1015 written", 0},
    };
    ScratchFolder scratch;
    format_cartridge(image, 20, "CUT");
    std::vector<std::vector<std::string>> listed(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        std::vector<uint8_t> payload = rem_lines(c.lines, listed[i]);
        const int program = int(payload.size());
        for (int v = 0; v < c.variables; ++v)
            payload.push_back(v % 6 == 0 ? 0x61 : uint8_t(v));
        const bool basic = c.type == FILE_TYPE_PROGRAM;
        std::vector<uint8_t> contents = spectrum_file_contents(c.type, basic ? 23813 : 40000, payload,
                                                               basic ? uint16_t(program) : 0xFFFF, basic ? 10 : 0xFFFF);
        const int sectors[] = {int(i) * 4, int(i) * 4 + 1, int(i) * 4 + 2};
        ASSERT_EQ(write_file(image, sectors, c.name, true, contents.data(), int(contents.size())), 3);
        free_sector(image, sectors[2]);
    }
    write_whole_file(scratch / "cut.mdr", image_bytes(image));

    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::string number = "#" + std::to_string(i + 1);
        CliRun run = run_cli({"export", "cut.mdr", number, "--damaged", "-o", "cut.tap", "--force"}, scratch.path);
        EXPECT_EQ(run.status, 1);
        const std::string entry = number + " \"" + (c.name + std::string(10, ' ')).substr(0, 10) + "\"";
        EXPECT_EQ(lines_of(run.err), (std::vector<std::string>{"cut.mdr: warning: " + entry +
                                                                   " is damaged: no end-of-file record",
                                                               "cut.mdr: " + entry + " in the TAP: " + c.cut}));
        expect_tzxlist_reads(scratch / "cut.tap", 1015, c.parameter_2);
        std::string basic = shell_output("listbasic '" + scratch / "cut.tap" + "'; echo \"exit=$?\"");
        std::vector<std::string> lines = lines_of(basic);
        EXPECT_EQ(lines.back(), "exit=0");
        lines.pop_back();
        ASSERT_LE(size_t(c.listed), listed[i].size());
        EXPECT_EQ(lines, std::vector<std::string>(listed[i].begin(), listed[i].begin() + c.listed));
    }
}

// Every damaged entry of the samples that a TAP takes: tzxlist reads its
// header's length as its data block's, and listbasic reads the TAP.
TEST(ExportCommand, outside_tools_read_the_tap_of_every_damaged_sample_file)
{
    ScratchFolder scratch;
    int checked = 0;
    const std::string samples[] = {"healthy.mdr", "damaged.mdr", "full.mdr", "crowded.mdr", "protected.mdr"};
    for (const std::string& sample : samples) {
        ASSERT_TRUE(load(SAMPLES + sample));
        for (int k = 0; k < catalogue.file_count; ++k) {
            if (!damaged(image, catalogue, k) ||
                export_verdict(image, catalogue, k, EXPORT_FORM_TAP, true) != EXPORT_ALLOWED)
                continue;
            SCOPED_TRACE(sample + " #" + std::to_string(k + 1));
            std::string tap = scratch / "damaged.tap";
            CliRun run = run_cli({"export", SAMPLES + sample, "#" + std::to_string(k + 1), "--damaged", "-o", tap,
                                  "--force"});
            EXPECT_EQ(run.status, 1) << run.err;
            const uint8_t* header = sector_data(sector_at(image, first_sector(catalogue, k)));
            expect_tzxlist_reads(tap, export_size(image, catalogue, k, EXPORT_FORM_PAYLOAD), program_length(header));
            EXPECT_EQ(shell_output("listbasic '" + tap + "'; echo \"exit=$?\""), "exit=0\n");  // no program
            ++checked;
        }
    }
    EXPECT_EQ(checked, 5) << "gap, badsum, noflag, sum255 and toolong of damaged.mdr";
}

TEST(ExportCommand, names_and_numbers_pick_entries_once_each_in_catalogue_order)
{
    ASSERT_TRUE(load(SAMPLES + "healthy.mdr"));
    ScratchFolder scratch;
    struct Case { std::vector<std::string> names; std::vector<int> files; };
    const Case cases[] = {
        {{"demo"}, {0}},
        {{"#2", "demo   "}, {0, 1}},         // trailing spaces ignored; catalogue order, not the order given
        {{"bars", "#6", "#006"}, {5}},       // the same entry three ways, exported once
        {{"names", "scores"}, {2, 3}},
    };
    for (const Case& c : cases) {
        std::string tap = scratch / "picked.tap";
        CliRun run = run_cli(joined({"export", SAMPLES + "healthy.mdr", "-o", tap, "--force"}, c.names));
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(read_whole_file(tap), tap_of(c.files)) << c.names[0];
    }
}

// Each refusal: its line on stderr, exit status 2, and nothing written.
TEST(ExportCommand, refusals_write_nothing)
{
    ScratchFolder scratch;
    std::string out = scratch / "x.tap";
    const std::string healthy = SAMPLES + "healthy.mdr";
    const std::string damaged = SAMPLES + "damaged.mdr";
    struct Case { std::vector<std::string> arguments; std::vector<std::string> lines; };
    const Case cases[] = {
        {{healthy, "nothing", "-o", out}, {healthy + ": no entry named \"nothing\""}},
        {{healthy, "#7", "-o", out}, {healthy + ": no entry #7: the catalogue lists 6"}},
        {{healthy, "#0", "-o", out}, {healthy + ": no entry #0: the catalogue lists 6"}},
        {{healthy, "Demo", "-o", out}, {healthy + ": no entry named \"Demo\""}},
        {{healthy, "log", "-o", out},
         {healthy + ": #5 \"log       \" is a stream: streams cannot go into a TAP; --raw exports it"}},
        {{healthy, "demo", "log", "--payload", scratch / "p"},
         {healthy + ": #5 \"log       \" is a stream: streams cannot go into a payload file; --raw exports it"}},
        {{damaged, "gap", "-o", out},
         {damaged + ": #2 \"gap       \" is damaged: record 1 missing; --damaged exports it anyway",
          damaged + ": #3 \"gap       \" has no file header: it starts at record 2; --raw exports it"}},
        {{healthy, "--payload", "-"},
         {healthy + ": skipped #5 \"log       \" is a stream: streams cannot go into a payload file; --raw exports it",
          healthy + ": standard output takes the data of one entry; 5 are picked"}},
        {{healthy, "demo", "#2", "--raw", "-"},
         {healthy + ": standard output takes the data of one entry; 2 are picked"}},
        {{healthy, "-o", scratch / "no/such/folder/x.tap"},
         {healthy + ": skipped #5 \"log       \" is a stream: streams cannot go into a TAP; --raw exports it",
          scratch / "no/such/folder/x.tap" + ": cannot write: No such file or directory"}},
    };
    for (const Case& c : cases) {
        CliRun run = run_cli(joined({"export"}, c.arguments));
        EXPECT_EQ(run.status, 2) << c.arguments[1];
        EXPECT_EQ(lines_of(run.err), c.lines);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(folder_names(scratch.path), std::vector<std::string>{}) << c.arguments[1];
    }
}

TEST(ExportCommand, damaged_entries_only_with_damaged_and_a_warning)
{
    ScratchFolder scratch;
    ASSERT_TRUE(load(SAMPLES + "damaged.mdr"));
    CliRun skipped = run_cli({"export", "damaged.mdr", "-o", scratch / "a.tap"}, SAMPLES);
    EXPECT_EQ(skipped.status, 1);
    EXPECT_EQ(read_whole_file(scratch / "a.tap"), tap_of({0, 4}));
    EXPECT_EQ(lines_of(skipped.err)[0],
              "damaged.mdr: skipped #2 \"gap       \" is damaged: record 1 missing; --damaged exports it anyway");
    EXPECT_EQ(count_of(skipped.err, "--damaged exports it anyway\n"), 5);  // gap, badsum, noflag, sum255, toolong

    CliRun warned = run_cli({"export", "damaged.mdr", "#8", "--damaged", "-o", scratch / "b.tap"}, SAMPLES);
    EXPECT_EQ(warned.status, 1);
    EXPECT_EQ(read_whole_file(scratch / "b.tap"), tap_of({7}));
    EXPECT_EQ(warned.err, "damaged.mdr: warning: #8 \"toolong   \" is damaged: record 1 on bad sector 39\n"
                          "damaged.mdr: #8 \"toolong   \" in the TAP: header says 700 bytes; 1015 written\n");
}

TEST(ExportCommand, files_in_a_folder_get_safe_unique_names)
{
    ScratchFolder scratch;
    format_cartridge(image, 12, "NAMES");
    const char* names[] = {"gap", "GAP", "a/b", "CON", "dots...", "          ", "£5", "gap"};
    for (int i = 0; i < 8; ++i) {
        const char* name = names[i];
        char spectrum[11] = {};
        std::snprintf(spectrum, sizeof spectrum, "%s", std::string(name) == "£5" ? "\x60" "5" : name);
        lay_records(image, i, "a", spectrum, 20);
    }
    write_whole_file(scratch / "names.mdr", image_bytes(image));
    CliRun run = run_cli({"export", "names.mdr", "--raw", "out"}, scratch.path);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> want = {"CON_", "GAP (2)", "a_b", "dots", "gap", "gap (3)", "unnamed", "\u00A3" "5"};
    EXPECT_EQ(folder_names(scratch / "out"), want);
}

TEST(ExportCommand, existing_files_are_replaced_only_with_force)
{
    ScratchFolder scratch;
    std::string tap = scratch / "healthy.tap";
    write_whole_file(tap, {1, 2, 3});
    CliRun refused = run_cli({"export", SAMPLES + "healthy.mdr", "-o", tap});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(lines_of(refused.err).back(), tap + ": exists; --force replaces it");
    EXPECT_EQ(read_whole_file(tap), (std::vector<uint8_t>{1, 2, 3}));

    // In a folder every name is checked before the first file is written.
    write_whole_file(scratch / "raw" + "", {});
    std::string folder = scratch / "files";
    EXPECT_EQ(run_cli({"export", SAMPLES + "protected.mdr", "--payload", folder}).status, 0);
    write_whole_file(folder + "/bars", {9});
    shell_output("rm '" + folder + "/scores'");
    EXPECT_EQ(run_cli({"export", SAMPLES + "protected.mdr", "--payload", folder}).status, 2);
    EXPECT_EQ(folder_names(folder), std::vector<std::string>{"bars"});

    ASSERT_TRUE(load(SAMPLES + "healthy.mdr"));
    CliRun forced = run_cli({"export", SAMPLES + "healthy.mdr", "-o", tap, "--force"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(read_whole_file(tap), tap_of({0, 1, 2, 3, 5}));
    EXPECT_EQ(folder_names(scratch.path), (std::vector<std::string>{"files", "healthy.tap", "raw"}));
}

TEST(ExportCommand, the_tap_lies_beside_the_cartridge_by_default)
{
    ScratchFolder scratch;
    struct Case { std::string cartridge, tap; };
    const Case cases[] = {{"Game.MDR", "Game.tap"}, {"game.mdr", "game.tap"}, {"other", "other.tap"},
                          {"game.mdr.bak", "game.mdr.bak.tap"}};
    for (const Case& c : cases) {
        write_whole_file(scratch / c.cartridge, read_whole_file(SAMPLES + "protected.mdr"));
        CliRun run = run_cli({"export", c.cartridge}, scratch.path);
        EXPECT_EQ(run.status, 0) << run.err;
        // bars and scores: 117 and 62 bytes, each less its 9-byte header, plus 24 + 1 bytes of TAP.
        EXPECT_EQ(run.out, c.tap + ": 2 files, 211 bytes\n");
        EXPECT_EQ(read_whole_file(scratch / c.tap).size(), 211u);
    }
}

// The cartridge itself is never an output, and a failed write leaves no temporary behind.
TEST(ExportCommand, the_cartridge_stays_as_it_was)
{
    ScratchFolder scratch;
    std::string cartridge = scratch / "c.mdr";
    std::vector<uint8_t> before = read_whole_file(SAMPLES + "healthy.mdr");
    write_whole_file(cartridge, before);
    CliRun itself = run_cli({"export", "c.mdr", "-o", "./c.mdr", "--force"}, scratch.path);
    EXPECT_EQ(itself.status, 2);
    EXPECT_EQ(lines_of(itself.err).back(), "./c.mdr: is the cartridge being exported; choose another output");
    // A folder where the TAP should go: the rename fails after everything was written.
    shell_output("mkdir '" + scratch / "c.tap" + "'");
    CliRun blocked = run_cli({"export", "c.mdr", "--force"}, scratch.path);
    EXPECT_EQ(blocked.status, 2);
    EXPECT_EQ(lines_of(blocked.err).back().rfind("c.tap: cannot write: ", 0), 0u) << blocked.err;
    EXPECT_EQ(folder_names(scratch.path), (std::vector<std::string>{"c.mdr", "c.tap"}));
    EXPECT_EQ(folder_names(scratch / "c.tap"), std::vector<std::string>{});
    EXPECT_EQ(run_cli({"export", "c.mdr", "--raw", "."}, scratch.path).status, 0);
    EXPECT_EQ(read_whole_file(cartridge), before);
}

// Without NAMEs every entry left out gets its line: why, and the option that
// takes it. The status stays 0 unless damage was found.
TEST(ExportCommand, a_whole_export_names_each_entry_it_leaves_out)
{
    ScratchFolder scratch;
    build_file_too_big_for_tap(image);
    write_whole_file(scratch / "big.mdr", image_bytes(image));
    write_whole_file(scratch / "d.mdr", read_whole_file(SAMPLES + "damaged.mdr"));
    write_whole_file(scratch / "h.mdr", read_whole_file(SAMPLES + "healthy.mdr"));
    const std::string log = "h.mdr: skipped #5 \"log       \" is a stream: streams cannot go into ";
    const std::string damaged = " is damaged: record 1 on bad sector ";
    struct Case {
        std::vector<std::string> options;
        std::string cartridge;
        int status;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {{"-o", "h.tap"}, "h.mdr", 0, {log + "a TAP; --raw exports it"}},
        {{"--payload", "p"}, "h.mdr", 0, {log + "a payload file; --raw exports it"}},
        {{"--raw", "r"}, "h.mdr", 0, {}},
        {{"-o", "big.tap"}, "big.mdr", 0,
         {"big.mdr: skipped #2 \"big       \" is too big for a TAP: 70000 bytes after its file header, a TAP block "
          "holds 65533 at most; --raw or --payload exports it"}},
        {{"--payload", "big"}, "big.mdr", 0, {}},
        {{"-o", "d.tap", "--damaged"}, "d.mdr", 1,
         {"d.mdr: skipped #3 \"gap       \" has no file header: it starts at record 2; --raw exports it",
          "d.mdr: skipped #9 \"notes     \" is a stream: streams cannot go into a TAP; --raw exports it",
          "d.mdr: warning: #2 \"gap       \" is damaged: record 1 missing",
          "d.mdr: warning: #4 \"badsum    \" is damaged: record 0 on bad sector 16",
          "d.mdr: warning: #6 \"noflag    \"" + damaged + "29",
          "d.mdr: warning: #7 \"sum255    \"" + damaged + "34",
          "d.mdr: warning: #8 \"toolong   \"" + damaged + "39",
          "d.mdr: #2 \"gap       \" in the TAP: header says 1200 bytes; 503 written",
          "d.mdr: #8 \"toolong   \" in the TAP: header says 700 bytes; 1015 written"}},
        {{"--raw", "dr"}, "d.mdr", 1,
         {"d.mdr: skipped #2 \"gap       \" is damaged: record 1 missing; --damaged exports it anyway",
          "d.mdr: skipped #3 \"gap       \" is damaged: record 1 missing; --damaged exports it anyway",
          "d.mdr: skipped #4 \"badsum    \" is damaged: record 0 on bad sector 16; --damaged exports it anyway",
          "d.mdr: skipped #6 \"noflag    \"" + damaged + "29; --damaged exports it anyway",
          "d.mdr: skipped #7 \"sum255    \"" + damaged + "34; --damaged exports it anyway",
          "d.mdr: skipped #8 \"toolong   \"" + damaged + "39; --damaged exports it anyway"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cartridge + " " + c.options[0]);
        CliRun run = run_cli(joined({"export", c.cartridge}, c.options), scratch.path);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(lines_of(run.err), c.lines);
        EXPECT_NE(run.out, "");
    }
}

// 70,000 bytes after the FileHeader: the TAP block's 16-bit length cannot say so.
TEST(ExportCommand, a_file_too_big_for_a_tap_goes_out_raw_and_as_payload_only)
{
    ScratchFolder scratch;
    build_file_too_big_for_tap(image);
    write_whole_file(scratch / "big.mdr", image_bytes(image));
    ASSERT_TRUE(load(scratch / "big.mdr"));
    CliRun named = run_cli({"export", "big.mdr", "big", "-o", "big.tap"}, scratch.path);
    EXPECT_EQ(named.status, 2);
    EXPECT_EQ(named.err, "big.mdr: #2 \"big       \" is too big for a TAP: 70000 bytes after its file header, a TAP "
                         "block holds 65533 at most; --raw or --payload exports it\n");
    EXPECT_EQ(named.out, "");
    EXPECT_EQ(folder_names(scratch.path), std::vector<std::string>{"big.mdr"});

    // The whole export leaves it out and writes the rest, which tzxlist reads.
    CliRun whole = run_cli({"export", "big.mdr"}, scratch.path);
    EXPECT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(read_whole_file(scratch / "big.tap"), tap_of({0}));
    std::string listing = shell_output("tzxlist '" + scratch / "big.tap" + "'");
    EXPECT_EQ(tzxlist_names(listing), std::vector<std::string>{"small     "}) << listing;
    EXPECT_EQ(count_of(listing, "(PASS)"), 2) << listing;

    for (ExportForm form : {EXPORT_FORM_RAW, EXPORT_FORM_PAYLOAD}) {
        const char* option = form == EXPORT_FORM_RAW ? "--raw" : "--payload";
        CliRun run = run_cli({"export", "big.mdr", "big", option, option + 2}, scratch.path);
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<uint8_t> written = read_whole_file(scratch / (option + 2) + "/big");
        EXPECT_EQ(written.size(), size_t(form == EXPORT_FORM_RAW ? BIG_PAYLOAD + 9 : BIG_PAYLOAD)) << option;
        EXPECT_EQ(written, export_stream(image, catalogue, 1, form)) << option;
    }
}

// A cartridge without a valid header, a blank one and one without a file that fits:
// said on stderr, status 0, no file and no folder made.
TEST(ExportCommand, nothing_to_export_is_no_error)
{
    ScratchFolder scratch;
    ASSERT_EQ(run_cli({"new", "blank.mdr", "--name", "BLANK"}, scratch.path).status, 0);
    format_cartridge(image, 10, "NOTES");
    lay_records(image, 0, "a", "notes", 100, false);
    const uint8_t eight[8] = {3, 1, 0, 0, 0x80, 0, 0, 0};
    const int sector = 2;
    write_file(image, &sector, "eight", true, eight, 8);  // shorter than a FileHeader
    write_whole_file(scratch / "none.mdr", image_bytes(image));
    const std::string empty = SAMPLES + "empty.mdr";
    const std::string blank = "blank.mdr: nothing to export: the catalogue is empty";
    struct Case { std::vector<std::string> arguments; std::vector<std::string> lines; };
    const Case cases[] = {
        {{empty, "-o", "x.tap"}, {empty + ": nothing to export: no valid header"}},
        {{empty}, {empty + ": nothing to export: no valid header"}},
        {{"blank.mdr"}, {blank}},
        {{"blank.mdr", "-o", "-"}, {blank}},
        {{"blank.mdr", "--raw", "r/s"}, {blank}},
        {{"none.mdr", "--payload", "p"},
         {"none.mdr: skipped #1 \"notes     \" is a stream: streams cannot go into a payload file; --raw exports it",
          "none.mdr: skipped #2 \"eight     \" has no file header: it holds 8 bytes; --raw exports it",
          "none.mdr: nothing to export: every entry was skipped"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments.back());
        CliRun run = run_cli(joined({"export"}, c.arguments), scratch.path);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(lines_of(run.err), c.lines);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(folder_names(scratch.path), (std::vector<std::string>{"blank.mdr", "none.mdr"}));
    }
}

// "-": one TAP of any number of files, or the data of one entry, on stdout alone.
TEST(ExportCommand, a_dash_sends_the_export_to_standard_output)
{
    ASSERT_TRUE(load(SAMPLES + "healthy.mdr"));
    ScratchFolder scratch;
    struct Case { std::vector<std::string> arguments; std::vector<uint8_t> bytes; std::string err; };
    const Case cases[] = {
        {{"-o", "-"}, tap_of({0, 1, 2, 3, 5}),
         "healthy.mdr: skipped #5 \"log       \" is a stream: streams cannot go into a TAP; --raw exports it\n"},
        {{"screen", "names", "--output", "-"}, tap_of({1, 3}), ""},
        {{"demo", "--payload", "-"}, export_stream(image, catalogue, 0, EXPORT_FORM_PAYLOAD), ""},
        {{"#5", "--raw", "-"}, export_stream(image, catalogue, 4, EXPORT_FORM_RAW), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
        CliRun run = run_cli(joined({"export", SAMPLES + "healthy.mdr"}, c.arguments), scratch.path);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(std::vector<uint8_t>(run.out.begin(), run.out.end()), c.bytes);
        EXPECT_EQ(run.err, c.err.empty() ? "" : SAMPLES + c.err);
        EXPECT_EQ(folder_names(scratch.path), std::vector<std::string>{});
    }
    // What a shell's redirection gives tzxlist; the skipped stream's line stays on stderr.
    shell_output("{ '" + std::string(LOOPCART_CLI) + "' export '" + SAMPLES + "healthy.mdr' -o - >'" +
                 scratch / "piped.tap" + "'; }");
    std::string listing = shell_output("tzxlist '" + scratch / "piped.tap" + "'");
    EXPECT_EQ(count_of(listing, "(PASS)"), 10) << listing;
    EXPECT_EQ(count_of(listing, "(FAIL)"), 0) << listing;
}

TEST(ExportCommand, a_missing_folder_is_made_with_its_parents)
{
    ScratchFolder scratch;
    for (const char* option : {"--raw", "--payload"}) {
        std::string folder = std::string("new/") + (option + 2) + "/files";
        CliRun run = run_cli({"export", SAMPLES + "protected.mdr", option, folder}, scratch.path);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(folder_names(scratch / folder), (std::vector<std::string>{"bars", "scores"}));
    }
    // A file in the way is found before anything is written.
    write_whole_file(scratch / "file", {1});
    CliRun blocked = run_cli({"export", SAMPLES + "protected.mdr", "--raw", "file/sub"}, scratch.path);
    EXPECT_EQ(blocked.status, 2);
    EXPECT_EQ(blocked.err, "file/sub: cannot make the folder: Not a directory\n");
    EXPECT_EQ(read_whole_file(scratch / "file"), std::vector<uint8_t>{1});
    EXPECT_EQ(folder_names(scratch.path), (std::vector<std::string>{"file", "new"}));
}

bool is_link(const std::string& path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// --force replaces a link found in the output folder by a file of its own;
// what the link leads to, outside the folder, stays as it was. A cartridge
// named through a link is changed behind it, as before.
TEST(ExportCommand, links_in_the_folder_are_replaced_never_written_through)
{
    ScratchFolder scratch;
    ASSERT_TRUE(load(SAMPLES + "protected.mdr"));
    const std::vector<uint8_t> outside = {1, 2, 3};
    write_whole_file(scratch / "outside", outside);
    for (ExportForm form : {EXPORT_FORM_RAW, EXPORT_FORM_PAYLOAD}) {
        const char* option = form == EXPORT_FORM_RAW ? "--raw" : "--payload";
        SCOPED_TRACE(option);
        // "bars" leads out of the folder; "scores" leads nowhere yet.
        shell_output("rm -rf '" + scratch / "out" + "' && mkdir '" + scratch / "out" + "' && ln -s ../outside '" +
                     scratch / "out/bars" + "' && ln -s ../made '" + scratch / "out/scores" + "'");
        CliRun refused = run_cli({"export", SAMPLES + "protected.mdr", option, "out"}, scratch.path);
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.err, "out/bars: exists; --force replaces it\nout/scores: exists; --force replaces it\n");

        CliRun forced = run_cli({"export", SAMPLES + "protected.mdr", option, "out", "--force"}, scratch.path);
        EXPECT_EQ(forced.status, 0) << forced.err;
        for (const auto& [k, path] : written_files(forced.out)) {
            EXPECT_FALSE(is_link(scratch / path)) << path;
            EXPECT_EQ(read_whole_file(scratch / path), export_stream(image, catalogue, k, form)) << path;
        }
        EXPECT_EQ(read_whole_file(scratch / "outside"), outside);
        EXPECT_EQ(folder_names(scratch.path), (std::vector<std::string>{"out", "outside"}));
    }

    write_whole_file(scratch / "real.mdr", read_whole_file(SAMPLES + "healthy.mdr"));
    shell_output("ln -s real.mdr '" + scratch / "link.mdr" + "'");
    ASSERT_EQ(run_cli({"label", "link.mdr", "LINKED"}, scratch.path).status, 0);
    EXPECT_TRUE(is_link(scratch / "link.mdr"));
    EXPECT_NE(run_cli({"list", "real.mdr"}, scratch.path).out.find("LINKED"), std::string::npos);
}

}  // namespace
