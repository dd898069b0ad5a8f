// Changing what the cartridge holds from the window: the catalogue list's right-click
// menu (its items enabled as the selected file allows), renaming and deleting through it,
// and tapes (TAP and TZX images) dropped on the window, each with its refusals, through
// real messages.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include "resources/resource_ids.h"
#include "tests/support/cartridge_builder.h"
#include "tests/support/export_streams.h"
#include "tests/support/tzx_builder.h"
#include "tests/ui/modal_steps.h"
#include "tests/ui/ui_test_support.h"
#include "ui/main/catalogue_menu.h"
#include "ui/main/entry_commands.h"
#include "ui/main/image_file.h"
#include "ui/main/program_state.h"

namespace {

void load(const std::string& path)
{
    open_image_path(path.c_str());
    paint_now(main_window.main_dialog);
}

std::vector<std::string> names_listed()
{
    std::vector<std::string> names;
    for (const std::vector<std::string>& row : list_rows(main_window.catalogue_list))
        names.push_back(row[2]);
    return names;
}

int row_named(const std::string& name)
{
    std::vector<std::string> names = names_listed();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return int(i);
    return -1;
}

std::string padded(const char* name)
{
    std::string text(name);
    text.resize(10, ' ');
    return text;
}

RECT row_rect(int row)
{
    RECT r = {};
    r.left = LVIR_BOUNDS;
    SendMessageA(main_window.catalogue_list, LVM_GETITEMRECT, WPARAM(row), LPARAM(&r));
    return r;
}

HWND visible_menu()
{
    HWND menu = FindWindowA("#32768", nullptr);
    return menu && IsWindowVisible(menu) ? menu : nullptr;
}

// Once the menu is up, its item is chosen by its underlined letter, as with the keyboard.
void choose_from_menu(char letter)
{
    then([letter] {
        if (!visible_menu())
            return false;
        PostMessageA(main_window.main_dialog, WM_CHAR, WPARAM(letter), 1);
        return true;
    });
}

// A left click selects the row alone.
void select_row(int row)
{
    RECT r = row_rect(row);
    click(main_window.catalogue_list, r.left + 40, (r.top + r.bottom) / 2);
    paint_now(main_window.main_dialog);
}

// A right click on the row, as the mouse makes it: the list selects the row, follows the
// mouse until the button is up again (here queued already, as a quick click leaves it),
// then asks its parent for the menu, whose modal loop runs until a planned action ends it.
void right_click_row(int row)
{
    if (steps_pending() == 0)
        ADD_FAILURE() << "a right click with nothing planned for its menu";
    RECT r = row_rect(row);
    LPARAM at = MAKELPARAM(r.left + 40, (r.top + r.bottom) / 2);
    PostMessageA(main_window.catalogue_list, WM_RBUTTONUP, 0, at);
    SendMessageA(main_window.catalogue_list, WM_RBUTTONDOWN, MK_RBUTTON, at);
    pump_messages();
    paint_now(main_window.main_dialog);
}

// Bytes of the image outside the given sectors.
std::vector<uint8_t> bytes_outside(const std::vector<int>& sectors)
{
    std::vector<uint8_t> bytes = image_bytes();
    for (int s : sectors)
        std::fill(bytes.begin() + SECTOR_SIZE * s, bytes.begin() + SECTOR_SIZE * (s + 1), 0xEE);
    return bytes;
}

std::vector<int> chain_of(int file)
{
    std::vector<int> sectors;
    for (int k = 0; k < chain_length(catalogue, file); ++k)
        sectors.push_back(chain_sector(catalogue, file, k));
    return sectors;
}

class EntryCommandsTest : public MainDialogTest {
protected:
    void TearDown() override
    {
        EXPECT_EQ(steps_pending(), 0u) << "planned action(s) never happened";
        forget_steps();
        MainDialogTest::TearDown();
    }
};

}  // namespace

TEST_F(EntryCommandsTest, the_menu_offers_what_the_selected_file_allows)
{
    load(sample_path("healthy.mdr"));
    struct { const char* row; bool payload; } cases[] = {
        {nullptr, false},  // nothing selected: every item disabled
        {"screen", true},
        {"log", false},    // a stream: raw only
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.row ? c.row : "none");
        if (c.row)
            select_row(row_named(padded(c.row)));
        HMENU menu = load_catalogue_menu();
        HMENU items = GetSubMenu(menu, 0);
        auto enabled = [&](int id) { return (GetMenuState(items, UINT(id), MF_BYCOMMAND) & MF_GRAYED) == 0; };
        bool any = c.row != nullptr;
        EXPECT_EQ(enabled(IDC_SAVE_FILE), any);
        EXPECT_EQ(enabled(IDC_SAVE_PAYLOAD), c.payload);
        EXPECT_EQ(enabled(IDC_SAVE_TAP), c.payload);
        EXPECT_EQ(enabled(IDM_RENAME), any);
        EXPECT_EQ(enabled(IDM_DELETE), any);
        // Each item that has a key shows it, as a Windows menu does.
        for (auto item : {std::make_pair(IDM_VIEW_FILE, "&View file...\tEnter"),
                          std::make_pair(IDM_RENAME, "&Rename...\tF2"), std::make_pair(IDM_DELETE, "&Delete\tDel")}) {
            char text[64] = {};
            GetMenuStringA(items, UINT(item.first), text, sizeof text, MF_BYCOMMAND);
            EXPECT_STREQ(text, item.second);
        }
        DestroyMenu(menu);
    }
}

// A right click on the list's empty space deselects, and no menu of greyed items follows.
TEST_F(EntryCommandsTest, a_right_click_below_the_rows_shows_no_menu)
{
    load(sample_path("healthy.mdr"));
    select_row(row_named(padded("demo")));
    RECT last = row_rect(int(list_rows(main_window.catalogue_list).size()) - 1);
    const LPARAM below = MAKELPARAM(last.left + 40, last.bottom + 20);
    bool menu_seen = false;
    then([&] {
        if (visible_menu()) {
            menu_seen = true;
            EndMenu();
        }
        return true;
    });
    PostMessageA(main_window.catalogue_list, WM_RBUTTONUP, 0, below);
    SendMessageA(main_window.catalogue_list, WM_RBUTTONDOWN, MK_RBUTTON, below);
    pump_messages();
    EXPECT_EQ(selection.selected_file, -1);
    EXPECT_FALSE(menu_seen);
    forget_steps();
}

// The menu's export is the button's: the same save dialog and the same bytes.
TEST_F(EntryCommandsTest, save_file_to_tap_from_the_menu_writes_what_the_button_writes)
{
    load(sample_path("healthy.mdr"));
    int row = row_named(padded("demo"));
    std::string path = test_folder() + "\\demo.tap";
    choose_from_menu('t');
    answer_file_dialog(path);
    right_click_row(row);
    EXPECT_EQ(read_file_bytes(path), tap_stream(cartridge_image, catalogue, int(list_item_param(main_window.catalogue_list, row))));
}

TEST_F(EntryCommandsTest, rename_gives_every_sector_of_the_file_its_new_name_and_nothing_else)
{
    load(sample_path("healthy.mdr"));
    int file = int(list_item_param(main_window.catalogue_list, row_named(padded("screen"))));
    std::vector<int> chain = chain_of(file);
    const std::vector<uint8_t> others_before = bytes_outside(chain);
    std::string shown;
    choose_from_menu('r');
    answer_rename("picture", IDOK, &shown);
    right_click_row(row_named(padded("screen")));
    EXPECT_EQ(shown, "screen") << "the dialog starts from the name as listed";
    EXPECT_EQ(row_named(padded("screen")), -1);
    int renamed = row_named(padded("picture"));
    ASSERT_GE(renamed, 0);
    EXPECT_EQ(selected_list_row(main_window.catalogue_list), renamed) << "the renamed file stays selected";
    EXPECT_EQ(list_rows(main_window.catalogue_list)[size_t(renamed)][0], " ") << "and undamaged";
    EXPECT_TRUE(image_modified);
    EXPECT_TRUE(IsWindowEnabled(main_window.save_button));
    EXPECT_EQ(bytes_outside(chain), others_before);
    for (int s : chain)
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(file_name(sector_at(cartridge_image, s))), 10),
                  padded("picture"));
}

TEST_F(EntryCommandsTest, rename_refusals_keep_the_image_as_it_was)
{
    load(sample_path("healthy.mdr"));
    const std::vector<uint8_t> before = image_bytes();

    // A name the Spectrum cannot store: the box belongs to the dialog, which stays open.
    std::string box_owner;
    on_dialog_seen([&](const SeenDialog& d) { box_owner = window_text(d.owner); });
    choose_from_menu('r');
    answer_rename("caf\xE9");
    answer_message_box();
    answer_rename("anything", IDCANCEL);
    right_click_row(row_named(padded("scores")));
    ASSERT_EQ(seen_dialogs().size(), 1u);
    EXPECT_EQ(seen_dialogs()[0].text, "Character 4 cannot be stored in a Spectrum name: a name holds letters, "
                                      "digits, the printable signs, \xA3 and \xA9.");
    EXPECT_EQ(box_owner, "Rename");

    // The name of another entry: the dialog stays too, the typed name kept for correction.
    // The keyboard's menu key asks for the same menu, below the selected row.
    start_dialog_script();
    box_owner.clear();
    on_dialog_seen([&](const SeenDialog& d) { box_owner = window_text(d.owner); });
    std::string kept;
    choose_from_menu('r');
    answer_rename("demo");
    answer_message_box();
    answer_rename("anything", IDCANCEL, &kept);
    SendMessageA(main_window.catalogue_list, WM_CONTEXTMENU, WPARAM(main_window.catalogue_list), -1);
    pump_messages();
    ASSERT_EQ(seen_dialogs().size(), 1u);
    EXPECT_EQ(seen_dialogs()[0].text, "\"demo\" is already the name of another entry.");
    EXPECT_EQ(box_owner, "Rename");
    EXPECT_EQ(kept, "demo");

    EXPECT_EQ(image_bytes(), before);
    EXPECT_FALSE(image_modified);
}

TEST_F(EntryCommandsTest, delete_asks_first_and_then_frees_every_sector_of_the_file)
{
    load(sample_path("healthy.mdr"));
    const std::vector<uint8_t> before = image_bytes();
    int file = int(list_item_param(main_window.catalogue_list, row_named(padded("names"))));
    std::vector<int> chain = chain_of(file);

    // No: nothing changes.
    choose_from_menu('d');
    answer_message_box(IDNO);
    right_click_row(row_named(padded("names")));
    ASSERT_EQ(seen_dialogs().size(), 1u);
    EXPECT_EQ(seen_dialogs()[0].text, "Delete \"names\" from the cartridge?");
    EXPECT_EQ(seen_dialogs()[0].buttons, (std::vector<int>{IDYES, IDNO}));
    EXPECT_EQ(image_bytes(), before);
    expect_script_done();

    // Yes: the file is gone and its sectors are free, nothing else touched.
    start_dialog_script();
    const std::vector<uint8_t> others_before = bytes_outside(chain);
    choose_from_menu('d');
    answer_message_box(IDYES);
    right_click_row(row_named(padded("names")));
    EXPECT_EQ(row_named(padded("names")), -1);
    EXPECT_EQ(names_listed().size(), 5u);
    for (int s : chain)
        EXPECT_EQ(catalogue.sector_status[s], SECTOR_FREE | SECTOR_TAKEN) << "sector " << s;
    EXPECT_EQ(bytes_outside(chain), others_before);
    EXPECT_TRUE(image_modified);
}

// A write-protected cartridge greys Rename and Delete and says why beside them; the
// commands themselves still refuse before anything is asked.
TEST_F(EntryCommandsTest, a_write_protected_cartridge_refuses_rename_and_delete)
{
    load(sample_path("protected.mdr"));
    const std::vector<uint8_t> before = image_bytes();
    select_row(0);
    HMENU menu = load_catalogue_menu();
    HMENU items = GetSubMenu(menu, 0);
    for (int id : {IDM_RENAME, IDM_DELETE}) {
        char text[64] = {};
        GetMenuStringA(items, UINT(id), text, sizeof text, MF_BYCOMMAND);
        EXPECT_NE(GetMenuState(items, UINT(id), MF_BYCOMMAND) & MF_GRAYED, 0u) << id;
        EXPECT_NE(std::string(text).find("\tWrite protected"), std::string::npos) << text;
        EXPECT_EQ(std::string(text).find('\t'), std::string(text).rfind('\t')) << "in place of the key: " << text;
    }
    EXPECT_EQ(GetMenuState(items, UINT(IDC_SAVE_FILE), MF_BYCOMMAND) & MF_GRAYED, 0u) << "exports change nothing";
    DestroyMenu(menu);
    for (void (*command)() : {rename_selected_entry, delete_selected_entry}) {
        start_dialog_script();
        answer_message_box();
        command();
        ASSERT_EQ(seen_dialogs().size(), 1u);
        EXPECT_EQ(seen_dialogs()[0].text,
                  "The cartridge is write-protected. Click \"Write protected\" to allow changes.");
        expect_script_done();
    }
    EXPECT_EQ(image_bytes(), before);
    EXPECT_FALSE(image_modified);
}

// ---------------------------------------------------------------------------
// TAP images dropped on the window

namespace {

// The TAP the window's own export writes for each named file of a sample.
std::vector<uint8_t> tap_of(const char* sample_name, const std::vector<const char*>& names)
{
    load(sample_path(sample_name));
    std::vector<uint8_t> tap;
    for (const char* name : names) {
        int file = int(list_item_param(main_window.catalogue_list, row_named(padded(name))));
        std::vector<uint8_t> one = tap_stream(cartridge_image, catalogue, file);
        tap.insert(tap.end(), one.begin(), one.end());
    }
    return tap;
}

void drop(const std::vector<std::string>& paths)
{
    SendMessageA(main_window.main_dialog, WM_DROPFILES, WPARAM(make_drop(paths)), 0);
    pump_messages();
    paint_now(main_window.main_dialog);
}

}  // namespace

TEST_F(EntryCommandsTest, dropped_taps_add_their_files_to_the_open_cartridge)
{
    std::string folder = test_folder();
    std::string first = folder + "\\bars and scores.TAP";  // the extension in any case
    std::string second = folder + "\\demo.tap";
    ASSERT_TRUE(write_file_bytes(first, tap_of("healthy.mdr", {"screen", "names"})));
    ASSERT_TRUE(write_file_bytes(second, tap_of("healthy.mdr", {"demo"})));

    load(sample_path("protected.mdr"));
    click(main_window.write_protected_label, 3, 3);  // unprotected: a change of its own, unsaved
    ASSERT_EQ(write_protect(cartridge_image), 0);
    const std::vector<uint8_t> tap_first = read_file_bytes(first);
    answer_add_from_tape(IDOK);
    drop({first, second});
    EXPECT_EQ(steps_pending(), 0u) << "the \"Add from tape\" dialog came first";
    EXPECT_TRUE(seen_dialogs().empty()) << "adding throws nothing away: nothing is asked";
    // In catalogue order, which follows the sectors: the new records went on the free
    // sectors from position 0, ahead of the cartridge's own files.
    std::vector<std::string> listed = names_listed();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{padded("bars"), padded("demo"), padded("names"), padded("scores"),
                                                 padded("screen")}));
    for (const std::vector<std::string>& row : list_rows(main_window.catalogue_list))
        EXPECT_EQ(row[0], " ") << row[2] << " is damaged";
    EXPECT_TRUE(image_modified);
    EXPECT_EQ(window_text(main_window.path_label), sample_path("protected.mdr"));
    // Exported again, the files give back the TAP they came from.
    std::vector<uint8_t> again;
    for (const char* name : {"screen", "names"}) {
        std::vector<uint8_t> one = tap_stream(cartridge_image, catalogue,
                                              int(list_item_param(main_window.catalogue_list, row_named(padded(name)))));
        again.insert(again.end(), one.begin(), one.end());
    }
    EXPECT_EQ(again, tap_first);
}

// A dropped TAP that cannot be read whole stops the drop before anything is added,
// with the window's words for a file it cannot open and for one far too large.
TEST_F(EntryCommandsTest, a_dropped_tap_that_cannot_be_read_changes_nothing)
{
    std::string folder = test_folder();
    std::string demo = folder + "\\demo.tap";
    ASSERT_TRUE(write_file_bytes(demo, tap_of("healthy.mdr", {"demo"})));
    std::string missing = folder + "\\missing.tap";
    std::string huge = folder + "\\huge.tap";
    ASSERT_TRUE(write_file_bytes(huge, std::vector<uint8_t>(4 * 1024 * 1024 + 1, 0)));
    struct Case {
        const char* what;
        std::string path;
        std::string text;
        std::string caption;
        UINT icon;
    } cases[] = {
        {"no such file", missing, missing, "Warning: cannot open file!", MB_ICONWARNING},
        {"more than 4 MiB", huge, huge + " is far larger than a cartridge can hold.", "Error", MB_ICONERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_dialog_script();
        load(sample_path("protected.mdr"));
        click(main_window.write_protected_label, 3, 3);  // unprotected: demo alone would be added
        const std::vector<uint8_t> before = image_bytes();
        answer_message_box();
        drop({demo, c.path});
        ASSERT_EQ(seen_dialogs().size(), 1u);
        EXPECT_EQ(seen_dialogs()[0].text, c.text);
        EXPECT_EQ(seen_dialogs()[0].caption, c.caption);
        EXPECT_EQ(seen_dialogs()[0].icon, c.icon);
        EXPECT_EQ(seen_dialogs()[0].owner, main_window.main_dialog);
        EXPECT_EQ(image_bytes(), before);
        EXPECT_EQ(row_named(padded("demo")), -1);
        expect_script_done();
    }
}

// A refusal of the files shows in the "Add from tape" dialog, whose OK stays disabled;
// a write-protected cartridge refuses in a box before it.
TEST_F(EntryCommandsTest, a_refused_tap_changes_nothing_and_says_why)
{
    std::string folder = test_folder();
    std::vector<uint8_t> demo = tap_of("healthy.mdr", {"demo"});
    std::vector<uint8_t> broken = demo;
    broken[20] ^= 0x01;  // the header's checksum byte
    struct Case {
        const char* what;
        const char* sample_name;
        std::vector<uint8_t> tap;
        std::string text;  // the dialog's reason after "Nothing can be added:", or the box's text
        bool in_dialog;
    } cases[] = {
        {"a name already there", "healthy.mdr", demo, "\"demo\" is already on the cartridge.", true},
        {"a wrong checksum", "healthy.mdr", broken, "add.tap: block 1 has the checksum %02X where %02X is right.",
         true},
        {"a write-protected cartridge", "protected.mdr", demo,
         "The cartridge is write-protected. Click \"Write protected\" to allow changes.", false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_dialog_script();
        std::string path = folder + "\\add.tap";
        ASSERT_TRUE(write_file_bytes(path, c.tap));
        load(sample_path(c.sample_name));
        const std::vector<uint8_t> before = image_bytes();
        if (c.tap == broken) {
            char text[128];
            std::snprintf(text, sizeof text, c.text.c_str(), broken[20], demo[20]);
            c.text = text;
        }
        std::string messages;
        if (c.in_dialog) {
            answer_add_from_tape(IDOK, nullptr, &messages);  // OK is disabled: nothing happens
            answer_add_from_tape(IDCANCEL);
        } else {
            answer_message_box();
        }
        drop({path});
        EXPECT_EQ(steps_pending(), 0u);
        if (c.in_dialog) {
            EXPECT_TRUE(seen_dialogs().empty());
            EXPECT_EQ(messages, "Nothing can be added:\r\n" + c.text);
        } else {
            ASSERT_EQ(seen_dialogs().size(), 1u);
            EXPECT_EQ(seen_dialogs()[0].text, c.text);
            EXPECT_EQ(seen_dialogs()[0].icon, UINT(MB_ICONERROR));
            EXPECT_EQ(seen_dialogs()[0].owner, main_window.main_dialog);
        }
        EXPECT_EQ(image_bytes(), before);
        EXPECT_FALSE(image_modified);
        expect_script_done();
    }
}

// From a folder named in Greek or Japanese a TAP is read, and a refusal names it as it is spelt.
TEST_F(EntryCommandsTest, dropped_taps_from_a_greek_or_japanese_folder_are_read)
{
    for (const char* name : FOREIGN_FOLDERS) {
        SCOPED_TRACE(name);
        start_dialog_script();
        std::string folder = foreign_folder(name);
        std::string tap = folder + "\\" + name + ".tap";
        ASSERT_TRUE(write_file_bytes(tap, tap_of("healthy.mdr", {"demo"})));
        std::string empty = folder + "\\empty.tap";
        ASSERT_TRUE(write_file_bytes(empty, {}));
        load(sample_path("protected.mdr"));
        click(main_window.write_protected_label, 3, 3);  // unprotected
        answer_message_box();
        drop({empty});
        ASSERT_EQ(seen_dialogs().size(), 1u);
        EXPECT_EQ(seen_dialogs()[0].wide_text, widened(empty) + L" holds no tape blocks.");
        answer_add_from_tape(IDOK);
        drop({tap});
        EXPECT_GE(row_named(padded("demo")), 0);
        expect_script_done();
    }
}

// A dropped TZX adds its files as a TAP of its blocks would; what it passed over is named
// in the "Add from tape" dialog, and one of sound alone is refused in a box.
TEST_F(EntryCommandsTest, a_dropped_tzx_adds_its_files_and_names_what_it_passed_over)
{
    std::string folder = test_folder();
    const std::vector<uint8_t> tap = tap_of("healthy.mdr", {"demo", "screen"});
    const std::string with_sound = folder + "\\demo and screen.TZX";
    ASSERT_TRUE(write_file_bytes(with_sound, tzx_file({tzx_archive_info({{0x00, "Demo tape"}}), tzx_blocks_from_tap(tap),
                                                       tzx_direct_recording(100)})));
    const std::string plain = folder + "\\plain.tzx";
    ASSERT_TRUE(write_file_bytes(plain, tzx_from_tap(tap_of("healthy.mdr", {"names"}))));
    const std::string sound = folder + "\\sound.tzx";
    ASSERT_TRUE(write_file_bytes(sound, tzx_file({tzx_direct_recording(100)})));

    start_dialog_script();
    load(sample_path("protected.mdr"));
    click(main_window.write_protected_label, 3, 3);  // unprotected
    std::string passed_over;
    answer_add_from_tape(IDOK, &passed_over);
    drop({with_sound, plain});
    EXPECT_EQ(passed_over, "demo and screen.TZX: \"Demo tape\"\r\ndemo and screen.TZX: block 6: a direct recording "
                           "(0x15), which holds sound, not bytes");
    EXPECT_TRUE(seen_dialogs().empty()) << "the dialog names them: no box after it";
    expect_script_done();
    EXPECT_TRUE(image_modified);
    std::vector<uint8_t> again;
    for (const char* name : {"demo", "screen"}) {
        ASSERT_GE(row_named(padded(name)), 0) << name;
        std::vector<uint8_t> one = tap_stream(cartridge_image, catalogue,
                                              int(list_item_param(main_window.catalogue_list, row_named(padded(name)))));
        again.insert(again.end(), one.begin(), one.end());
    }
    EXPECT_EQ(again, tap);
    EXPECT_GE(row_named(padded("names")), 0);

    start_dialog_script();
    const std::vector<uint8_t> before = image_bytes();
    answer_message_box();
    drop({sound});
    ASSERT_EQ(seen_dialogs().size(), 1u);
    EXPECT_EQ(seen_dialogs()[0].text, sound + " holds no blocks of bytes, nothing a cartridge can take.");
    EXPECT_EQ(seen_dialogs()[0].icon, UINT(MB_ICONERROR));
    EXPECT_EQ(image_bytes(), before);
    expect_script_done();
}
