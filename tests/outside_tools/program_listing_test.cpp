// Every BASIC program of the sample and real cartridges listed by our view
// in its escaped form and by listbasic (Fuse utilities) from its TAP export,
// line for line; our embedded controls \{...}, which listbasic drops, taken out.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "export/file_export.h"
#include "image/file_header.h"
#include "tests/support/basic_builder.h"
#include "tests/support/export_streams.h"
#include "tests/support/image_files.h"
#include "tests/support/posix/tool_output.h"
#include "tests/support/tap_builder.h"
#include "tests/support/test_files.h"
#include "view/program_view.h"

namespace {

CartridgeImage image;
Catalogue catalogue;

std::string without_controls(const std::string& escaped)
{
    std::string out;
    for (size_t i = 0; i < escaped.size(); ++i) {
        if (escaped.compare(i, 2, "\\\\") == 0) {
            out += "\\\\";
            ++i;
        } else if (escaped.compare(i, 2, "\\{") == 0) {
            i = escaped.find('}', i);
        } else {
            out += escaped[i];
        }
    }
    return out;
}

std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

std::string output_folder()
{
    std::string folder = std::string(LOOPCART_TEST_OUTPUT_DIR) + "/program_listing";
    tool_output("mkdir -p '" + folder + "'");
    return folder;
}

// listbasic's lines for `program` saved as a TAP.
std::vector<std::string> listbasic_lines(const Bytes& program)
{
    std::string tap = output_folder() + "/fixture.tap";
    write_whole_file(tap, tap_standard_file(0, "fixture", 0x8000, uint16_t(program.size()), program));
    return split_lines(tool_output("listbasic '" + tap + "'"));
}

std::vector<std::string> our_lines(const Bytes& program)
{
    int size = int(program.size());
    ProgramView view = view_program(program.data(), size, size, size, -1);
    std::vector<std::string> lines;
    for (const ProgramLine& line : view.lines)
        lines.push_back(without_controls(escaped_text(listing_line(line))));
    return lines;
}

// Every keyword at a line's start, after a letter, after a space and after
// a colon; every block graphic and UDG inside quotes and out (T and U only
// inside, where listbasic takes them for UDGs too); numbers in both hidden forms.
TEST(ProgramListing, EveryKeywordGraphicAndNumberAsListbasic)
{
    Bytes program;
    for (int code = 0xA5; code <= 0xFF; ++code) {
        std::string k = "{" + std::to_string(code) + "}";
        Bytes line = basic_line(code, k + "a" + k + " " + k + ":" + k);
        program.insert(program.end(), line.begin(), line.end());
    }
    for (int code = 0x80; code <= 0xA4; ++code) {
        std::string g = "{" + std::to_string(code) + "}";
        std::string outside = code < 0xA3 ? g : "";
        Bytes line = basic_line(code - 0x80 + 1, "[PRINT]\"" + g + "a" + g + "\"" + outside + "[PRINT]");
        program.insert(program.end(), line.begin(), line.end());
    }
    Bytes numbers = basic_line(9000, "[LET]x=<65535>+<0.1|7D4CCCCCCD>-<1E+38|FF16769951>:[PRINT]\"{16}{2}`{127}\\\"");
    program.insert(program.end(), numbers.begin(), numbers.end());
    std::vector<std::string> expected = listbasic_lines(program);
    std::vector<std::string> ours = our_lines(program);
    EXPECT_EQ(ours.size(), 91u + 37u + 1u);
    EXPECT_EQ(ours, expected);
}

// Where listbasic and the Spectrum's LIST part (see README.md): each case's
// bytes, our line (LIST's), and listbasic's.
TEST(ProgramListing, KnownDifferencesFromListbasic)
{
    struct Difference {
        const char* description;
        const char* ours;
        const char* listbasic;
    } differences[] = {
        // 0xA3 and 0xA4 are UDGs T and U on a 48K Spectrum; outside quotes listbasic spells the 128's
        // SPECTRUM and PLAY.
        {"a{163}{164}", "   10a\\t\\u", "   10a SPECTRUM PLAY "},
        // The comma control and TAB print spaces, so the ROM prints no space before the next keyword.
        {"a{6}[PRINT]", "   10a\\{6}PRINT ", "   10a PRINT "},
        {"a{23}{1}{0}[PRINT]", "   10a\\{23}\\{1}\\{0}PRINT ", "   10a PRINT "},
        // EDIT prints '?', which needs a space before the keyword.
        {" {7}[PRINT]", "   10 \\{7} PRINT ", "   10 PRINT "},
        // LIST ends a line at its first ENTER; listbasic goes on to the length.
        {"[PRINT]\"a{13}b\"", "   10 PRINT \"a", "   10 PRINT \"ab\""},
        // LIST reads a control's parameter bytes for ENTER too: INK 13 ends the line there.
        {"[PRINT]\"{16}{13}x\"", "   10 PRINT \"\\{16}", "   10 PRINT \"x\""},
    };
    for (const Difference& d : differences) {
        Bytes program = basic_line(10, d.description);
        int size = int(program.size());
    ProgramView view = view_program(program.data(), size, size, size, -1);
        ASSERT_EQ(view.lines.size(), 1u);
        EXPECT_EQ(escaped_text(listing_line(view.lines[0])), d.ours) << d.description;
        EXPECT_EQ(listbasic_lines(program), std::vector<std::string>{d.listbasic}) << d.description;
    }
}

TEST(ProgramListing, EveryProgramListsAsListbasicListsItsTap)
{
    std::string folder = output_folder();
    int programs = 0;
    for (const std::string& path : cartridge_paths()) {
        ASSERT_TRUE(load_image(path, image)) << path;
        build_catalogue_tables(image, catalogue);
        for (int entry = 0; entry < catalogue.file_count; ++entry) {
            if (export_verdict(image, catalogue, entry, EXPORT_FORM_TAP, true) != EXPORT_ALLOWED)
                continue;
            const uint8_t* header = sector_data(sector_at(image, first_sector(catalogue, entry)));
            if (file_type(header) != FILE_TYPE_PROGRAM)
                continue;
            SCOPED_TRACE(path + " entry #" + std::to_string(entry + 1));
            std::string tap = folder + "/program.tap";
            write_whole_file(tap, tap_stream(image, catalogue, entry));
            std::vector<std::string> expected = split_lines(tool_output("listbasic '" + tap + "'"));

            std::vector<uint8_t> payload = export_stream(image, catalogue, entry, EXPORT_FORM_PAYLOAD);
            ProgramView program = view_program(payload.data(), int(payload.size()), file_length(header),
                                             program_length(header), -1);
            EXPECT_EQ(program.stop, "");
            ASSERT_EQ(program.lines.size(), expected.size());
            for (size_t i = 0; i < expected.size(); ++i)
                EXPECT_EQ(without_controls(escaped_text(listing_line(program.lines[i]))), expected[i]) << "line " << i;
            ++programs;
        }
    }
    // demo, backwards, bars (twice), loader, and the three real cartridges' programs when they are there
    EXPECT_EQ(programs, shared_present() ? 8 : 5);
}

}  // namespace
