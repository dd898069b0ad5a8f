// The window's words for changes it refuses.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "tests/support/cartridge_builder.h"
#include "ui/main/cartridge_change_model.h"

namespace {

CartridgeImage image;
Catalogue catalogue;

// Two entries: the program "demo" (0) and the stream "log" (1).
void two_entries()
{
    format_cartridge(image, 20, "WORDS");
    write_record(image, 2, "demo", RECORD_FLAG_FILE | RECORD_FLAG_EOF, 0, 100);
    write_record(image, 5, "log", RECORD_FLAG_EOF, 0, 10);
    ASSERT_TRUE(build_catalogue_tables(image, catalogue));
    ASSERT_EQ(catalogue.file_count, 2);
}

NewEntry entry_named(const char* name)
{
    NewEntry e = {};
    std::memset(e.name, ' ', sizeof e.name);
    std::memcpy(e.name, name, std::strlen(name));
    e.is_file = true;
    return e;
}

}  // namespace

TEST(CartridgeChangeWords, tap_refusals_name_the_file_and_the_block)
{
    struct { TapReadResult result; const char* text; } cases[] = {
        {{TAP_NO_BLOCKS, 0, 0, 0}, "a.tap holds no tape blocks."},
        {{TAP_BLOCK_PAST_END, 3, 700, 12}, "a.tap: block 3 runs past the end of the file (700 bytes where 12 are left)."},
        {{TAP_BLOCK_TOO_SHORT, 2, 0, 1}, "a.tap: block 2 is too short to hold a flag and a checksum."},
        {{TAP_BAD_CHECKSUM, 3, 0x4D, 0x4C}, "a.tap: block 3 has the checksum 4C where 4D is right."},
        {{TAP_HEADER_WITHOUT_DATA, 5, 0, 0}, "a.tap: block 5 is a header with no data block after it."},
        {{TAP_LENGTH_MISMATCH, 2, 6912, 6900}, "a.tap: block 2 holds 6900 bytes where its header says 6912."},
        {{TAP_BLOCK_WITHOUT_HEADER, 1, 0, 0xFF}, "a.tap: block 1 is a data block without a header, so it has no name."},
        {{TAP_TOO_MANY_FILES, 509, 254, 0}, "a.tap holds more files than a cartridge can (254)."},
        {{TAP_BLANK_NAME, 3, 0, 0}, "a.tap: block 3 is a header whose name is all spaces, so the file has no name."},
    };
    for (auto& c : cases) {
        char text[CHANGE_TEXT_BUFFER];
        EXPECT_STREQ(tap_refusal_text("a.tap", c.result, text), c.text);
    }
}

TEST(CartridgeChangeWords, tzx_refusals_name_the_block_its_offset_and_its_kind)
{
    TzxReport report = {};
    report.major = 1;
    report.minor = 2;
    struct { TzxReadResult result; const char* text; } cases[] = {
        {{TZX_HEADER_CUT_SHORT, 0, 0, 0, 10, 8}, "a.tzx is cut short: a TZX header takes 10 bytes, the file has 8."},
        {{TZX_NOT_TZX, 0, 0, 0, 0x1A, 0x41}, "a.tzx is not a TZX: \"ZXTape!\" is followed by 41, not 1A."},
        {{TZX_UNKNOWN_VERSION, 0, 0, 0, 0, 0}, "a.tzx is a TZX of version 1.02; versions 1.xx can be read."},
        {{TZX_BLOCK_PAST_END, 4, 1234, 0x11, 6933, 120},
         "a.tzx: block 4 at offset 1234, a turbo speed data block (11), runs past the end of the file (6933 bytes "
         "where 120 are left)."},
        {{TZX_UNKNOWN_BLOCK, 2, 34, 0x4B, 0, 0},
         "a.tzx: block 2 at offset 34 has the unknown ID 4B, whose length a TZX of version 1.02 does not give."},
        {{TZX_DATA_BLOCK_TOO_SHORT, 3, 81, 0x10, 2, 0},
         "a.tzx: block 3 at offset 81, a standard speed data block (10), is too short to hold a flag and a checksum."},
        {{TZX_NO_DATA_BLOCKS, 0, 0, 0, 0, 2}, "a.tzx holds no blocks of bytes, nothing a cartridge can take."},
    };
    for (auto& c : cases) {
        char text[CHANGE_TEXT_BUFFER];
        EXPECT_STREQ(tzx_refusal_text("a.tzx", c.result, report, text), c.text);
        // A tape's refusal is its TZX refusal first.
        EXPECT_STREQ(tape_refusal_text("a.tzx", {TAPE_TZX, c.result, {TAP_DONE, 0, 0, 0}}, report, text), c.text);
    }
    char text[CHANGE_TEXT_BUFFER];
    EXPECT_STREQ(tape_refusal_text("a.tzx", {TAPE_TZX, {TZX_DONE, 0, 0, 0, 0, 0}, {TAP_BLOCK_TOO_LONG, 4, 65535, 70000}},
                                   report, text),
                 "a.tzx: block 4 holds 70000 bytes, more than a file can (65535).");
}

TEST(CartridgeChangeWords, the_blocks_passed_over_are_a_line_each_after_the_title)
{
    static const uint8_t title[] = {'G', 'a', 'm', 'e'};
    TzxReport report = {};
    std::string text;
    tape_notes_text("a.tzx", report, text);
    EXPECT_EQ(text, "") << "nothing passed over: nothing said";
    report.title = title;
    report.title_length = 4;
    tape_notes_text("a.tzx", report, text);
    EXPECT_EQ(text, "") << "a title alone is not worth a box";
    report.note_count = 2;
    report.notes[0] = {TZX_NOTE_PASSED_OVER, 7, 300, 0x15, 0, 0, 0};
    report.notes[1] = {TZX_NOTE_PASSED_OVER, 9, 900, 0x4B, 0, 0, 0};
    report.notes_left_out = 3;
    tape_notes_text("a.tzx", report, text);
    tape_notes_text("b.tzx", report, text);
    const std::string one = "a.tzx: \"Game\"\n"
                            "a.tzx: block 7: a direct recording (0x15), which holds sound, not bytes\n"
                            "a.tzx: block 9: an unknown block (0x4B), passed over by its length\n"
                            "a.tzx: 3 more blocks like these";
    std::string two = one;
    for (size_t at; (at = two.find("a.tzx")) != std::string::npos;)
        two.replace(at, 5, "b.tzx");
    EXPECT_EQ(text, one + "\n" + two);
}

TEST(CartridgeChangeWords, add_refusals_give_the_names_and_numbers)
{
    two_entries();
    const NewEntry entries[] = {entry_named("new"), entry_named("demo"), entry_named("big")};
    struct { AddResult result; const char* text; } cases[] = {
        {{ADD_NO_VALID_HEADER, 0, 0, 0, 0, 0}, "No sector of the cartridge has a valid header: there is nothing to write on."},
        {{ADD_WRITE_PROTECTED, 0, 0, 0, 0, 0},
         "The cartridge is write-protected. Click \"Write protected\" to allow changes."},
        {{ADD_NAME_TWICE, 1, 0, 0, 0, 0}, "\"demo\" comes twice among the files to add."},
        {{ADD_NAME_TAKEN, 1, 0, 0, 0, 0}, "\"demo\" is already on the cartridge."},
        {{ADD_NAME_TAKEN, 0, 1, 0, 0, 0}, "\"log\" is already on the cartridge."},
        {{ADD_TOO_LARGE, 2, 0, 129, 20, 0}, "\"big\" needs 129 sectors, more than the cartridge's 20."},
        {{ADD_NOT_ENOUGH_FREE, 0, 0, 14, 9, 0}, "The files need 14 free sectors; 9 are free."},
        {{ADD_NOT_ENOUGH_FREE, 0, 0, 1, 0, 0}, "The files need 1 free sector; 0 are free."},
        {{ADD_NOT_ENOUGH_FREE, 0, 0, 2, 1, 0}, "The files need 2 free sectors; 1 is free."},
    };
    for (auto& c : cases) {
        char text[CHANGE_TEXT_BUFFER];
        EXPECT_STREQ(add_refusal_text(c.result, entries, image, catalogue, text), c.text);
    }
}

TEST(CartridgeChangeWords, edit_and_name_refusals_and_the_delete_question)
{
    two_entries();
    char text[CHANGE_TEXT_BUFFER];
    EXPECT_STREQ(edit_refusal_text({EDIT_NAME_TAKEN, 1, 0}, image, catalogue, text),
                 "\"log\" is already the name of another entry.");
    EXPECT_STREQ(edit_refusal_text({EDIT_WRITE_PROTECTED, 0, 0}, image, catalogue, text),
                 "The cartridge is write-protected. Click \"Write protected\" to allow changes.");
    EXPECT_STREQ(name_refusal_text({NAME_INPUT_EMPTY, 0, 0, 0}, text),
                 "A name needs at least one character other than a space.");
    EXPECT_STREQ(name_refusal_text({NAME_INPUT_TOO_LONG, 12, 0, 0}, text),
                 "A name holds at most 10 characters; this one has 12.");
    EXPECT_STREQ(name_refusal_text({NAME_INPUT_BAD_CHARACTER, 2, 3, 0xE9}, text),
                 "Character 3 cannot be stored in a Spectrum name: a name holds letters, digits, the printable "
                 "signs, \xA3 and \xA9.");
    // The name as the list shows it: keywords spelled out, trailing spaces left out.
    const uint8_t keyword_name[10] = {0xF5, 'x', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    EXPECT_STREQ(delete_question_text(keyword_name, text), "Delete \"PRINT x\" from the cartridge?");
}

