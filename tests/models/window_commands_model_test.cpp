// The command table's rules: which commands the main window offers in which state, and
// which of them a control or a key runs.
#include <gtest/gtest.h>
#include <set>
#include <string>
#include "resources/resource_ids.h"
#include "tests/support/cartridge_builder.h"
#include "ui/main/window_commands_model.h"

namespace {

CartridgeImage image;
Catalogue catalogue;

// Two entries: the program "demo" (0, from sector 2) and the stream "log" (1, from sector 5).
void two_entries(bool protect)
{
    format_cartridge(image, 20, "WORDS");
    write_record(image, 2, "demo", RECORD_FLAG_FILE | RECORD_FLAG_EOF, 0, 100);
    write_record(image, 5, "log", RECORD_FLAG_EOF, 0, 10);
    set_write_protect(image, protect);
    ASSERT_TRUE(build_catalogue_tables(image, catalogue));
    ASSERT_EQ(catalogue.file_count, 2);
}

// The columns of a state's row, in this order.
constexpr int COMMAND_IDS[] = {IDC_OPEN,      IDC_SAVE,         IDM_SAVE_IN_PLACE, IDC_WRITE_PROTECTED,
                               IDC_SAVE_FILE, IDC_SAVE_PAYLOAD, IDC_SAVE_TAP,      IDC_VIEW_SECTOR,
                               IDM_VIEW_FILE, IDM_RENAME,       IDM_DELETE,        IDM_UNDO,
                               IDM_REDO};

char use_mark(CommandUse use)
{
    return use == COMMAND_ALLOWED ? 'A' : use == COMMAND_REFUSED ? 'R' : '-';
}

}  // namespace

TEST(WindowCommands, each_state_offers_its_commands)
{
    struct Case {
        const char* what;
        bool protect;
        int file;
        int sector;
        bool has_file;
        bool modified;
        // Open, Save, Save in place, Write protected, Save file, payload, TAP, View sector,
        // View file, Rename, Delete, Undo, Redo: A allowed, R refused, - unavailable.
        const char* uses;
        bool can_undo;
        bool can_redo;
    };
    const Case cases[] = {
        {"nothing loaded", false, -1, -1, false, false, "A--A---------", false, false},
        {"a file loaded, nothing selected", false, -1, -1, true, false, "AAAA---------", false, false},
        {"changes not yet saved to any file", false, -1, -1, false, true, "AAAA---------", false, false},
        {"a free sector selected", false, -1, 12, false, false, "A--A---A-----", false, false},
        {"the program selected", false, 0, 2, true, false, "AAAAAAAAAAA--", false, false},
        {"the stream selected: raw only", false, 1, 5, true, true, "AAAAA--AAAA--", false, false},
        {"the program on a write-protected cartridge", true, 0, 2, true, false, "AAAAAAAAARR--", false, false},
        {"the stream on a write-protected cartridge", true, 1, 5, false, true, "AAAAA--AARR--", false, false},
        {"nothing selected on a write-protected cartridge", true, -1, -1, true, false, "AAAA---------", false, false},
        {"a change to undo", false, -1, -1, true, true, "AAAA-------A-", true, false},
        {"a change undone on a protected cartridge", true, 0, 2, true, false, "AAAAAAAAARRAA", true, true},
        {"everything undone", false, -1, -1, true, false, "AAAA--------A", false, true},
    };
    for (const Case& c : cases) {
        two_entries(c.protect);
        const CommandContext context = {image,      catalogue, c.file,     c.sector,
                                       c.has_file, c.modified, c.can_undo, c.can_redo};
        std::string uses;
        for (int id : COMMAND_IDS)
            uses += use_mark(command_use(id, context));
        EXPECT_EQ(uses, c.uses) << c.what;
    }
}

TEST(WindowCommands, every_command_of_the_table_is_in_the_rows_above_once)
{
    std::set<int> ids;
    for (int i = 0; i < WINDOW_COMMAND_COUNT; ++i)
        EXPECT_TRUE(ids.insert(WINDOW_COMMANDS[i].id).second) << "twice: " << WINDOW_COMMANDS[i].id;
    EXPECT_EQ(ids, std::set<int>(std::begin(COMMAND_IDS), std::end(COMMAND_IDS)));
    two_entries(false);
    const CommandContext context = {image, catalogue, 0, 2, true, true, false, false};
    EXPECT_EQ(command_use(IDC_SAVE_DATA, context), COMMAND_UNAVAILABLE) << "the Data window's own command";
}

TEST(WindowCommands, a_key_runs_a_refused_command_so_that_it_says_why)
{
    struct Case {
        CommandUse use;
        bool from_control;
        bool from_key;
    };
    const Case cases[] = {
        {COMMAND_ALLOWED, true, true},
        {COMMAND_REFUSED, false, true},
        {COMMAND_UNAVAILABLE, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(command_runs(c.use, FROM_CONTROL), c.from_control) << use_mark(c.use);
        EXPECT_EQ(command_runs(c.use, FROM_KEY), c.from_key) << use_mark(c.use);
    }
}
