// loopcart-cli show: screens written as PNG files that ImageMagick reads back
// as the core's pixels, at scale 1 and 3; the text and --json of hex dumps
// against the core's view; damaged entries shown as far as they go; refusals.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <algorithm>
#include <string>
#include <vector>
#include "image/catalogue_entry.h"
#include "tests/cli/cli_run.h"
#include "tests/support/cartridge_builder.h"
#include "tests/support/image_files.h"
#include "view/file_view.h"

namespace {

CartridgeImage image;
Catalogue catalogue;

// The core's view of an entry of a cartridge, for what the command line must show.
FileView core_view(const std::string& path, int entry, bool hex)
{
    EXPECT_TRUE(load_image(path, image));
    build_catalogue_tables(image, catalogue);
    return view_file(image, catalogue, entry, hex);
}

struct Screen {
    std::string cartridge;
    std::string name;
    int entry;
};
const Screen SCREENS[] = {{SAMPLES + "healthy.mdr", "screen", 1}, {SAMPLES + "full.mdr", "picture", 5}};

// The PNG's size and colour type by identify, its pixels by convert as raw
// RGB: each Spectrum pixel a square of `scale` x `scale` pixels of the core's colour.
TEST(ShowCommand, png_files_read_back_by_imagemagick_hold_the_core_pixels)
{
    for (const Screen& screen : SCREENS) {
        const std::vector<uint8_t> pixels = core_view(screen.cartridge, screen.entry, false).pixels;
        ASSERT_EQ(pixels.size(), size_t(SCREEN_WIDTH * SCREEN_HEIGHT));
        for (int scale : {1, 3}) {
            SCOPED_TRACE(screen.name + " at scale " + std::to_string(scale));
            ScratchFolder scratch;
            const std::string png = scratch / "screen.png";
            CliRun run = run_cli({"show", screen.cartridge, screen.name, "--png", png, "--scale", std::to_string(scale)});
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.err, "");
            const int width = SCREEN_WIDTH * scale;
            const int height = SCREEN_HEIGHT * scale;
            EXPECT_EQ(run.out, png + ": " + std::to_string(width) + " x " + std::to_string(height) + " pixels\n");
            EXPECT_EQ(shell_output("identify -format '%m %w %h' '" + png + "'"),
                      "PNG " + std::to_string(width) + " " + std::to_string(height));
            const std::string rgb = scratch / "screen.rgb";
            ASSERT_EQ(shell_output("convert '" + png + "' -depth 8 'rgb:" + rgb + "'"), "");
            const std::vector<uint8_t> bytes = read_whole_file(rgb);
            ASSERT_EQ(bytes.size(), size_t(width) * height * 3);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const uint8_t* p = &bytes[(size_t(y) * width + x) * 3];
                    const uint32_t colour = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
                    ASSERT_EQ(colour, palette_colour(pixels[size_t(y / scale) * SCREEN_WIDTH + size_t(x / scale)]))
                        << "x " << x << ", y " << y;
                }
            }
        }
    }
}

// Without --png a screen is a line about it; --hex dumps it, the rows as the core makes them.
TEST(ShowCommand, text_is_the_core_view_in_readable_or_escaped_form)
{
    const Screen& screen = SCREENS[0];
    for (bool hex : {false, true}) {
        for (bool escapes : {false, true}) {
            SCOPED_TRACE(std::string(hex ? "hex" : "screen") + (escapes ? ", escapes" : ""));
            const FileView view = core_view(screen.cartridge, screen.entry, hex);
            std::string expected;
            for (const SpectrumText& line : view.lines)
                expected += (escapes ? escaped_text(line) : readable_text(line)) + "\n";
            std::vector<std::string> arguments = {"show", screen.cartridge, "#2"};
            if (hex)
                arguments.push_back("--hex");
            if (escapes)
                arguments.push_back("--escapes");
            CliRun run = run_cli(arguments);
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.out, expected);
            EXPECT_EQ(lines_of(run.out).size(), hex ? 432u : 1u);
        }
    }
}

// A small code file: its rows in JSON give back the bytes, from its start address.
TEST(ShowCommand, json_rows_give_back_the_bytes_of_a_code_file)
{
    ScratchFolder scratch;
    const std::string cartridge = scratch / "code.mdr";
    std::vector<uint8_t> payload(37);
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = uint8_t(0x5A + i * 3);
    format_cartridge(image, 10);
    const std::vector<uint8_t> contents = spectrum_file_contents(3, 0xFFF0, payload);
    const int sectors[] = {2};
    write_file(image, sectors, "code", true, contents.data(), int(contents.size()));
    write_whole_file(cartridge, image_bytes(image));

    CliRun run = run_cli({"show", cartridge, "code", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json j = nlohmann::json::parse(run.out);
    EXPECT_EQ(j["kind"], "code");
    EXPECT_EQ(j["index"], 1);
    EXPECT_EQ(j["address"], 0xFFF0);
    EXPECT_EQ(j["size"], 37);
    EXPECT_TRUE(j["stop"].is_null());
    EXPECT_FALSE(j["damaged"]);
    ASSERT_EQ(j["rows"].size(), 3u);
    std::vector<uint8_t> bytes;
    const int addresses[] = {0xFFF0, 0x0000, 0x0010};  // wrapped as the Spectrum's addresses wrap
    for (size_t r = 0; r < 3; ++r) {
        const nlohmann::json& row = j["rows"][r];
        EXPECT_EQ(row["address"], addresses[r]);
        for (const nlohmann::json& b : row["bytes"])
            bytes.push_back(b.get<uint8_t>());
        // One character for each byte; 0x60 is £, two bytes of UTF-8.
        const std::string text = row["text"];
        EXPECT_EQ(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }),
                  int(row["bytes"].size()));
    }
    EXPECT_EQ(bytes, payload);
    EXPECT_EQ(j["lines"].size(), 3u);
    EXPECT_EQ(j["lines"][1].get<std::string>().substr(0, 6), "0000  ");
    EXPECT_EQ(j["lines"][2].get<std::string>().substr(0, 6), "0010  ");
    EXPECT_EQ(lines_of(run_cli({"show", cartridge, "code"}).out)[2].substr(0, 6), "0010  ");
    EXPECT_EQ(j["rows"][0]["text"], "Z]\xC2\xA3" "cfilorux{~...");  // 0x60 as the pound sign
}

TEST(ShowCommand, json_of_a_screen_gives_its_kind_size_and_stop)
{
    for (const Screen& screen : SCREENS) {
        SCOPED_TRACE(screen.name);
        CliRun run = run_cli({"show", screen.cartridge, screen.name, "--json"});
        ASSERT_EQ(run.status, 0) << run.err;
        const nlohmann::json j = nlohmann::json::parse(run.out);
        EXPECT_EQ(j["kind"], "screen");
        EXPECT_EQ(j["index"], screen.entry + 1);
        EXPECT_EQ(j["width"], SCREEN_WIDTH);
        EXPECT_EQ(j["height"], SCREEN_HEIGHT);
        EXPECT_EQ(j["size"], 6912);
        EXPECT_EQ(j["address"], 16384);
        EXPECT_TRUE(j["stop"].is_null());
        EXPECT_FALSE(j.contains("rows"));
    }
}

// A damaged entry: the view as far as it goes on stdout, the warning that
// says what is missing on stderr, exit status 1; in JSON the same stop.
TEST(ShowCommand, a_damaged_entry_is_shown_as_far_as_it_goes)
{
    const std::string cartridge = SAMPLES + "damaged.mdr";
    struct Case {
        std::string entry;
        int index;
        std::string warning;
    };
    const Case CASES[] = {
        {"noflag", 5, "warning: #6 \"noflag    \" stops after 512 bytes: record 1 on bad sector 29"},
        {"#3", 2, "warning: #3 \"gap       \" shows nothing: starts at record 2 (record 1 missing)"},
        {"badsum", 3, "warning: #4 \"badsum    \" shows nothing: record 0 on bad sector 16"},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.entry);
        const FileView view = core_view(cartridge, c.index, false);
        std::string expected;
        for (const SpectrumText& line : view.lines)
            expected += readable_text(line) + "\n";
        CliRun run = run_cli({"show", cartridge, c.entry});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, expected);
        EXPECT_EQ(run.err, cartridge + ": " + c.warning + "\n");

        CliRun json = run_cli({"show", cartridge, c.entry, "--json"});
        EXPECT_EQ(json.status, 1);
        const nlohmann::json j = nlohmann::json::parse(json.out);
        EXPECT_TRUE(j["damaged"]);
        EXPECT_EQ(j["stop"], view.stop);
        EXPECT_EQ(c.warning.substr(c.warning.size() - view.stop.size()), view.stop);
    }
    // noflag's first record: its 503 bytes after the FileHeader.
    EXPECT_EQ(lines_of(run_cli({"show", cartridge, "noflag"}).out).size(), 32u);
}

// Each refused before anything is written: exit status 2, one line on stderr, no PNG.
TEST(ShowCommand, refusals)
{
    ScratchFolder scratch;
    const std::string healthy = SAMPLES + "healthy.mdr";
    const std::string png = scratch / "out.png";
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const Case CASES[] = {
        {{"show", healthy, "nothing"}, healthy + ": no entry named \"nothing\""},
        {{"show", healthy, "#7"}, healthy + ": no entry #7: the catalogue lists 6"},
        {{"show", healthy, "demo", "--png", png},
         healthy + ": #1 \"demo      \" is not a screen: --png takes a Bytes file of 6912 bytes, or of 6144 (a bitmap "
                   "alone)"},
        {{"show", healthy, "scores", "--png", png},
         healthy + ": #3 \"scores    \" is not a screen: --png takes a Bytes file of 6912 bytes, or of 6144 (a bitmap "
                   "alone)"},
        {{"show", healthy, "screen", "--scale", "2"},
         "loopcart-cli show: --scale requires --png; run 'loopcart-cli show --help'"},
        {{"show", healthy, "screen", "--png", png, "--scale", "0"},
         "loopcart-cli show: --scale: Value 0 not in range 1 to 16; run 'loopcart-cli show --help'"},
        {{"show", healthy, "screen", "--png", png, "--hex"},
         "loopcart-cli show: --png excludes --hex; run 'loopcart-cli show --help'"},
        {{"show", healthy, "screen", "--png", healthy, "--force"},
         healthy + ": is the cartridge being shown; choose another output"},
        {{"show", scratch / "none.mdr", "screen"}, scratch / "none.mdr: cannot read: No such file or directory"},
    };
    const std::vector<uint8_t> cartridge_before = read_whole_file(healthy);
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.error);
        CliRun run = run_cli(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.error + "\n");
        EXPECT_EQ(folder_names(scratch.path), std::vector<std::string>{});
    }
    EXPECT_EQ(read_whole_file(healthy), cartridge_before);
}

// An existing PNG stays without --force, and is replaced with it.
TEST(ShowCommand, an_existing_png_needs_force)
{
    ScratchFolder scratch;
    const std::string png = scratch / "screen.png";
    write_whole_file(png, {'o', 'l', 'd'});
    CliRun refused = run_cli({"show", SCREENS[0].cartridge, "screen", "--png", png});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, png + ": exists; --force replaces it\n");
    EXPECT_EQ(read_whole_file(png), (std::vector<uint8_t>{'o', 'l', 'd'}));
    CliRun forced = run_cli({"show", SCREENS[0].cartridge, "screen", "--png", png, "--force"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(shell_output("identify -format '%m %w %h' '" + png + "'"), "PNG 256 192");
    EXPECT_EQ(folder_names(scratch.path), std::vector<std::string>{"screen.png"});
}

}  // namespace

namespace {

// A listing with --escapes is what listbasic lists from the program's own TAP
// export; the readable one is the same lines, then the autostart line.
TEST(ShowCommand, a_program_lists_as_listbasic_lists_its_tap)
{
    ScratchFolder scratch;
    const std::string cartridge = SAMPLES + "healthy.mdr";
    ASSERT_EQ(run_cli({"export", cartridge, "demo", "-o", scratch / "demo.tap"}).status, 0);
    std::vector<std::string> listbasic = lines_of(shell_output("listbasic '" + scratch / "demo.tap" + "'"));
    ASSERT_GT(listbasic.size(), 20u);

    CliRun escaped = run_cli({"show", cartridge, "demo", "--escapes"});
    EXPECT_EQ(escaped.status, 0) << escaped.err;
    std::vector<std::string> lines = lines_of(escaped.out);
    ASSERT_EQ(lines.size(), listbasic.size() + 1);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end() - 1), listbasic);
    EXPECT_EQ(lines.back(), "Autostart: line 10");
    EXPECT_EQ(run_cli({"show", cartridge, "demo"}).out, escaped.out);  // the demo holds no graphics nor controls
}

// bars: no automatic start and one variable, c = 7 (samples/README.md).
TEST(ShowCommand, json_of_a_program_gives_its_lines_variables_and_autostart)
{
    CliRun run = run_cli({"show", SAMPLES + "healthy.mdr", "bars", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json j = nlohmann::json::parse(run.out);
    EXPECT_EQ(j["kind"], "program");
    std::vector<int> numbers;
    for (const nlohmann::json& line : j["listing"])
        numbers.push_back(line["number"]);
    EXPECT_EQ(numbers, (std::vector<int>{10, 20, 30, 40, 50}));
    EXPECT_EQ(j["listing"][0]["text"], " REM bars");
    ASSERT_EQ(j["variables"].size(), 1u);
    EXPECT_EQ(j["variables"][0]["name"], "c");
    EXPECT_EQ(j["variables"][0]["kind"], "number");
    EXPECT_EQ(j["variables"][0]["value"], "7");
    EXPECT_TRUE(j["autostart"].is_null());
}

// scores holds what the demo's DATA lines 1000 and 1010 hold; names four rows of eight letters.
TEST(ShowCommand, arrays_show_their_dimensions_and_every_value)
{
    const std::string cartridge = SAMPLES + "healthy.mdr";
    std::string data;
    for (const std::string& line : lines_of(run_cli({"show", cartridge, "demo"}).out))
        if (line.compare(0, 11, " 1000 DATA ") == 0 || line.compare(0, 11, " 1010 DATA ") == 0)
            data += (data.empty() ? "" : ",") + line.substr(11);
    ASSERT_FALSE(data.empty());

    CliRun scores = run_cli({"show", cartridge, "scores", "--json"});
    ASSERT_EQ(scores.status, 0) << scores.err;
    const nlohmann::json s = nlohmann::json::parse(scores.out);
    EXPECT_EQ(s["kind"], "number array");
    EXPECT_EQ(s["dimensions"], nlohmann::json::array({10}));
    std::string values;
    for (const nlohmann::json& v : s["values"])
        values += (values.empty() ? "" : ",") + v.get<std::string>();
    EXPECT_EQ(values, data);
    EXPECT_EQ(lines_of(run_cli({"show", cartridge, "scores"}).out)[0], "DIM s(10)");

    CliRun names = run_cli({"show", cartridge, "names", "--json"});
    ASSERT_EQ(names.status, 0) << names.err;
    const nlohmann::json n = nlohmann::json::parse(names.out);
    EXPECT_EQ(n["kind"], "character array");
    EXPECT_EQ(n["dimensions"], nlohmann::json::array({4, 8}));
    ASSERT_EQ(n["values"].size(), 4u);
    for (const nlohmann::json& row : n["values"])
        EXPECT_EQ(row.get<std::string>().size(), 8u);
    EXPECT_EQ(lines_of(run_cli({"show", cartridge, "names"}).out)[1],
              "n$(1)=\"" + n["values"][0].get<std::string>() + "\"");
}

// log: 32 lines written by PRINT #, each ending in ENTER (samples/README.md).
TEST(ShowCommand, a_stream_shows_a_line_for_each_enter)
{
    CliRun run = run_cli({"show", SAMPLES + "healthy.mdr", "log"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> lines = lines_of(run.out);
    ASSERT_EQ(lines.size(), 32u);
    for (size_t k = 0; k < lines.size(); ++k)
        EXPECT_EQ(lines[k].compare(0, 4 + std::to_string(k + 1).size() + 1, "Run " + std::to_string(k + 1) + ":"), 0)
            << lines[k];
}

// A program whose FileHeader counts more bytes than its records hold: the
// lines that are there, a warning saying where it stops; the entry is sound
// on the cartridge, so exit 0 (1 is for damage only).
TEST(ShowCommand, a_cut_program_is_listed_as_far_as_it_goes)
{
    ScratchFolder scratch;
    const std::string cartridge = scratch / "cut.mdr";
    const std::vector<uint8_t> program = {0, 10, 2, 0, 0xFB, 0x0D, 0, 20, 2, 0, 0xE2, 0x0D};  // 10 CLS, 20 STOP
    std::vector<uint8_t> contents = spectrum_file_contents(0, 23813, program, uint16_t(program.size()), 20);
    contents[FILE_LENGTH] = uint8_t(program.size() + 6);  // one more variable claimed
    format_cartridge(image, 10);
    const int sectors[] = {3};
    write_file(image, sectors, "cut", true, contents.data(), int(contents.size()));
    write_whole_file(cartridge, image_bytes(image));

    CliRun run = run_cli({"show", cartridge, "cut"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "   10 CLS \n   20 STOP \nAutostart: line 20\n");
    EXPECT_EQ(run.err, cartridge + ": warning: #1 \"cut       \" the file ends after 12 of its 18 bytes\n");
}

// Machine code hidden in BASIC behind a line number above 16383, as on a
// real cartridge: LIST stops there, the note goes to stderr, and the sound
// entry exits 0, in text and JSON.
TEST(ShowCommand, a_listing_that_stops_on_its_own_bytes_exits_0)
{
    ScratchFolder scratch;
    const std::string cartridge = scratch / "hidden.mdr";
    const std::vector<uint8_t> program = {0, 10, 2, 0, 0xF9, 0x0D, 0x40, 0x00, 0xC9, 0x00};  // 10 RANDOMIZE, code
    format_cartridge(image, 10);
    const std::vector<uint8_t> contents = spectrum_file_contents(0, 23813, program, uint16_t(program.size()), 10);
    const int sectors[] = {4};
    write_file(image, sectors, "hidden", true, contents.data(), int(contents.size()));
    write_whole_file(cartridge, image_bytes(image));
    const std::string note =
        cartridge + ": warning: #1 \"hidden    \" LIST stops at byte 6: its line number 16384 is above 16383\n";

    CliRun run = run_cli({"show", cartridge, "hidden"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "   10 RANDOMIZE \nAutostart: line 10\n");
    EXPECT_EQ(run.err, note);
    CliRun json = run_cli({"show", cartridge, "hidden", "--json"});
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(json.err, note);
    const nlohmann::json j = nlohmann::json::parse(json.out);
    EXPECT_FALSE(j["damaged"]);
    EXPECT_EQ(j["stop"], "LIST stops at byte 6: its line number 16384 is above 16383");
    EXPECT_EQ(run_cli({"check", cartridge}).status, 0);
}

// A string held in an array with a quote inside: the quote doubled, as LIST writes it.
TEST(ShowCommand, a_quote_inside_a_string_is_doubled)
{
    ScratchFolder scratch;
    const std::string cartridge = scratch / "quote.mdr";
    const std::vector<uint8_t> array = {2, 1, 0, 5, 0, 'a', 'b', '"', 'c', 'd'};  // DIM c$(1,5): ab"cd
    // The variable's name, c$, in the high byte of the start address, as SAVE DATA puts it.
    const std::vector<uint8_t> contents = spectrum_file_contents(2, 0xC300, array);
    format_cartridge(image, 10);
    const int sectors[] = {2};
    write_file(image, sectors, "quote", true, contents.data(), int(contents.size()));
    write_whole_file(cartridge, image_bytes(image));
    CliRun run = run_cli({"show", cartridge, "quote"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "DIM c$(1,5)\nc$(1)=\"ab\"\"cd\"\n");
}

}  // namespace
