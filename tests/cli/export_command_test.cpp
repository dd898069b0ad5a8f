// loopcart-cli export: its files equal the window's export streams byte for
// byte on every cartridge at hand, tzxlist and listbasic read its TAPs, and
// its choices of entries, names and refusals leave every other file alone.
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <string>
#include <vector>
#include "export/file_export.h"
#include "tests/cli/cli_run.h"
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
        SCOPED_TRACE(cartridge);
        ASSERT_TRUE(load(cartridge));
        ScratchFolder scratch;
        std::vector<int> exportable;
        for (int k = 0; k < catalogue.file_count; ++k)
            if (payload_exportable(image, catalogue, k))
                exportable.push_back(k);

        CliRun tap = run_cli({"export", cartridge, "--damaged", "-o", scratch / "all.tap"});
        if (exportable.empty()) {
            EXPECT_EQ(tap.status, 2);
            EXPECT_EQ(folder_names(scratch.path), std::vector<std::string>{});
        } else {
            EXPECT_LE(tap.status, 1) << tap.err;
            EXPECT_EQ(read_whole_file(scratch / "all.tap"), tap_of(exportable));
            std::string listing = shell_output("tzxlist '" + scratch / "all.tap" + "'");
            EXPECT_EQ(count_of(listing, "(PASS)"), int(2 * exportable.size())) << listing;
            EXPECT_EQ(count_of(listing, "(FAIL)"), 0) << listing;
        }

        for (ExportMode mode : {EXPORT_RAW, EXPORT_PAYLOAD}) {
            std::string folder = scratch / (mode == EXPORT_RAW ? "raw" : "payload");
            const char* option = mode == EXPORT_RAW ? "--raw" : "--payload";
            CliRun run = run_cli({"export", cartridge, "--damaged", option, folder});
            std::map<int, std::string> files = written_files(run.out);
            size_t expected = mode == EXPORT_RAW ? size_t(catalogue.file_count) : exportable.size();
            EXPECT_EQ(files.size(), expected) << run.err;
            EXPECT_EQ(folder_names(folder).size(), expected);
            for (const auto& [k, path] : files) {
                EXPECT_TRUE(mode == EXPORT_RAW || payload_exportable(image, catalogue, k)) << k;
                EXPECT_EQ(read_whole_file(path), export_stream(image, catalogue, k, mode)) << path;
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
        {{healthy, "log", "-o", out}, {healthy + ": #5 \"log       \" is a stream: streams cannot go into a TAP"}},
        {{healthy, "demo", "log", "--payload", scratch / "p"},
         {healthy + ": #5 \"log       \" is a stream: streams cannot go into a payload file"}},
        {{damaged, "gap", "-o", out},
         {damaged + ": #2 \"gap       \" is damaged: record 1 missing; --damaged exports it anyway",
          damaged + ": #3 \"gap       \" has no file header: it starts at record 2"}},
        {{SAMPLES + "empty.mdr", "-o", out}, {SAMPLES + "empty.mdr: nothing to export: no valid header"}},
        {{healthy, "-o", scratch / "no/such/folder/x.tap"},
         {scratch / "no/such/folder/x.tap" + ": cannot write: No such file or directory"}},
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
    EXPECT_EQ(lines_of(skipped.err).size(), 5u);  // gap, badsum, noflag, sum255, toolong

    CliRun warned = run_cli({"export", "damaged.mdr", "#8", "--damaged", "-o", scratch / "b.tap"}, SAMPLES);
    EXPECT_EQ(warned.status, 1);
    EXPECT_EQ(read_whole_file(scratch / "b.tap"), tap_of({7}));
    EXPECT_EQ(warned.err, "damaged.mdr: warning: #8 \"toolong   \" is damaged: record 1 on bad sector 39\n");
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
    write_bytes(scratch / "names.mdr", image_bytes(image));
    CliRun run = run_cli({"export", "names.mdr", "--raw", "out"}, scratch.path);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> want = {"CON_", "GAP (2)", "a_b", "dots", "gap", "gap (3)", "unnamed", "\u00A3" "5"};
    EXPECT_EQ(folder_names(scratch / "out"), want);
}

TEST(ExportCommand, existing_files_are_replaced_only_with_force)
{
    ScratchFolder scratch;
    std::string tap = scratch / "healthy.tap";
    write_bytes(tap, {1, 2, 3});
    CliRun refused = run_cli({"export", SAMPLES + "healthy.mdr", "-o", tap});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, tap + ": exists; --force replaces it\n");
    EXPECT_EQ(read_whole_file(tap), (std::vector<uint8_t>{1, 2, 3}));

    // In a folder every name is checked before the first file is written.
    write_bytes(scratch / "raw" + "", {});
    std::string folder = scratch / "files";
    EXPECT_EQ(run_cli({"export", SAMPLES + "protected.mdr", "--payload", folder}).status, 0);
    write_bytes(folder + "/bars", {9});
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
        write_bytes(scratch / c.cartridge, read_whole_file(SAMPLES + "protected.mdr"));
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
    write_bytes(cartridge, before);
    CliRun itself = run_cli({"export", "c.mdr", "-o", "./c.mdr", "--force"}, scratch.path);
    EXPECT_EQ(itself.status, 2);
    EXPECT_EQ(itself.err, "./c.mdr: is the cartridge being exported; choose another output\n");
    // A folder where the TAP should go: the rename fails after everything was written.
    shell_output("mkdir '" + scratch / "c.tap" + "'");
    CliRun blocked = run_cli({"export", "c.mdr", "--force"}, scratch.path);
    EXPECT_EQ(blocked.status, 2);
    EXPECT_EQ(blocked.err.rfind("c.tap: cannot write: ", 0), 0u) << blocked.err;
    EXPECT_EQ(folder_names(scratch.path), (std::vector<std::string>{"c.mdr", "c.tap"}));
    EXPECT_EQ(folder_names(scratch / "c.tap"), std::vector<std::string>{});
    EXPECT_EQ(run_cli({"export", "c.mdr", "--raw", "."}, scratch.path).status, 0);
    EXPECT_EQ(read_whole_file(cartridge), before);
}

}  // namespace
