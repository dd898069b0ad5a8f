// The conversion of tape loaders to Microdrive loaders, on tapes built here
// from readable BASIC: each LOAD form and the file it finds, names made
// unique, POKEs removed, the memory warnings and each refusal.
#include <gtest/gtest.h>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include "tape/basic_loads.h"
#include "tape/interface1_memory.h"
#include "tape/loader_convert.h"
#include "tape/move_routine.h"
#include "tape/tape_reader.h"
#include "tests/support/basic_builder.h"
#include "tests/support/tap_builder.h"
#include "text/spectrum_keywords.h"
#include "view/program_view.h"

namespace {

struct Tape {
    Bytes bytes;
    std::unique_ptr<TapeReading> reading{new TapeReading};
    std::unique_ptr<TapFiles> files{new TapFiles};
};

Bytes program_of(const std::vector<std::string>& lines)
{
    Bytes program;
    int number = 10;
    for (const std::string& l : lines) {
        const Bytes line = basic_line(number, l);
        program.insert(program.end(), line.begin(), line.end());
        number += 10;
    }
    return program;
}

Bytes loader_file(const std::vector<std::string>& lines, const char* name = "loader", const Bytes& variables = {})
{
    const Bytes program = program_of(lines);
    return tap_standard_file(0, name, 10, uint16_t(program.size()), joined({program, variables}));
}

LoaderConversion converted(Tape& tape, const ConvertOptions& options = {1, false, {}})
{
    HeaderlessAs blank{};
    for (uint8_t& c : blank.name)
        c = ' ';
    blank.name_only = true;
    const TapeReadResult r = read_tape_files(tape.bytes.data(), tape.bytes.size(), &blank, *tape.reading, *tape.files);
    EXPECT_TRUE(tape_read_done(r));
    return convert_loaders(*tape.files, {}, options);
}

std::vector<std::string> listing(const TapFile& program)
{
    const ProgramView view =
        view_program(program.payload, program.length, program.length, program.parameter_2, -1);
    std::vector<std::string> lines;
    for (const ProgramLine& line : view.lines)
        lines.push_back(readable_text(listing_line(line)));
    EXPECT_EQ(view.stop, "");
    return lines;
}

std::vector<std::string> lines_of_kind(const LoaderConversion& c, ConvertLineKind kind)
{
    std::vector<std::string> texts;
    for (const ConvertLine& line : c.lines)
        if (line.kind == kind)
            texts.push_back(line.text);
    return texts;
}

// RAMTOP the loads need by the plan's figures, for the converted program as it is.
uint32_t needed_ramtop(const TapFile& program)
{
    return PROG_WITH_IF1 + program.length + 1 + BASIC_WORK_ALLOWANCE + LOAD_CHANNEL_SPACE + TEST_ROOM_MARGIN +
           LOAD_STACK_ALLOWANCE;
}

// Where the last line's bytes after REM start, counted from the program's start.
int routine_offset(const TapFile& program)
{
    int at = 0, last = 0;
    while (at < program.parameter_2) {
        last = at;
        at += 4 + (program.payload[at + 2] | program.payload[at + 3] << 8);
    }
    EXPECT_EQ(program.payload[last + 4], TOKEN_REM);
    return last + REM_LINE_BYTES_OFFSET;
}

struct LoadCase {
    const char* what;
    std::string statement;  // line 10 of the loader
    const char* after;      // line 10 as LIST shows it converted
};

const Bytes SCREEN = pattern_bytes(6912, 2);
const Bytes SHORT_CODE = pattern_bytes(100, 3);
const Bytes NUMBERS = {1, 0, 1, 0, 0, 0, 5, 0};  // one dimension of one number

// After the loader: Bytes "short" of 100 at 30000, Bytes "picture" of 6912,
// a number array "numbers", a program "second".
Bytes files_after_loader()
{
    return joined({tap_standard_file(3, "short", 30000, 32768, SHORT_CODE),
                   tap_standard_file(3, "picture", 16384, 32768, SCREEN),
                   tap_standard_file(1, "numbers", 0x8100, 32768, NUMBERS),
                   loader_file({"[PRINT]<1>"}, "second")});
}

TEST(LoaderConvert, each_load_form_names_the_file_the_rom_would_find)
{
    const LoadCase cases[] = {
        {"LOAD \"\" the next program", "[LOAD]\"\"", "   10 LOAD *\"m\";1;\"second\""},
        {"LOAD \"\"CODE the next Bytes", "[LOAD]\"\"[CODE]", "   10 LOAD *\"m\";1;\"short\"CODE "},
        {"CODE with an address kept", "[LOAD]\"\"[CODE]<40000>", "   10 LOAD *\"m\";1;\"short\"CODE 40000"},
        {"SCREEN$ passes over Bytes of another length", "[LOAD]\"\"[SCREEN$]",
         "   10 LOAD *\"m\";1;\"picture\"SCREEN$ "},
        {"DATA the next number array", "[LOAD]\"\"[DATA]b()", "   10 LOAD *\"m\";1;\"numbers\" DATA b()"},
        {"a name", "[LOAD]\"picture\"[CODE]", "   10 LOAD *\"m\";1;\"picture\"CODE "},
        {"LINE kept", "[LOAD]\"\"[LINE]<20>", "   10 LOAD *\"m\";1;\"second\" LINE 20"},
        {"MERGE", "[MERGE]\"second\"", "   10 MERGE *\"m\";1;\"second\""},
        {"a name no block holds is kept", "[LOAD]\"scores\"[CODE]", "   10 LOAD *\"m\";1;\"scores\"CODE "},
        {"SAVE then VERIFY \"\" verifies what it saved", "[SAVE]\"hi\"[CODE]<30000>,<10>:[VERIFY]\"\"[CODE]",
         "   10 SAVE *\"m\";1;\"hi\"CODE 30000,10: VERIFY *\"m\";1;\"hi\"CODE "},
        {"after THEN", "[IF]<1>[THEN][LOAD]\"\"[CODE]", "   10 IF 1 THEN LOAD *\"m\";1;\"short\"CODE "},
        {"a Microdrive LOAD left alone", "[LOAD]*\"m\";<1>;\"x\"", "   10 LOAD *\"m\";1;\"x\""},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        Tape tape;
        // Line 20 loads every file by name, so that none is left to machine code.
        tape.bytes = joined({loader_file({c.statement, "[LOAD]\"short\"[CODE]:[LOAD]\"picture\"[CODE]:"
                                                       "[LOAD]\"numbers\"[DATA]n():[LOAD]\"second\""}),
                             files_after_loader()});
        const LoaderConversion conversion = converted(tape);
        ASSERT_FALSE(conversion.refused) << conversion.lines.back().text;
        ASSERT_EQ(conversion.files.size(), 5u);
        EXPECT_EQ(listing(conversion.files[0])[0], c.after);
    }
}

TEST(LoaderConvert, the_hobbit_loader_loses_its_poke_and_loads_from_drive_2)
{
    Tape tape;
    tape.bytes = joined({loader_file({"[CLEAR][VAL]\"24199\":[LOAD]\"\"[SCREEN$]:[POKE][VAL]\"23739\",[CODE]\"o\":"
                                      "[LOAD]\"\"[CODE]:[RANDOMIZE][USR][VAL]\"24200\""},
                                     "HOBBIT", {0x61, 0, 0, 5, 0, 0, 0x80}),
                         tap_standard_file(3, "loadi", 16384, 32768, SCREEN),
                         tap_standard_file(3, "main", 24200, 32768, SHORT_CODE)});
    const LoaderConversion conversion = converted(tape, {2, true, {}});
    ASSERT_FALSE(conversion.refused);
    const TapFile& loader = conversion.files[0];
    EXPECT_EQ(std::string(loader.name, loader.name + 10), "run       ");
    // RAMTOP is raised for the loads in CLEAR's own VAL form, "main" loads higher and is moved.
    const std::vector<std::string> lines = listing(loader);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "   10 CLEAR VAL \"" + std::to_string(needed_ramtop(loader)) +
                            "\": LOAD *\"m\";2;\"loadi\"SCREEN$ : LOAD *\"m\";2;\"main\"CODE 65268: CLEAR 24199: "
                            "RANDOMIZE USR (PEEK 23635+256*PEEK 23636+" + std::to_string(routine_offset(loader)) +
                            "): RANDOMIZE USR VAL \"24200\"");
    // The variables follow the program as they were, and the lengths agree with the bytes.
    ASSERT_EQ(conversion.payloads[0].size(), loader.length);
    EXPECT_EQ(Bytes(loader.payload + loader.parameter_2, loader.payload + loader.length),
              Bytes({0x61, 0, 0, 5, 0, 0, 0x80}));
    EXPECT_EQ(loader.parameter_1, 10);
    const std::vector<std::string> warnings = lines_of_kind(conversion, CONVERT_WARNING);
    auto said = [&](const std::string& part) {
        for (const std::string& w : warnings)
            if (w.find(part) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(said("POKE 23739 writes into the Interface 1's SBRT (ROM paging subroutine): removed"));
    EXPECT_TRUE(said("calls machine code at 24200"));
    EXPECT_TRUE(said("the CLEAR 24199 added after the loads deletes the variables the loader has"));
    EXPECT_TRUE(said("the CLEAR 24199 added after the loads clears the screen"));
    ASSERT_EQ(lines_of_kind(conversion, CONVERT_CHANGED).size(), 2u);  // line 10 and the REM line
}

struct MemoryCase {
    const char* what;
    std::string statement;       // line 10 of the loader
    std::vector<Bytes> files;    // after it on the tape
    Bytes variables;             // saved with the loader
    std::string after;           // line 10 converted; {R} the RAMTOP the loads need, {O} the routine's offset
    const char* routine;         // the REM line's bytes in hex, when a block is moved
    std::vector<std::string> memory;    // the report's memory lines, each in part
    std::vector<std::string> warnings;  // its warnings about memory, each in part
};

std::string filled(std::string text, const TapFile& program, bool moved)
{
    for (size_t at; (at = text.find("{R}")) != std::string::npos;)
        text.replace(at, 3, std::to_string(needed_ramtop(program)));
    if (moved)
        for (size_t at; (at = text.find("{O}")) != std::string::npos;)
            text.replace(at, 3, std::to_string(routine_offset(program)));
    return text;
}

std::string hex_of(const uint8_t* bytes, int count)
{
    std::string text;
    char two[3];
    for (int i = 0; i < count; ++i) {
        std::snprintf(two, sizeof two, "%02X", bytes[i]);
        text += two;
    }
    return text;
}

// A string variable a$ of `length` bytes, as the variables area holds it.
Bytes string_variable(int length)
{
    return joined({{0x41, uint8_t(length), uint8_t(length >> 8)}, pattern_bytes(length, 9)});
}

TEST(LoaderConvert, blocks_the_channel_would_meet_load_higher_and_are_moved_into_place)
{
    const std::string MOVE = ": RANDOMIZE USR (PEEK 23635+256*PEEK 23636+{O})";
    const MemoryCase cases[] = {
        {"a block above RAMTOP loads where it is",
         "[CLEAR]<29999>:[LOAD]\"\"[CODE]:[RANDOMIZE][USR]<30000>",
         {tap_standard_file(3, "main", 30000, 32768, pattern_bytes(3000, 1))}, {},
         "   10 CLEAR 29999: LOAD *\"m\";1;\"main\"CODE : RANDOMIZE USR 30000", nullptr, {}, {}},
        {"CLEAR raised for the loads and given back, the block above it staying",
         "[CLEAR]<24199>:[LOAD]\"\"[CODE]:[RANDOMIZE][USR]<30000>",
         {tap_standard_file(3, "main", 30000, 32768, pattern_bytes(3000, 1))}, {},
         "   10 CLEAR {R}: LOAD *\"m\";1;\"main\"CODE : CLEAR 24199: RANDOMIZE USR 30000", nullptr,
         {"line 10: RAMTOP is {R} while the files load, as the channel and map LOAD *\"m\" opens in front of the "
          "program need, and 24199 again after the last LOAD (line 10)"},
         {}},
        {"a block under the raised RAMTOP loads below the graphics and moves down",
         "[CLEAR]<24199>:[LOAD]\"\"[CODE]:[RANDOMIZE][USR]<24200>",
         {tap_standard_file(3, "main", 24200, 32768, pattern_bytes(3000, 1))}, {},
         "   10 CLEAR {R}: LOAD *\"m\";1;\"main\"CODE 62368: CLEAR 24199" + MOVE + ": RANDOMIZE USR 24200",
         "21A0F311885E01B80BEDB0C9",  // LD HL,62368; LD DE,24200; LD BC,3000; LDIR; RET
         {"line 10: \"main\" (3000 bytes) loads at 62368\u201365367, above RAMTOP, and moves to 24200\u201327199 "
          "after the last LOAD (line 10)"},
         {}},
        {"a load place overlapping the final place: LDIR from the bottom, as the block moves down",
         "[CLEAR]<24299>:[LOAD]\"\"[CODE]<24300>",
         {tap_standard_file(3, "big", 30000, 32768, pattern_bytes(40000, 2))}, {},
         "   10 CLEAR {R}: LOAD *\"m\";1;\"big\"CODE 25368: CLEAR 24299" + MOVE,
         "21186311EC5E01409CEDB0C9",  // LD HL,25368; LD DE,24300; LD BC,40000; LDIR; RET
         {"\"big\" (40000 bytes) loads at 25368\u201365367, above RAMTOP, and moves to 24300\u201364299"}, {}},
        {"no place above RAMTOP clear of the block loaded after it",
         "[CLEAR]<24199>:[LOAD]\"\"[CODE]:[LOAD]\"\"[CODE]",
         {tap_standard_file(3, "low", 24200, 32768, pattern_bytes(500, 3)),
          tap_standard_file(3, "high", 25000, 32768, pattern_bytes(40536, 4))}, {},
         "   10 CLEAR 24199: LOAD *\"m\";1;\"low\"CODE : LOAD *\"m\";1;\"high\"CODE ", nullptr, {},
         {"line 10: CLEAR 24199 is too low: with the Interface 1's channel and map open while it loads, the program "
          "needs RAMTOP at {R} or more; not raised, as the loader cannot be mended whole",
          "line 10: \"low\" loads at 24200, where the channel and map LOAD *\"m\" opens in front of the program stand "
          "while it loads (up to ",
          "): it may not load whole; not moved: no place above RAMTOP {R} holds its 500 bytes clear of the other "
          "blocks"}},
        {"no CLEAR and a long loader: CLEAR added before the first LOAD and RAMTOP's first value given back",
         "[LOAD]\"\"[SCREEN$]", {tap_standard_file(3, "picture", 16384, 32768, SCREEN)}, string_variable(40700),
         "   10 CLEAR {R}: LOAD *\"m\";1;\"picture\"SCREEN$ : CLEAR 65367", nullptr,
         {"RAMTOP is {R} while the files load", "and 65367 again after the last LOAD (line 10)"},
         {"the CLEAR 65367 added after the loads clears the screen",
          "the CLEAR 65367 added after the loads deletes the variables the loader has"}},
        {"RAMTOP given back would fail CLEAR's own test: nothing moved",
         "[CLEAR]<23999>:[LOAD]\"\"[CODE]<24000>:[RANDOMIZE][USR]<24000>:[REM] zasm's template loader, padded",
         {tap_standard_file(3, "mcode", 24000, 32768, pattern_bytes(30, 5))}, {},
         "   10 CLEAR 23999: LOAD *\"m\";1;\"mcode\"CODE 24000: RANDOMIZE USR 24000: REM  zasm's template loader, "
         "padded",
         nullptr, {},
         {"line 10: CLEAR 23999 is too low: with the Interface 1's channel and map open while it loads, the program "
          "needs RAMTOP at {R} or more; raised for the loads, it could not be given back after them: CLEAR 23999 "
          "would stop with \"M RAMTOP no good\"",
          "line 10: \"mcode\" loads at 24000, where the channel and map"}},
        {"a CLEAR the program works out",
         "[CLEAR]<24000>+<199>:[LOAD]\"\"[CODE]",
         {tap_standard_file(3, "main", 24200, 32768, pattern_bytes(3000, 1))}, {},
         "   10 CLEAR 24000+199: LOAD *\"m\";1;\"main\"CODE ", nullptr, {},
         {"line 10: CLEAR sets RAMTOP by an expression, so whether the channel and map LOAD *\"m\" opens fit is not "
          "known: nothing is moved"}},
    };
    for (const MemoryCase& c : cases) {
        SCOPED_TRACE(c.what);
        Tape tape;
        const Bytes program = program_of({c.statement});
        tape.bytes = tap_standard_file(0, "loader", 10, uint16_t(program.size()), joined({program, c.variables}));
        for (const Bytes& file : c.files)
            tape.bytes = joined({tape.bytes, file});
        const LoaderConversion conversion = converted(tape);
        ASSERT_FALSE(conversion.refused) << conversion.lines.back().text;
        const TapFile& loader = conversion.files[0];
        ASSERT_EQ(loader.length, conversion.payloads[0].size());
        EXPECT_EQ(Bytes(loader.payload + loader.parameter_2, loader.payload + loader.length), c.variables);
        const bool moved = c.routine != nullptr;
        const std::vector<std::string> lines = listing(loader);
        ASSERT_EQ(lines.size(), moved ? 2u : 1u);
        EXPECT_EQ(lines[0], filled(c.after, loader, moved));
        if (moved) {
            const int offset = routine_offset(loader);
            EXPECT_EQ(loader.payload + offset + MOVE_ROUTINE_SIZE + 1, loader.payload + loader.parameter_2)
                << "the REM line holds the routine and ENTER";
            EXPECT_EQ(hex_of(loader.payload + offset, MOVE_ROUTINE_SIZE), c.routine);
            EXPECT_EQ(lines[1].substr(0, 10), "   11 REM ");
        }
        const std::vector<std::string> memory = lines_of_kind(conversion, CONVERT_MEMORY);
        EXPECT_EQ(memory.size(), c.memory.empty() ? 0u : memory.size());
        for (const std::string& part : c.memory) {
            bool found = false;
            for (const std::string& m : memory)
                found = found || m.find(filled(part, loader, moved)) != std::string::npos;
            EXPECT_TRUE(found) << part;
        }
        const std::vector<std::string> warnings = lines_of_kind(conversion, CONVERT_WARNING);
        for (const std::string& part : c.warnings) {
            bool found = false;
            for (const std::string& w : warnings)
                found = found || w.find(filled(part, loader, moved)) != std::string::npos;
            EXPECT_TRUE(found) << part;
        }
        if (c.warnings.empty()) {
            for (const std::string& w : warnings)
                EXPECT_NE(w.find("calls machine code"), std::string::npos) << w;
        }
    }
}

TEST(LoaderConvert, pokes_removed_leave_no_colon_behind)
{
    const struct {
        const char* statement;
        const char* after;
    } cases[] = {
        {"[POKE]<23739>,<111>:[PRINT]<1>", "   10 PRINT 1"},
        {"[PRINT]<1>:[POKE]<23739>,<111>", "   10 PRINT 1"},
        {"[PRINT]<1>:[POKE]<23739>,<111>:[POKE]<23740>,<0>", "   10 PRINT 1"},
        {"[PRINT]<1>:[POKE]<23739>,<111>:[POKE]<23740>,<0>:[POKE]<23741>,<0>", "   10 PRINT 1"},
        {"[POKE]<23739>,<111>:[POKE]<23740>,<0>:[PRINT]<1>", "   10 PRINT 1"},
        {"[PRINT]<1>:[POKE]<23739>,[CODE]\"o", "   10 PRINT 1"},  // a string left open ends at ENTER
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        Tape tape;
        tape.bytes = loader_file({c.statement});
        const LoaderConversion conversion = converted(tape);
        ASSERT_FALSE(conversion.refused);
        EXPECT_EQ(listing(conversion.files[0]), std::vector<std::string>{c.after});
    }
}

TEST(LoaderConvert, names_blank_and_taken_made_unique_and_the_loads_follow)
{
    Tape tape;
    tape.bytes = joined({loader_file({"[LOAD]\"game\"[CODE]:[LOAD]\"\"[CODE]"}, ""),
                         tap_standard_file(3, "game", 30000, 32768, SHORT_CODE),
                         tap_standard_file(3, "game", 31000, 32768, SHORT_CODE)});
    SpectrumName taken;
    taken.fill(' ');
    std::copy_n("game", 4, taken.begin());
    const LoaderConversion conversion = converted(tape, {1, false, {taken}});
    ASSERT_FALSE(conversion.refused);
    EXPECT_EQ(std::string(conversion.files[0].name, conversion.files[0].name + 10), "program   ");
    EXPECT_EQ(std::string(conversion.files[1].name, conversion.files[1].name + 10), "game1     ");
    EXPECT_EQ(std::string(conversion.files[2].name, conversion.files[2].name + 10), "game2     ");
    EXPECT_EQ(listing(conversion.files[0]),
              std::vector<std::string>{"   10 LOAD *\"m\";1;\"game1\"CODE : LOAD *\"m\";1;\"game2\"CODE "});
    const std::vector<std::string> added = lines_of_kind(conversion, CONVERT_ADDED);
    EXPECT_EQ(added[0], "added Program \"program\", 50 bytes (its name on the tape is blank)");
    EXPECT_EQ(added[1], "added Bytes \"game1\", 100 bytes (was \"game\", a name already taken)");
}

struct RefusalCase {
    const char* what;
    Bytes tape;
    const char* refusal;
};

TEST(LoaderConvert, what_cannot_be_converted_is_refused_with_its_reason)
{
    Bytes rom_caller = SHORT_CODE;
    rom_caller[10] = 0xCD, rom_caller[11] = 0x56, rom_caller[12] = 0x05;
    const RefusalCase cases[] = {
        {"a name that is an expression", loader_file({"[LOAD]a$[CODE]"}),
         "program \"loader\": line 10: a LOAD whose name is an expression"},
        {"a literal joined to more", loader_file({"[LOAD]\"a\"+b$"}),
         "program \"loader\": line 10: a LOAD whose name is an expression"},
        {"data loaded by machine code",
         joined({loader_file({"[RANDOMIZE][USR]<23800>"}), tap_standard_file(3, "data", 30000, 32768, SHORT_CODE)}),
         "this tape loads blocks 3\u20134 with its own machine code; a BASIC loader cannot be pointed at the cartridge"},
        {"code calling LD-BYTES",
         joined({loader_file({"[LOAD]\"\"[CODE]"}), tap_standard_file(3, "mc", 30000, 32768, rom_caller)}),
         "Bytes \"mc\" holds code that calls the ROM's tape loading routine (CALL 0556h at offset 10)"},
        {"LOAD \"\" with nothing after it", loader_file({"[LOAD]\"\"[SCREEN$]"}),
         "program \"loader\": line 10: LOAD \"\" finds no file of its kind after the program on the tape"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        Tape tape;
        tape.bytes = c.tape;
        const LoaderConversion conversion = converted(tape);
        EXPECT_TRUE(conversion.refused);
        EXPECT_EQ(lines_of_kind(conversion, CONVERT_REFUSAL), std::vector<std::string>{c.refusal});
    }
}

TEST(LoaderConvert, loose_blocks_are_refused_by_their_numbers)
{
    Tape tape;
    tape.bytes = loader_file({"[LOAD]\"\"[CODE]"});
    converted(tape);
    const LoaderConversion conversion = convert_loaders(*tape.files, {3, 4, 5}, {1, false, {}});
    EXPECT_EQ(lines_of_kind(conversion, CONVERT_REFUSAL),
              (std::vector<std::string>{
                  "program \"loader\": line 10: LOAD \"\" finds no file of its kind after the program on the tape",
                  "this tape loads blocks 3\u20135 with its own machine code; a BASIC loader cannot be pointed at the "
                  "cartridge"}));
}

TEST(LoaderConvert, a_128k_program_is_converted_with_a_warning)
{
    Tape tape;
    tape.bytes = loader_file({"[OUT]<32765>,<16>:[POKE]<23388>,<16>"});
    const LoaderConversion conversion = converted(tape);
    EXPECT_FALSE(conversion.refused);
    EXPECT_EQ(lines_of_kind(conversion, CONVERT_WARNING),
              std::vector<std::string>{
                  "program \"loader\": line 10: pages 128K memory (OUT 32765): the cartridge needs a 128K machine"});
}

TEST(BasicLoads, strings_rems_and_hidden_numbers_hide_no_statements)
{
    // 10 PRINT "LOAD": a number whose hidden form holds 0xEF; 20 REM with LOAD's token; 30 LOAD "" CODE
    const Bytes program = joined({basic_line(10, "[PRINT]\"{239}\":[PRINT]<0.1|EFEFEFEFEF>"),
                                  basic_line(20, "[REM]{239}\"\"{175}"), basic_line(30, "[LOAD]\"\"[CODE]")});
    const BasicScan scan = scan_basic(program.data(), int(program.size()));
    EXPECT_EQ(scan.stop, "");
    ASSERT_EQ(scan.finds.size(), 1u);
    EXPECT_EQ(scan.finds[0].line_number, 30);
    EXPECT_EQ(scan.finds[0].suffix, SUFFIX_CODE);
}

TEST(BasicLoads, a_microdrive_load_gives_its_drive_name_and_suffix)
{
    const Bytes program = basic_line(10, "[LOAD]*\"m\";<2>;\"game\"[CODE]<30000>:[SAVE]*\"n\";<1>");
    const BasicScan scan = scan_basic(program.data(), int(program.size()));
    ASSERT_EQ(scan.finds.size(), 1u);
    EXPECT_EQ(scan.finds[0].kind, FIND_MICRODRIVE_COMMAND);
    EXPECT_TRUE(scan.finds[0].name_literal);
    EXPECT_EQ(scan.finds[0].value, 2u);
    EXPECT_EQ(std::string(scan.finds[0].name.begin(), scan.finds[0].name.end()), "game");
    EXPECT_EQ(scan.finds[0].suffix, SUFFIX_CODE);
}

TEST(BasicLoads, a_line_whose_length_lies_stops_the_scan)
{
    Bytes program = basic_line(10, "[LOAD]\"\"");
    program[2] = 40;
    const BasicScan scan = scan_basic(program.data(), int(program.size()));
    EXPECT_EQ(scan.stop, "line 10 says it is 40 bytes long, 4 are left");
}

TEST(BasicLoads, a_line_that_does_not_end_with_enter_stops_the_scan)
{
    Bytes program = basic_line(10, "[LOAD]\"\"");
    program.back() = ':';
    const BasicScan scan = scan_basic(program.data(), int(program.size()));
    EXPECT_EQ(scan.stop, "line 10 does not end with ENTER where its length says");
}

TEST(BasicLoads, microdrive_name_codes_are_what_the_spectrum_stores_for_them)
{
    const uint8_t name[] = {'a', '"', 'b'};
    EXPECT_EQ(microdrive_name_codes(3, name, 3),
              Bytes({'*', '"', 'm', '"', ';', '3', 0x0E, 0, 0, 3, 0, 0, ';', '"', 'a', '"', '"', 'b', '"'}));
}

// The tokens the scanner names are the keyword table's, not codes of its own.
TEST(BasicLoads, TokensAreTheKeywordTablesCodes)
{
    const struct {
        uint8_t token;
        const char* word;
    } tokens[] = {{TOKEN_LOAD, "LOAD"},     {TOKEN_SAVE, "SAVE"}, {TOKEN_MERGE, "MERGE"}, {TOKEN_VERIFY, "VERIFY"},
                  {TOKEN_POKE, "POKE"},     {TOKEN_CLEAR, "CLEAR"}, {TOKEN_USR, "USR"},   {TOKEN_PEEK, "PEEK"},
                  {TOKEN_OUT, "OUT"},       {TOKEN_THEN, "THEN"}, {TOKEN_REM, "REM"},     {TOKEN_VAL, "VAL"},
                  {TOKEN_CODE, "CODE"},     {TOKEN_SCREEN, "SCREEN$"}, {TOKEN_DATA, "DATA"}, {TOKEN_LINE, "LINE"},
                  {TOKEN_RANDOMIZE, "RANDOMIZE"}, {TOKEN_LET, "LET"}, {TOKEN_DIM, "DIM"}, {TOKEN_FOR, "FOR"},
                  {TOKEN_INPUT, "INPUT"}, {TOKEN_READ, "READ"}, {TOKEN_GO_SUB, "GO SUB"},
                  {TOKEN_RETURN, "RETURN"}};
    for (const auto& t : tokens)
        EXPECT_EQ(keyword_code(t.word), t.token) << t.word;
}

}  // namespace
