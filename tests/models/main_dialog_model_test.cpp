// Which colours each label of the main dialog is drawn in.
#include <gtest/gtest.h>
#include "resources/resource_ids.h"
#include "ui/main/main_dialog_model.h"

namespace {

// Checks the decisions behind the main dialog without opening a window: label colours, the title
// text, which file names are tapes, and who gets a key press. Each test walks a table of inputs
// with their expected results and feeds every row to one model function, so a new case is normally
// one more row. The checks are EXPECT, not ASSERT, so a failing row is reported and the rows after
// it still run. The tests share no changing state and can run in any order.
struct Inputs {
    PanelFlags flags;
    bool image_modified;
    uint8_t write_protect;
};

constexpr PanelFlags ALL_GOOD = {false, false, false, false};
constexpr PanelFlags ALL_BAD = {true, true, true, true};
// Each of these four sets a single flag, so a red label can be traced to the flag behind it. By
// the rows that use them, the positions are header checksum, record checksum, data checksum and
// data length. The initialisers are positional, so reordering the fields of PanelFlags would
// change their meaning without a compile error.
constexpr PanelFlags HEADER_BAD = {true, false, false, false};
constexpr PanelFlags RECORD_BAD = {false, true, false, false};
constexpr PanelFlags DATA_BAD = {false, false, true, false};
constexpr PanelFlags LENGTH_BAD = {false, false, false, true};

struct ColourCase {
    const char* name;
    // A resource id, or -1 for a control that has none.
    int control;
    Inputs inputs;
    LabelColour expected;
};

// The "default when good" rows for the checksums and the length set another label's flag instead
// of using ALL_GOOD, which catches a label that reads the wrong flag: header is paired with
// length, record with data.
const ColourCase COLOUR_CASES[] = {
    {"wrong header flag is always red", IDC_WRONG_HEADER_FLAG, {ALL_GOOD, false, 1}, LABEL_COLOUR_RED},
    {"wrong record flag is always red", IDC_WRONG_RECORD_FLAG, {ALL_GOOD, false, 1}, LABEL_COLOUR_RED},
    {"sector number repeated is always red", IDC_NUMBER_REPEATED, {ALL_GOOD, false, 0}, LABEL_COLOUR_RED},
    {"header checksum red when bad", IDC_HEADER_CHECKSUM, {HEADER_BAD, false, 0}, LABEL_COLOUR_RED},
    {"header checksum default when good", IDC_HEADER_CHECKSUM, {LENGTH_BAD, false, 0}, LABEL_COLOUR_DEFAULT},
    {"data length red when bad", IDC_DATA_LENGTH, {LENGTH_BAD, false, 0}, LABEL_COLOUR_RED},
    {"data length default when good", IDC_DATA_LENGTH, {HEADER_BAD, false, 0}, LABEL_COLOUR_DEFAULT},
    {"record checksum red when bad", IDC_RECORD_CHECKSUM, {RECORD_BAD, false, 0}, LABEL_COLOUR_RED},
    {"record checksum default when good", IDC_RECORD_CHECKSUM, {DATA_BAD, false, 0}, LABEL_COLOUR_DEFAULT},
    {"data checksum red when bad", IDC_DATA_CHECKSUM, {DATA_BAD, false, 0}, LABEL_COLOUR_RED},
    {"data checksum default when good", IDC_DATA_CHECKSUM, {RECORD_BAD, false, 0}, LABEL_COLOUR_DEFAULT},
    {"path red when modified", IDC_PATH_LABEL, {ALL_GOOD, true, 0}, LABEL_COLOUR_RED},
    {"path default when not modified", IDC_PATH_LABEL, {ALL_BAD, false, 0}, LABEL_COLOUR_DEFAULT},
    {"write protected normal at 0: its box says it is off", IDC_WRITE_PROTECTED, {ALL_GOOD, false, 0},
     LABEL_COLOUR_DEFAULT},
    {"write protected normal at 1", IDC_WRITE_PROTECTED, {ALL_GOOD, false, 1}, LABEL_COLOUR_DEFAULT},
    {"write protected normal at 255", IDC_WRITE_PROTECTED, {ALL_GOOD, true, 255}, LABEL_COLOUR_DEFAULT},
    {"sector number line never red", IDC_SECTOR_NUMBER, {ALL_BAD, true, 0}, LABEL_COLOUR_DEFAULT},
    {"cartridge name label never red", IDC_CARTRIDGE_LABEL, {ALL_BAD, true, 0}, LABEL_COLOUR_DEFAULT},
    {"read-only name edit never red", IDC_PANEL_CARTRIDGE_NAME, {ALL_BAD, true, 0}, LABEL_COLOUR_DEFAULT},
    {"end of file never red", IDC_END_OF_FILE, {ALL_BAD, true, 0}, LABEL_COLOUR_DEFAULT},
    {"a separator (no id) keeps the default", -1, {ALL_BAD, true, 0}, LABEL_COLOUR_DEFAULT},
};

}  // namespace

TEST(LabelColour, red_faint_or_default_by_control_and_state)
{
    for (const ColourCase& c : COLOUR_CASES) {
        const Inputs& in = c.inputs;
        EXPECT_EQ(label_colour(c.control, in.flags, in.image_modified), c.expected) << c.name;
    }
}

// The name is what follows the last slash of either kind. With an empty path the cartridge flag
// decides: "Untitled" when there is one, the bare program name when there is none, and then a
// modified state adds no star.
TEST(WindowTitle, names_the_file_and_marks_unsaved_changes)
{
    struct TitleCase {
        const char* path;
        bool cartridge;  // a cartridge is in the window
        bool modified;
        const char* title;
    };
    const TitleCase cases[] = {
        {"C:\\carts\\games.mdr", true, false, "games.mdr - Loopcart"},
        {"C:\\carts\\games.mdr", true, true, "*games.mdr - Loopcart"},
        {"Z:/tmp/ux/my cart.mdr", true, false, "my cart.mdr - Loopcart"},
        {"bare.mdr", true, true, "*bare.mdr - Loopcart"},
        {"", false, false, "Loopcart"},
        {"", false, true, "Loopcart"},
        // A cartridge made from a tape has no file until it is saved.
        {"", true, false, "Untitled - Loopcart"},
        {"", true, true, "*Untitled - Loopcart"},
    };
    for (const TitleCase& c : cases) {
        char text[TITLE_BUFFER];
        EXPECT_STREQ(window_title_text(c.path, c.cartridge, c.modified, text), c.title)
            << c.path << " " << c.cartridge << " " << c.modified;
    }
}

// Just the last extension counts, and it needs its dot: "game.tzx.mdr" is no tape, nor is "tzx"
// alone or a folder of that name.
TEST(TapeFileName, tap_and_tzx_in_any_case_are_tapes_and_the_rest_opens)
{
    const struct {
        const char* path;
        bool tape;
    } cases[] = {
        {"C:\\tapes\\game.tap", true}, {"game.TZX", true},   {"Z:/x/Game.Tzx", true},
        {"game.mdr", false},             {"game.tzx.mdr", false}, {"tzx", false},
        {"C:\\tzx\\game", false},      {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_tape_file_name(c.path), c.tape) << c.path;
}

// Keys an edit control or the default button has a use for are left to them; the letters
// with Ctrl (0x4F 'O', 0x53 'S') go to the table wherever the focus is.
TEST(AcceleratorsTakeKey, leave_enter_off_the_list_and_delete_and_f2_in_an_edit)
{
    // The three bools are the expected answers by focus: true when the accelerator table gets the
    // key, false when the focused control keeps it.
    struct KeyCase {
        int key;
        bool list;
        bool edit;
        bool other;
    };
    const KeyCase cases[] = {
        {SHARED_KEY_RETURN, true, false, false},
        {SHARED_KEY_DELETE, true, false, true},
        {SHARED_KEY_F2, true, false, true},
        {0x4F, true, true, true},
        {0x53, true, true, true},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(accelerators_take_key(c.key, KEY_FOCUS_LIST), c.list) << c.key;
        EXPECT_EQ(accelerators_take_key(c.key, KEY_FOCUS_EDIT), c.edit) << c.key;
        EXPECT_EQ(accelerators_take_key(c.key, KEY_FOCUS_OTHER), c.other) << c.key;
    }
}
