// What the "Add from tape" dialog shows: the files to add, the blocks a TZX passed
// over, the conversion's warnings and refusals and the cartridge's own, for tapes
// built here from readable BASIC; and the label of a cartridge a tape makes.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tests/support/basic_builder.h"
#include "tests/support/cartridge_builder.h"
#include "tests/support/game_tapes.h"
#include "tests/support/shared_tapes.h"
#include "tests/support/tap_builder.h"
#include "tests/support/tzx_builder.h"
#include "text/spectrum_name.h"
#include "ui/main/tape_add_model.h"

namespace {

const Bytes SCREEN = pattern_bytes(6912, 1);
// Called, not kept: GAME_LOADER is made in another file, maybe after this one's constants.
int game_loader_size()
{
    return int(basic_line(10, GAME_LOADER).size());
}

struct Fixture {
    std::unique_ptr<CartridgeImage> image{new CartridgeImage};
    std::unique_ptr<Catalogue> catalogue{new Catalogue};
    std::vector<TapeSource> tapes;

    explicit Fixture(std::vector<TapeSource> t) : tapes(std::move(t))
    {
        format_cartridge(*image, 254, "GAMES");
    }
    std::unique_ptr<TapeAddition> plan(bool convert, bool boot = false)
    {
        EXPECT_TRUE(build_catalogue_tables(*image, *catalogue));
        return plan_tape_addition(tapes, *image, *catalogue, {convert, boot});
    }
};

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

bool says(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

std::string row_text(const TapeAddRow& row)
{
    return row.name + "|" + row.kind + "|" + row.size;
}

}  // namespace

// As the tape holds them: each file's row, the TZX's title and the recording it
// passed over, and a line saying the loaders still load from tape.
TEST(TapeAddModel, a_tzx_shows_its_files_and_the_blocks_it_passed_over)
{
    Fixture f({{"C:\\Tapes\\game.tzx", game_tzx()}});
    const std::unique_ptr<TapeAddition> a = f.plan(false);
    ASSERT_FALSE(a->refused) << a->messages;
    std::vector<std::string> rows;
    for (const TapeAddRow& row : a->rows)
        rows.push_back(row_text(row));
    const std::string loader_size = std::to_string(game_loader_size());
    EXPECT_EQ(rows, (std::vector<std::string>{"game      |Program LINE 10|" + loader_size,
                                              "picture   |Bytes 16384,6912|6912", "main      |Bytes 25000,300|300"}));
    EXPECT_EQ(lines_of(a->passed_over),
              (std::vector<std::string>{"game.tzx: \"Game\" by Someone",
                                        "game.tzx: block 8: a direct recording (0x15), which holds sound, not bytes"}));
    EXPECT_EQ(a->messages, LOADERS_AS_THEY_ARE_TEXT);
    ASSERT_EQ(a->entries.size(), 3u);
    EXPECT_EQ(a->entries[2].payload_count, 300);
    // A TAP passes nothing over, and a tape of no program has no loaders to speak of.
    Fixture code({{"code.tap", tap_standard_file(3, "main", 25000, 32768, pattern_bytes(300, 2))}});
    const std::unique_ptr<TapeAddition> c = code.plan(false);
    EXPECT_EQ(c->passed_over, "");
    EXPECT_EQ(c->messages, "");
    EXPECT_FALSE(c->refused);
}

// Converted, the loader's change is shown before and after, the POKE the Interface 1
// cannot bear is removed with a warning, and "Start with RUN" names the loader run.
TEST(TapeAddModel, converting_shows_the_changes_and_the_warnings)
{
    Fixture f({{"/home/me/game.tap", game_tap()}});
    const std::unique_ptr<TapeAddition> a = f.plan(true);
    ASSERT_FALSE(a->refused) << a->messages;
    EXPECT_TRUE(says(a->messages, "game.tap: program \"game\": line 10\n  before:    10 CLEAR VAL \"24999\": "
                                  "LOAD \"\"SCREEN$ : POKE"))
        << a->messages;
    EXPECT_TRUE(says(a->messages, "\n  after:     10 CLEAR VAL \"24999\": LOAD *\"m\";1;\"picture\"SCREEN$ : LOAD"))
        << a->messages;
    EXPECT_TRUE(says(a->messages, "game.tap: warning: program \"game\": line 10: POKE 23739")) << a->messages;
    EXPECT_FALSE(says(a->messages, LOADERS_AS_THEY_ARE_TEXT));
    ASSERT_EQ(a->rows.size(), 3u);
    EXPECT_EQ(a->rows[0].name, "game      ");
    EXPECT_NE(std::stoi(a->rows[0].size), game_loader_size()) << "the rewritten loader's size";
    EXPECT_EQ(a->entries[0].payload_count, std::stoi(a->rows[0].size));

    const std::unique_ptr<TapeAddition> boot = f.plan(true, true);
    EXPECT_EQ(boot->rows[0].name, "run       ");
    EXPECT_EQ(f.plan(false, true)->rows[0].name, "game      ") << "RUN counts only with the conversion";
}

// A block no header describes: as it stands it has no name; converted, the loader
// cannot be pointed at the cartridge. Either way nothing can be added.
TEST(TapeAddModel, a_custom_loader_is_refused_with_the_reason)
{
    Fixture f({{"D:\\fast.tap", custom_loader_tap()}});
    const std::unique_ptr<TapeAddition> as_it_stands = f.plan(false);
    EXPECT_TRUE(as_it_stands->refused);
    EXPECT_EQ(lines_of(as_it_stands->messages),
              (std::vector<std::string>{NOTHING_ADDED_TEXT,
                                        "fast.tap: block 5 is a data block without a header, so it has no name."}));
    EXPECT_TRUE(as_it_stands->rows.empty());

    const std::unique_ptr<TapeAddition> converted = f.plan(true);
    EXPECT_TRUE(converted->refused);
    EXPECT_EQ(lines_of(converted->messages),
              (std::vector<std::string>{NOTHING_ADDED_TEXT,
                                        "fast.tap: this tape loads block 5 with its own machine code; a BASIC loader "
                                        "cannot be pointed at the cartridge"}));
    EXPECT_EQ(converted->rows.size(), 2u) << "the files before the loose block are listed";
}

// The cartridge's own refusals: a name it has (which the conversion makes unique
// instead), a write protection, and too little room.
TEST(TapeAddModel, the_cartridge_refusals_show_before_ok)
{
    Fixture taken({{"game.tap", game_tap()}});
    write_record(*taken.image, 3, "main", 0x06, 0, 20);
    const std::unique_ptr<TapeAddition> plain = taken.plan(false);
    EXPECT_TRUE(plain->refused);
    EXPECT_EQ(lines_of(plain->messages),
              (std::vector<std::string>{NOTHING_ADDED_TEXT, "\"main\" is already on the cartridge."}));
    const std::unique_ptr<TapeAddition> converted = taken.plan(true);
    EXPECT_FALSE(converted->refused) << converted->messages;
    EXPECT_EQ(converted->rows[2].name, "main1     ");

    Fixture small({{"game.tap", game_tap()}});
    format_cartridge(*small.image, 15, "SMALL");
    EXPECT_TRUE(says(small.plan(false)->messages, "The files need 16 free sectors; 15 are free."))
        << small.plan(false)->messages;

    Fixture locked({{"game.tap", game_tap()}});
    set_write_protect(*locked.image, true);
    EXPECT_TRUE(locked.plan(true)->refused);
}

// Several tapes: each line headed by its tape, one refused tape refuses all.
TEST(TapeAddModel, several_tapes_are_added_together)
{
    Fixture f({{"game.tap", game_tap()},
               {"code.tap", tap_standard_file(3, "extra", 30000, 32768, pattern_bytes(300, 2))}});
    const std::unique_ptr<TapeAddition> a = f.plan(false);
    EXPECT_FALSE(a->refused);
    EXPECT_EQ(a->rows.size(), 4u);
    f.tapes.push_back({"fast.tap", custom_loader_tap()});
    const std::unique_ptr<TapeAddition> b = f.plan(true);
    EXPECT_TRUE(b->refused);
    EXPECT_TRUE(says(b->messages, "\nfast.tap: this tape loads block 5")) << b->messages;
    EXPECT_FALSE(says(b->messages, "game.tap: warning")) << "a refusal shows alone, as on the command line";
}

TEST(TapeAddModel, a_tzx_that_cannot_be_read_is_refused_before_the_dialog)
{
    EXPECT_EQ(tape_unreadable_text({"C:\\sound.tzx", tzx_file({tzx_direct_recording(100)})}),
              "C:\\sound.tzx holds no blocks of bytes, nothing a cartridge can take.");
    Bytes cut = tzx_from_tap(game_tap());
    cut.resize(cut.size() - 10);
    EXPECT_TRUE(says(tape_unreadable_text({"cut.tzx", cut}), "cut.tzx: block 6 at offset")) << "the last block";
    EXPECT_EQ(tape_unreadable_text({"C:\\empty.tap", {}}), "C:\\empty.tap holds no tape blocks.");
    Bytes cut_tap = game_tap();
    cut_tap.pop_back();
    EXPECT_TRUE(says(tape_unreadable_text({"cut.tap", cut_tap}), "cut.tap: block 6 runs past the end"));
    // A refusal of the files, not of the tape, is the dialog's to show.
    EXPECT_EQ(tape_unreadable_text({"fast.tap", custom_loader_tap()}), "");
    EXPECT_EQ(tape_unreadable_text({"game.tap", game_tap()}), "");
    EXPECT_EQ(tape_unreadable_text({"game.tzx", tzx_from_tap(game_tap())}), "");
}

// A new cartridge is named after the first program of the tapes, as the tape names
// it; without one after the first file with a name.
TEST(TapeAddModel, an_untitled_cartridge_is_labelled_after_the_first_program)
{
    struct Case {
        const char* what;
        std::vector<Bytes> tapes;
        const char* label;
    } cases[] = {
        {"a program after a screen", {joined({tap_standard_file(3, "picture", 16384, 32768, SCREEN), game_tap()})},
         "game      "},
        {"the program of the second tape", {tap_standard_file(3, "picture", 16384, 32768, SCREEN), game_tap()},
         "game      "},
        {"no program", {tap_standard_file(3, "picture", 16384, 32768, SCREEN)}, "picture   "},
        {"a program with a blank name", {loader_file("", "[PRINT]<1>")}, "Untitled  "},
        {"a custom loader's program", {custom_loader_tap()}, "fast      "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TapeSource> tapes;
        for (const Bytes& t : c.tapes)
            tapes.push_back({"t.tap", t});
        uint8_t label[SPECTRUM_NAME_LENGTH];
        untitled_cartridge_label(tapes, label);
        EXPECT_EQ(std::string(label, label + SPECTRUM_NAME_LENGTH), c.label);
    }
    std::vector<TapeSource> tapes = {{"game.tap", game_tap()}};
    auto image = std::make_unique<CartridgeImage>();
    make_untitled_cartridge(tapes, *image);
    auto catalogue = std::make_unique<Catalogue>();
    ASSERT_TRUE(build_catalogue_tables(*image, *catalogue));
    EXPECT_EQ(image->sector_count, 254);
    EXPECT_EQ(catalogue->file_count, 0);
    EXPECT_EQ(std::string(cartridge_name(sector_at(*image, 0)), cartridge_name(sector_at(*image, 0)) + 10),
              "game      ");
    // The tape's files then fit it whole, converted or not.
    EXPECT_FALSE(plan_tape_addition(tapes, *image, *catalogue, {true, true})->refused);
}

// Every tape of the shared folder, on a cartridge made for it: as it stands and
// converted, the dialog either refuses with its reasons or has a row for each entry.
TEST(TapeAddModel, every_shared_tape_is_shown_or_refused_with_reasons)
{
    SKIP_WITHOUT_SHARED(SHARED_TAPES);
    const std::vector<SharedTape> shared = shared_tapes();
    ASSERT_FALSE(shared.empty());
    for (const SharedTape& t : shared) {
        SCOPED_TRACE(t.file);
        const std::vector<TapeSource> tapes = {{t.path, read_whole_file(t.path)}};
        ASSERT_FALSE(tapes[0].bytes.empty());
        if (!tape_unreadable_text(tapes[0]).empty())
            continue;
        auto image = std::make_unique<CartridgeImage>();
        auto catalogue = std::make_unique<Catalogue>();
        make_untitled_cartridge(tapes, *image);
        ASSERT_TRUE(build_catalogue_tables(*image, *catalogue));
        for (const TapeAddChoice choice : {TapeAddChoice{false, false}, TapeAddChoice{true, false},
                                           TapeAddChoice{true, true}}) {
            const std::unique_ptr<TapeAddition> a = plan_tape_addition(tapes, *image, *catalogue, choice);
            if (a->refused) {
                EXPECT_EQ(lines_of(a->messages)[0], NOTHING_ADDED_TEXT);
                EXPECT_GE(lines_of(a->messages).size(), 2u);
            } else {
                EXPECT_FALSE(a->rows.empty());
            }
            EXPECT_EQ(a->rows.size(), a->entries.size());
        }
    }
}
