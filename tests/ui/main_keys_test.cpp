// The main window's keyboard, sent as the keyboard sends it and taken by the program's own
// message loop: each key of the accelerator table does what its button or menu item does,
// and nothing where it must not; Tab and the mnemonics, "Write protected" among them.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>
#include "resources/resource_ids.h"
#include "tests/ui/data_window_driver.h"
#include "tests/ui/modal_steps.h"
#include "tests/ui/ui_test_support.h"
#include "ui/editor/data_window_model.h"
#include "ui/main/image_file.h"
#include "ui/main/main_dialog_model.h"
#include "ui/main/program_state.h"

namespace {

std::string padded(const char* name)
{
    std::string text(name);
    text.resize(10, ' ');
    return text;
}

int row_named(const char* name)
{
    std::vector<std::vector<std::string>> rows = list_rows(main_window.catalogue_list);
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i][2] == padded(name))
            return int(i);
    return -1;
}

// A click on the row: the list selects it and takes the keyboard.
void select_row(const char* name)
{
    RECT r = {};
    r.left = LVIR_BOUNDS;
    SendMessageA(main_window.catalogue_list, LVM_GETITEMRECT, WPARAM(row_named(name)), LPARAM(&r));
    click(main_window.catalogue_list, r.left + 40, (r.top + r.bottom) / 2);
    paint_now(main_window.main_dialog);
}

void click_sector(int sector)
{
    const MapGeometry& g = sector_map_state.geometry;
    CellOrigin cell = cell_origin(g, sector);
    click(main_window.sector_map, cell.x + g.cell_width / 2, cell.y + g.cell_height / 2);
    paint_now(main_window.main_dialog);
}

// An unsaved change of the cartridge's own, which enables "Save...".
void toggle_write_protect_by_click()
{
    click(main_window.write_protected_label, 3, 3);
    paint_now(main_window.main_dialog);
}

void focus(HWND window)
{
    SendMessageA(main_window.main_dialog, WM_NEXTDLGCTL, WPARAM(window), TRUE);
    ASSERT_EQ(GetFocus(), window);
}

// A Rename dialog that no planned step answers would wait for ever: after a second of
// that it is closed, and the test fails. Not at once: the step that answers it is used
// up a moment before the dialog goes, and on a busy machine that moment can be long.
constexpr int UNPLANNED_TICKS = 20;  // of 50 ms
int unplanned_ticks;

void CALLBACK close_unplanned_rename(HWND, UINT, UINT_PTR, DWORD)
{
    HWND rename = FindWindowA("#32770", "Rename");
    if (!rename || !IsWindowVisible(rename) || steps_pending() > 0) {
        unplanned_ticks = 0;
        return;
    }
    if (++unplanned_ticks < UNPLANNED_TICKS)
        return;
    unplanned_ticks = 0;
    ADD_FAILURE() << "the Rename dialog opened";
    PostMessageA(rename, WM_COMMAND, IDCANCEL, 0);
}

// The key through the program's loop, the main window then painted; the sector a Data
// window it opened showed, or -1.
int press(WORD key, const std::vector<WORD>& held = {})
{
    unplanned_ticks = 0;
    UINT_PTR guard = SetTimer(nullptr, 0, 50, close_unplanned_rename);
    int viewed = sector_viewed_after_key(key, held);
    KillTimer(nullptr, guard);
    paint_now(main_window.main_dialog);
    return viewed;
}

class MainKeysTest : public MainDialogTest {
protected:
    void SetUp() override
    {
        MainDialogTest::SetUp();
        if (HasFatalFailure())
            return;
        start_with_healthy();
    }
    void TearDown() override
    {
        EXPECT_EQ(steps_pending(), 0u) << "planned action(s) never happened";
        forget_steps();
        MainDialogTest::TearDown();
    }
    // The keys go to the foreground window: the main dialog, as when the user works in it.
    void start_with_healthy()
    {
        SetForegroundWindow(main_window.main_dialog);
        ASSERT_EQ(GetForegroundWindow(), main_window.main_dialog);
        path = test_folder() + "\\healthy.mdr";
        ASSERT_TRUE(write_file_bytes(path, read_file_bytes(sample_path("healthy.mdr"))));
        open_image_path(path.c_str());
        paint_now(main_window.main_dialog);
    }
    std::string path;
};

}  // namespace

// ---------------------------------------------------------------------------
// The accelerator table

TEST_F(MainKeysTest, each_key_does_what_its_button_or_menu_item_does)
{
    struct KeyCase {
        const char* name;
        WORD key;
        std::vector<WORD> held;
        std::function<void()> arrange;  // the script of the dialogs it brings included
        std::function<void(int viewed)> check;
    };
    const std::string other = test_folder() + "\\other.mdr";
    const std::string copy = test_folder() + "\\copy.mdr";
    std::vector<uint8_t> loaded;
    const KeyCase cases[] = {
        {"Ctrl+O opens another cartridge", 'O', {VK_CONTROL},
         [&] {
             ASSERT_TRUE(write_file_bytes(other, read_file_bytes(sample_path("protected.mdr"))));
             answer_file_dialog(other);
         },
         [&](int) {
             EXPECT_EQ(std::string(image_path), other);
             EXPECT_EQ(image_bytes(), read_file_bytes(other));
         }},
        {"Ctrl+S writes the cartridge back to its file", 'S', {VK_CONTROL},
         [&] { toggle_write_protect_by_click(); },
         [&](int) {
             EXPECT_EQ(read_file_bytes(path), image_bytes());
             EXPECT_EQ(write_protect(cartridge_image), 1);
             EXPECT_FALSE(image_modified);
         }},
        {"Ctrl+Shift+S saves under a name asked for", 'S', {VK_CONTROL, VK_SHIFT},
         [&] {
             toggle_write_protect_by_click();
             loaded = read_file_bytes(path);
             answer_file_dialog(copy);
         },
         [&](int) {
             EXPECT_EQ(read_file_bytes(copy), image_bytes());
             EXPECT_EQ(read_file_bytes(path), loaded) << "the loaded file is left alone";
             EXPECT_FALSE(image_modified);
         }},
        {"F2 renames the selected entry", VK_F2, {},
         [&] {
             select_row("screen");
             answer_rename("picture");
         },
         [&](int) {
             EXPECT_EQ(row_named("screen"), -1);
             EXPECT_GE(row_named("picture"), 0);
             EXPECT_TRUE(image_modified);
         }},
        {"Delete deletes the selected entry after asking", VK_DELETE, {},
         [&] {
             select_row("names");
             answer_message_box(IDYES);
         },
         [&](int) {
             ASSERT_EQ(seen_dialogs().size(), 1u);
             EXPECT_EQ(seen_dialogs()[0].text, "Delete \"names\" from the cartridge?");
             EXPECT_EQ(row_named("names"), -1);
             EXPECT_TRUE(image_modified);
         }},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        start_dialog_script();
        recreate_main_dialog();
        start_with_healthy();
        c.arrange();
        int viewed = press(c.key, c.held);
        c.check(viewed);
        EXPECT_EQ(viewed, -1) << "no Data window";
        expect_script_done();
    }
}

// ---------------------------------------------------------------------------
// Undo and redo

namespace {

bool title_starred()
{
    return window_text(main_window.main_dialog).rfind("*", 0) == 0;
}

}  // namespace

// Each kind of change, made as the user makes it, then Ctrl+Z back through every state and
// Ctrl+Y forward again: the bytes of each state, the "*" only off the saved one, and what
// Ctrl+S writes after an undo is the state shown.
TEST_F(MainKeysTest, ctrl_z_and_ctrl_y_walk_through_every_change)
{
    std::vector<std::vector<uint8_t>> states = {image_bytes()};
    std::vector<std::string> made;
    auto changed = [&](const char* what) {
        ASSERT_NE(image_bytes(), states.back()) << what;
        states.push_back(image_bytes());
        made.push_back(what);
        EXPECT_TRUE(title_starred()) << what;
    };
    select_row("screen");
    answer_rename("picture");
    press(VK_F2);
    changed("a rename");
    select_row("names");
    answer_message_box(IDYES);
    press(VK_DELETE);
    changed("a delete");
    click_sector(4);
    run_data_window([](HWND window) {
        SendMessageA(GetDlgItem(window, IDC_HIDE_CHECKSUM), BM_CLICK, 0, 0);
        SendMessageA(GetDlgItem(window, IDC_HEX_GRID), WM_CHAR, 'a', 1);
    }, IDOK, START_BY_COMMAND);
    paint_now(main_window.main_dialog);
    changed("a written sector");
    toggle_write_protect_by_click();
    changed("write protection");

    for (int k = int(states.size()) - 2; k >= 0; --k) {
        SCOPED_TRACE("undoing " + made[size_t(k)]);
        EXPECT_EQ(press('Z', {VK_CONTROL}), -1);
        EXPECT_EQ(image_bytes(), states[size_t(k)]);
        EXPECT_EQ(title_starred(), k != 0);
        EXPECT_EQ(image_modified, k != 0);
    }
    EXPECT_GE(row_named("screen"), 0) << "the list shows the opened cartridge again";
    EXPECT_GE(row_named("names"), 0);
    press('Z', {VK_CONTROL});
    EXPECT_EQ(image_bytes(), states[0]) << "nothing more to undo";
    for (size_t k = 1; k < states.size(); ++k) {
        SCOPED_TRACE("redoing " + made[k - 1]);
        press('Y', {VK_CONTROL});
        EXPECT_EQ(image_bytes(), states[k]);
        EXPECT_TRUE(title_starred());
    }
    EXPECT_EQ(write_protect(cartridge_image), 1);

    // Back two, then saved: the file holds that state and the "*" goes; a redo brings it back.
    press('Z', {VK_CONTROL});
    press('Z', {VK_CONTROL});
    press('S', {VK_CONTROL});
    EXPECT_EQ(read_file_bytes(path), states[2]);
    EXPECT_FALSE(title_starred());
    press('Y', {VK_CONTROL});
    EXPECT_TRUE(title_starred());
    press('Z', {VK_CONTROL});
    EXPECT_FALSE(title_starred()) << "back at what the file holds";
    expect_script_done();
}

namespace {

// Sector 4's Data window, F1 pressed on its grid (its keys box answered), and
// `look` while the window is still open.
void f1_in_data_window(const std::function<void(HWND)>& look)
{
    click_sector(4);
    answer_message_box(IDOK);
    run_data_window([&](HWND window) {
        SendMessageA(window, WM_NEXTDLGCTL, WPARAM(GetDlgItem(window, IDC_HEX_GRID)), TRUE);
        send_key(VK_F1);
        pump_messages();
        look(window);
    }, IDCANCEL, START_BY_COMMAND);
}

}  // namespace

// F1 in each window: a box owned by that window listing its keys.
TEST_F(MainKeysTest, f1_lists_the_keys_of_the_window_it_is_pressed_in)
{
    answer_message_box(IDOK);
    press(VK_F1);
    ASSERT_EQ(seen_dialogs().size(), 1u);
    EXPECT_EQ(seen_dialogs()[0].owner, main_window.main_dialog);
    EXPECT_EQ(seen_dialogs()[0].caption, "Keys");
    EXPECT_EQ(seen_dialogs()[0].text, MAIN_WINDOW_KEYS);

    start_dialog_script();
    f1_in_data_window([](HWND window) {
        ASSERT_EQ(seen_dialogs().size(), 1u);
        EXPECT_EQ(seen_dialogs()[0].owner, window);
        EXPECT_EQ(seen_dialogs()[0].text, DATA_WINDOW_KEYS);
    });
    expect_script_done();
}

namespace {

// The distance from a box's centre to its owner's, each way, as the box was shown.
struct Offcentre {
    int x;
    int y;
};

Offcentre offcentre(const SeenDialog& d)
{
    RECT box = {}, owner = {};
    GetWindowRect(d.window, &box);
    GetWindowRect(d.owner, &owner);
    return {(box.left + box.right) / 2 - (owner.left + owner.right) / 2,
            (box.top + box.bottom) / 2 - (owner.top + owner.bottom) / 2};
}

}  // namespace

// Message boxes stand over the window they belong to, wherever it is, not mid-screen:
// the main window moved to a corner, and the Data window over it.
TEST_F(MainKeysTest, a_message_box_is_centred_on_its_owner)
{
    SetWindowPos(main_window.main_dialog, nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    std::vector<Offcentre> seen;
    on_dialog_seen([&](const SeenDialog& d) { seen.push_back(offcentre(d)); });
    answer_message_box(IDOK);
    press(VK_F1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_LE(std::abs(seen[0].x), 1);
    EXPECT_LE(std::abs(seen[0].y), 1);

    start_dialog_script();
    seen.clear();
    on_dialog_seen([&](const SeenDialog& d) { seen.push_back(offcentre(d)); });
    f1_in_data_window([](HWND) {});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_LE(std::abs(seen[0].x), 1);
    EXPECT_LE(std::abs(seen[0].y), 1);
    expect_script_done();
}

// Opening another cartridge starts its own history: Ctrl+Z does not reach into the last one.
TEST_F(MainKeysTest, a_new_cartridge_has_nothing_to_undo)
{
    toggle_write_protect_by_click();
    start_with_healthy();
    const std::vector<uint8_t> opened = image_bytes();
    press('Z', {VK_CONTROL});
    EXPECT_EQ(image_bytes(), opened);
    EXPECT_FALSE(title_starred());
}

// A key whose command cannot act does nothing; one another control has a use for goes to
// it. Whatever the key, the image and its file stay as they were unless a refusal says why.
TEST_F(MainKeysTest, keys_do_nothing_where_their_command_cannot_act_or_the_focus_has_a_use_for_them)
{
    struct QuietCase {
        const char* name;
        WORD key;
        std::vector<WORD> held;
        std::function<void()> arrange;
        const char* box;  // the refusal's text; null: no box at all
    };
    auto nothing_selected = [] { SetFocus(main_window.catalogue_list); };
    // Greyed whatever the rule for enabling it: no cartridge was ever loaded.
    auto nothing_loaded = [] {
        recreate_main_dialog();
        SetForegroundWindow(main_window.main_dialog);
    };
    auto in_the_file_name_box = [] {
        select_row("screen");
        SetFocus(control(IDC_PANEL_FILE_NAME));
    };
    auto write_protected = [] {
        toggle_write_protect_by_click();
        select_row("screen");
    };
    const char* protected_text = "The cartridge is write-protected. Click \"Write protected\" to allow changes.";
    const QuietCase cases[] = {
        {"F2 with no entry selected", VK_F2, {}, nothing_selected, nullptr},
        {"Delete with no entry selected", VK_DELETE, {}, nothing_selected, nullptr},
        {"Enter with no entry selected", VK_RETURN, {}, nothing_selected, nullptr},
        {"Ctrl+S while \"Save...\" is greyed", 'S', {VK_CONTROL}, nothing_loaded, nullptr},
        {"Ctrl+Shift+S while \"Save...\" is greyed", 'S', {VK_CONTROL, VK_SHIFT}, nothing_loaded, nullptr},
        {"F2 in the panel's file name box", VK_F2, {}, in_the_file_name_box, nullptr},
        {"Delete in the panel's file name box", VK_DELETE, {}, in_the_file_name_box, nullptr},
        {"F2 on a write-protected cartridge", VK_F2, {}, write_protected, protected_text},
        {"Delete on a write-protected cartridge", VK_DELETE, {}, write_protected, protected_text},
    };
    for (const QuietCase& c : cases) {
        SCOPED_TRACE(c.name);
        start_dialog_script();
        recreate_main_dialog();
        start_with_healthy();
        c.arrange();
        const std::vector<uint8_t> before = image_bytes();
        const bool modified = image_modified;
        if (c.box)
            answer_message_box();
        EXPECT_EQ(press(c.key, c.held), -1) << "no Data window";
        if (c.box) {
            ASSERT_EQ(seen_dialogs().size(), 1u);
            EXPECT_EQ(seen_dialogs()[0].text, c.box);
        }
        expect_script_done();
        EXPECT_EQ(image_bytes(), before);
        EXPECT_EQ(image_modified, modified);
        EXPECT_EQ(read_file_bytes(path), read_file_bytes(sample_path("healthy.mdr")));
        if (cartridge_image.sector_count > 0) {
            EXPECT_GE(row_named("screen"), 0);
        }
    }
}

// Enter on a button presses that button, as in any dialog: the list's key is the list's.
TEST_F(MainKeysTest, enter_on_a_button_presses_the_button_and_views_nothing)
{
    select_row("screen");
    focus(control(IDC_SAVE_FILE));
    cancel_file_dialog();
    EXPECT_EQ(press(VK_RETURN), -1) << "no Data window";
    ASSERT_EQ(seen_dialogs().size(), 1u);
    EXPECT_EQ(seen_dialogs()[0].kind, DIALOG_FILE) << "\"Save file...\" asks where to save";
}

// The Rename dialog, a message box and the Data window are modal: keys pressed in them
// reach their own controls (Delete empties the name's selected text) and never become a
// command of the main window.
TEST_F(MainKeysTest, keys_pressed_in_a_modal_window_reach_it_and_no_command_of_the_main_window)
{
    const std::vector<uint8_t> before = image_bytes();
    select_row("screen");
    auto keys_of_the_main_window = [] {
        for (WORD key : {WORD(VK_DELETE), WORD(VK_F2)}) {
            send_key(key);
            pump_messages();
        }
        send_key('O', {VK_CONTROL});
        pump_messages();
    };

    // In the Rename dialog, from F2.
    std::string left;
    then([&] {
        HWND rename = FindWindowA("#32770", "Rename");
        // Keys go where the focus is: not before the dialog has it, which a busy
        // machine can make a moment after the dialog shows.
        if (!rename || !IsWindowVisible(rename) || !IsChild(rename, GetFocus()))
            return false;
        keys_of_the_main_window();
        left = window_text(GetDlgItem(rename, IDC_RENAME_TEXT));
        return true;
    });
    answer_rename("anything", IDCANCEL);
    EXPECT_EQ(press(VK_F2), -1);
    EXPECT_EQ(left, "") << "Delete went to the name's edit box";
    std::string seen;
    for (const SeenDialog& d : seen_dialogs())
        seen += " [" + d.caption + ": " + d.text + "]";
    EXPECT_TRUE(seen_dialogs().empty()) << "no question, no refusal, no file dialog:" << seen;

    // In the question of Delete, answered No.
    start_dialog_script();
    answer_message_box(IDNO);
    on_dialog_seen([&](const SeenDialog&) { keys_of_the_main_window(); });
    EXPECT_EQ(press(VK_DELETE), -1);
    ASSERT_EQ(seen_dialogs().size(), 1u) << "no second question, no file dialog";
    expect_script_done();

    // In the Data window, from "View sector".
    start_dialog_script();
    EXPECT_TRUE(run_data_window([&](HWND) { keys_of_the_main_window(); }, IDCANCEL));
    EXPECT_TRUE(seen_dialogs().empty());

    EXPECT_EQ(image_bytes(), before);
    EXPECT_FALSE(image_modified);
    EXPECT_GE(row_named("screen"), 0);
}

// ---------------------------------------------------------------------------
// Tab and the mnemonics

TEST_F(MainKeysTest, tab_goes_through_write_protected_and_the_map)
{
    select_row("screen");  // every button of the selection enabled, "Save..." too
    focus(control(IDC_OPEN));
    const HWND expected[] = {main_window.save_button,           main_window.write_protected_label, main_window.catalogue_list,
                             main_window.save_file_button,      main_window.save_payload_button,
                             main_window.save_tap_button,       main_window.view_sector_button,
                             main_window.sector_map,            control(IDC_OPEN)};
    for (HWND next : expected) {
        send_key(VK_TAB);
        pump_messages();
        EXPECT_EQ(GetFocus(), next) << "expected " << window_text(next) << ", focus on " << window_text(GetFocus());
    }
}

TEST_F(MainKeysTest, mnemonics_press_their_buttons)
{
    select_row("screen");
    cancel_file_dialog();
    send_key('F', {VK_MENU});
    pump_messages();
    ASSERT_EQ(seen_dialogs().size(), 1u) << "Alt+F: \"Save file...\"";
    EXPECT_EQ(seen_dialogs()[0].kind, DIALOG_FILE);
    expect_script_done();

    start_dialog_script();
    EXPECT_EQ(press('V', {VK_MENU}), selection.selected_sector) << "Alt+V: \"View sector\"";
}

// "Write protected" toggles from its mnemonic and from Space once Tab has reached it; a
// click toggles it as before, leaving the keyboard where it was and the control looking
// exactly as the keyboard left it in that state: no pressed look, no focus rectangle.
TEST_F(MainKeysTest, write_protected_toggles_from_the_keyboard_and_a_click_looks_as_before)
{
    HWND label = main_window.write_protected_label;
    auto look = [&] {
        paint_now(main_window.main_dialog);
        return capture_window(label).pixels;
    };
    ASSERT_EQ(write_protect(cartridge_image), 0);
    focus(main_window.catalogue_list);

    send_key('W', {VK_MENU});
    pump_messages();
    EXPECT_EQ(write_protect(cartridge_image), 1) << "Alt+W";
    EXPECT_TRUE(image_modified);
    const std::vector<COLORREF> normal = look();
    send_key('W', {VK_MENU});
    pump_messages();
    EXPECT_EQ(write_protect(cartridge_image), 0) << "Alt+W again";
    const std::vector<COLORREF> faint = look();
    EXPECT_NE(normal, faint) << "the colour follows the byte";
    EXPECT_EQ(GetFocus(), main_window.catalogue_list);

    click(label, 3, 3);
    EXPECT_EQ(write_protect(cartridge_image), 1);
    EXPECT_EQ(look(), normal);
    click(label, 3, 3);
    EXPECT_EQ(write_protect(cartridge_image), 0);
    EXPECT_EQ(look(), faint) << "two clicks leave it as it was";
    EXPECT_EQ(GetFocus(), main_window.catalogue_list) << "a click leaves the keyboard where it was";

    // Reached by Tab, it shows the focus; Space toggles it.
    send_key(VK_TAB, {VK_SHIFT});
    pump_messages();
    ASSERT_EQ(GetFocus(), label) << "before the list; focus on " << GetDlgCtrlID(GetFocus()) << " " << window_text(GetFocus());
    EXPECT_NE(look(), faint) << "a focus rectangle";
    send_key(VK_SPACE);
    pump_messages();
    EXPECT_EQ(write_protect(cartridge_image), 1) << "Space";
    send_key(VK_TAB);
    pump_messages();
    EXPECT_EQ(look(), normal) << "the focus rectangle goes with the focus";
}
