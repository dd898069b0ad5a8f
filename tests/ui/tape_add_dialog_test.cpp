// The "Add from tape" dialog through real messages: tapes dropped on a cartridge
// or on an empty window, or opened with "Open...", the rows and texts the dialog
// shows, its checkboxes, OK and Cancel, its keys and its layout at 96 and 144 dpi.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>
#include "resources/resource_ids.h"
#include "tests/support/basic_builder.h"
#include "tests/support/game_tapes.h"
#include "tests/support/shared_tapes.h"
#include "tests/ui/modal_steps.h"
#include "tests/ui/ui_test_support.h"
#include "ui/main/image_file.h"
#include "ui/main/program_state.h"
#include "ui/main/tape_add_model.h"

namespace {

std::string padded(const char* name)
{
    std::string text(name);
    text.resize(10, ' ');
    return text;
}

std::vector<std::string> names_listed()
{
    std::vector<std::string> names;
    for (const std::vector<std::string>& row : list_rows(main_window.catalogue_list))
        names.push_back(row[2]);
    return names;
}

bool listed(const char* name)
{
    for (const std::string& n : names_listed())
        if (n == padded(name))
            return true;
    return false;
}

// What the dialog shows, read as the user sees it.
struct Shown {
    std::vector<std::string> rows;  // "name|kind|size"
    std::string passed_over;
    std::string messages;
    bool convert;
    bool boot_enabled;
    bool ok_enabled;
};

std::string text_of(HWND window)
{
    return narrowed(wide_window_text(window));
}

std::string cell(HWND list, int row, int column)
{
    wchar_t text[256] = {};
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 256;
    SendMessageW(list, LVM_GETITEMTEXTW, WPARAM(row), LPARAM(&item));
    return narrowed(text);
}

Shown shown_in(HWND dialog)
{
    Shown s;
    HWND list = GetDlgItem(dialog, IDC_TAPE_FILES);
    const int count = int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row)
        s.rows.push_back(cell(list, row, 0) + "|" + cell(list, row, 1) + "|" + cell(list, row, 2));
    s.passed_over = text_of(GetDlgItem(dialog, IDC_TAPE_PASSED_OVER));
    s.messages = text_of(GetDlgItem(dialog, IDC_TAPE_MESSAGES));
    s.convert = IsDlgButtonChecked(dialog, IDC_TAPE_CONVERT) == BST_CHECKED;
    s.boot_enabled = IsWindowEnabled(GetDlgItem(dialog, IDC_TAPE_BOOT)) != FALSE;
    s.ok_enabled = IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE;
    return s;
}

HWND tape_dialog()
{
    HWND dialog = FindWindowA("#32770", "Add from tape");
    return dialog && IsWindowVisible(dialog) ? dialog : nullptr;
}

// Once the dialog is up, `act` on it (reading it, clicking in it); true when it did.
void in_dialog(std::function<void(HWND)> act)
{
    then([act] {
        HWND dialog = tape_dialog();
        if (!dialog)
            return false;
        act(dialog);
        return true;
    });
}

// A click on a checkbox or button, as the mouse gives it: the dialog hears BN_CLICKED.
void press(HWND dialog, int id)
{
    SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

void drop(const std::vector<std::string>& paths)
{
    SendMessageA(main_window.main_dialog, WM_DROPFILES, WPARAM(make_drop(paths)), 0);
    pump_messages();
    paint_now(main_window.main_dialog);
}

bool says(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// An "Add from tape" dialog still open well after the last planned step (its OK
// disabled, say) would wait for ever: it is cancelled, and the test fails. The wait
// leaves time for keys that step sent.
DWORD unplanned_since;

void CALLBACK close_unplanned_dialog(HWND, UINT, UINT_PTR, DWORD)
{
    HWND dialog = tape_dialog();
    if (!dialog || steps_pending() != 0) {
        unplanned_since = 0;
        return;
    }
    if (unplanned_since == 0) {
        unplanned_since = GetTickCount();
    } else if (GetTickCount() - unplanned_since > 2000) {
        ADD_FAILURE() << "the \"Add from tape\" dialog stayed open";
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        unplanned_since = 0;
    }
}

class TapeAddDialogTest : public MainDialogTest {
protected:
    void SetUp() override
    {
        MainDialogTest::SetUp();
        guard = SetTimer(nullptr, 0, 200, close_unplanned_dialog);
    }
    void TearDown() override
    {
        KillTimer(nullptr, guard);
        EXPECT_EQ(steps_pending(), 0u) << "planned action(s) never happened";
        forget_steps();
        MainDialogTest::TearDown();
    }
    UINT_PTR guard = 0;
    // `bytes` written as `name` in the test's folder.
    std::string tape(const char* name, const Bytes& bytes)
    {
        const std::string path = test_folder() + "\\" + name;
        EXPECT_TRUE(write_file_bytes(path, bytes));
        return path;
    }
    void load(const char* sample)
    {
        open_image_path(sample_path(sample).c_str());
        paint_now(main_window.main_dialog);
    }
};

class TapeAddDialogDpi144Test : public TapeAddDialogTest {};

}  // namespace

// ---------------------------------------------------------------------------
// On a loaded cartridge

// The rows, the blocks passed over and the messages, as the tape stands and converted;
// OK adds the converted files, the image modified and the list rebuilt, in one change.
TEST_F(TapeAddDialogTest, a_dropped_tape_is_shown_and_ok_adds_it_converted)
{
    const std::string path = tape("game.tzx", game_tzx());
    load("healthy.mdr");
    const std::vector<std::string> before = names_listed();
    Shown as_it_stands, converted, booted;
    in_dialog([&](HWND d) {
        as_it_stands = shown_in(d);
        press(d, IDC_TAPE_CONVERT);
        converted = shown_in(d);
        press(d, IDC_TAPE_BOOT);
        booted = shown_in(d);
        press(d, IDOK);
    });
    drop({path});
    const std::string loader_size = std::to_string(basic_line(10, GAME_LOADER).size());
    EXPECT_EQ(as_it_stands.rows, (std::vector<std::string>{"game      |Program LINE 10|" + loader_size,
                                                            "picture   |Bytes 16384,6912|6912",
                                                            "main      |Bytes 25000,300|300"}));
    EXPECT_EQ(as_it_stands.passed_over,
              "game.tzx: \"Game\" by Someone\r\n"
              "game.tzx: block 8: a direct recording (0x15), which holds sound, not bytes");
    EXPECT_EQ(as_it_stands.messages, LOADERS_AS_THEY_ARE_TEXT);
    EXPECT_FALSE(as_it_stands.convert);
    EXPECT_FALSE(as_it_stands.boot_enabled) << "RUN counts only with the conversion";
    EXPECT_TRUE(as_it_stands.ok_enabled);

    EXPECT_TRUE(converted.convert);
    EXPECT_TRUE(converted.boot_enabled);
    EXPECT_TRUE(converted.ok_enabled);
    EXPECT_TRUE(says(converted.messages, "game.tzx: warning: program \"game\": line 10: POKE 23739"))
        << converted.messages;
    EXPECT_TRUE(says(converted.messages, "\r\n  after:     10 CLEAR VAL \"24999\": LOAD *\"m\";1;\"picture\"SCREEN$"))
        << converted.messages;
    ASSERT_EQ(converted.rows.size(), 3u);
    EXPECT_NE(converted.rows[0], as_it_stands.rows[0]) << "the rewritten loader's size";
    EXPECT_EQ(booted.rows[0].substr(0, 11), "run       |");
    EXPECT_EQ(booted.passed_over, as_it_stands.passed_over);

    EXPECT_TRUE(seen_dialogs().empty()) << "no box: the dialog said it all";
    EXPECT_TRUE(image_modified);
    EXPECT_EQ(window_text(main_window.main_dialog), "*healthy.mdr - Loopcart");
    EXPECT_EQ(names_listed().size(), before.size() + 3);
    for (const char* name : {"run", "picture", "main"})
        EXPECT_TRUE(listed(name)) << name;
    EXPECT_FALSE(listed("game")) << "named run, as RUN starts it";
    for (const std::vector<std::string>& row : list_rows(main_window.catalogue_list))
        EXPECT_EQ(row[0], " ") << row[2] << " is damaged";
}

TEST_F(TapeAddDialogTest, cancel_changes_nothing)
{
    const std::string path = tape("game.tap", game_tap());
    load("healthy.mdr");
    const std::vector<uint8_t> before = image_bytes();
    const std::vector<std::string> rows_before = names_listed();
    bool seen = false;
    in_dialog([&](HWND d) {
        press(d, IDC_TAPE_CONVERT);
        seen = true;
        press(d, IDCANCEL);
    });
    drop({path});
    EXPECT_TRUE(seen);
    EXPECT_EQ(image_bytes(), before);
    EXPECT_FALSE(image_modified);
    EXPECT_EQ(names_listed(), rows_before);
    EXPECT_EQ(window_text(main_window.main_dialog), "healthy.mdr - Loopcart");
}

// A tape whose own code loads a block: refused as it stands and converted, OK disabled
// and deaf to Enter, and Cancel the way out.
TEST_F(TapeAddDialogTest, a_refused_tape_keeps_ok_disabled_with_the_reasons)
{
    const std::string path = tape("fast.tap", custom_loader_tap());
    load("healthy.mdr");
    const std::vector<uint8_t> before = image_bytes();
    Shown as_it_stands, converted;
    in_dialog([&](HWND d) {
        as_it_stands = shown_in(d);
        press(d, IDC_TAPE_CONVERT);
        converted = shown_in(d);
        SendMessageW(d, WM_COMMAND, IDOK, 0);  // as Enter gives it
    });
    in_dialog([&](HWND d) { press(d, IDCANCEL); });
    drop({path});
    EXPECT_FALSE(as_it_stands.ok_enabled);
    EXPECT_EQ(as_it_stands.messages, std::string(NOTHING_ADDED_TEXT) +
                                         "\r\nfast.tap: block 5 is a data block without a header, so it has no name.");
    EXPECT_FALSE(converted.ok_enabled);
    EXPECT_EQ(converted.messages, std::string(NOTHING_ADDED_TEXT) +
                                      "\r\nfast.tap: this tape loads block 5 with its own machine code; a BASIC "
                                      "loader cannot be pointed at the cartridge");
    EXPECT_EQ(converted.rows.size(), 2u);
    EXPECT_EQ(image_bytes(), before);
    EXPECT_FALSE(image_modified);
}

// Tapes of the shared folder: a classic loader, dropped on the empty window, converts
// with its warnings onto a cartridge of its own; a game whose code calls the ROM's
// tape loader is refused, its OK disabled.
TEST_F(TapeAddDialogTest, shared_tapes_show_their_conversion_or_why_not)
{
    const std::string classic = SHARED_TAPES + "Megatokio-zasm-Test-ZXSP-original-template_tap.tap";
    const std::string hobbit = SHARED_TAPES + "mojontwins-MK2-examples-hobbit_v2-dev-hobbit_v2.tap";
    SKIP_WITHOUT_SHARED(classic);
    Shown plain, converted, refused;
    in_dialog([&](HWND d) {
        plain = shown_in(d);
        press(d, IDC_TAPE_CONVERT);
        converted = shown_in(d);
        press(d, IDOK);
    });
    drop({windows_path(classic)});
    EXPECT_EQ(plain.rows, (std::vector<std::string>{"mloader   |Program LINE 10|55", "mcode     |Bytes 24000,30|30"}));
    EXPECT_EQ(plain.passed_over, "") << "a TAP passes nothing over";
    EXPECT_TRUE(converted.ok_enabled) << converted.messages;
    const std::string tape = "Megatokio-zasm-Test-ZXSP-original-template_tap.tap: ";
    EXPECT_TRUE(says(converted.messages, tape + "program \"mloader\": line 20\r\n  before:    20 LOAD \"\"CODE 24000"))
        << converted.messages;
    EXPECT_TRUE(says(converted.messages, tape + "warning: program \"mloader\": line 10: CLEAR 23999 is too low"))
        << converted.messages;
    EXPECT_TRUE(listed("mloader"));
    EXPECT_TRUE(listed("mcode"));
    EXPECT_EQ(window_text(main_window.cartridge_label), "mloader   ");
    EXPECT_EQ(window_text(main_window.main_dialog), "*Untitled - Loopcart");

    in_dialog([&](HWND d) {
        press(d, IDC_TAPE_CONVERT);
        refused = shown_in(d);
        press(d, IDCANCEL);
    });
    const std::vector<uint8_t> before = image_bytes();
    drop({windows_path(hobbit)});
    EXPECT_FALSE(refused.ok_enabled);
    EXPECT_TRUE(says(refused.messages, "Bytes \"work\\main\" holds code that calls the ROM's tape loading routine"))
        << refused.messages;
    EXPECT_EQ(image_bytes(), before);
}

// A write-protected cartridge refuses before the dialog, as a drive would.
TEST_F(TapeAddDialogTest, a_write_protected_cartridge_refuses_before_the_dialog)
{
    const std::string path = tape("game.tap", game_tap());
    load("protected.mdr");
    answer_message_box();
    drop({path});
    ASSERT_EQ(seen_dialogs().size(), 1u);
    EXPECT_EQ(seen_dialogs()[0].text, "The cartridge is write-protected. Click \"Write protected\" to allow changes.");
    EXPECT_FALSE(image_modified);
}

// ---------------------------------------------------------------------------
// On an empty window

// The tape makes a new cartridge of 254 sectors named after its program, which has no
// file: Ctrl+S asks for one, and the cartridge then takes it as its own.
TEST_F(TapeAddDialogTest, a_tape_dropped_on_an_empty_window_makes_an_untitled_cartridge)
{
    const std::string path = tape("game.tap", game_tap());
    Shown shown;
    in_dialog([&](HWND d) {
        shown = shown_in(d);
        press(d, IDOK);
    });
    drop({path});
    EXPECT_EQ(shown.rows.size(), 3u);
    EXPECT_TRUE(shown.ok_enabled);
    EXPECT_EQ(cartridge_image.sector_count, 254);
    EXPECT_EQ(window_text(main_window.cartridge_label), "game      ");
    EXPECT_EQ(window_text(main_window.path_label), "");
    EXPECT_EQ(window_text(main_window.main_dialog), "*Untitled - Loopcart");
    EXPECT_TRUE(image_modified);
    EXPECT_EQ(names_listed().size(), 3u);
    EXPECT_TRUE(listed("game"));
    EXPECT_TRUE(IsWindowEnabled(main_window.save_button));

    const std::string saved = test_folder() + "\\made from tape.mdr";
    answer_file_dialog(saved);
    SetForegroundWindow(main_window.main_dialog);
    SetFocus(main_window.catalogue_list);
    send_key('S', {VK_CONTROL});
    pump_messages();
    expect_script_done();
    ASSERT_EQ(seen_dialogs().size(), 1u);
    EXPECT_EQ(seen_dialogs()[0].kind, DIALOG_FILE);
    EXPECT_EQ(seen_dialogs()[0].file_name, "") << "an untitled cartridge has no name to start from";
    EXPECT_EQ(read_file_bytes(saved), image_bytes());
    EXPECT_FALSE(image_modified);
    EXPECT_EQ(window_text(main_window.main_dialog), "made from tape.mdr - Loopcart");
    EXPECT_EQ(std::string(image_path), saved);
    // Ctrl+S again writes that file in place, asking nothing.
    start_dialog_script();
    click(main_window.write_protected_label, 3, 3);
    send_key('S', {VK_CONTROL});
    pump_messages();
    EXPECT_TRUE(seen_dialogs().empty());
    EXPECT_EQ(read_file_bytes(saved), image_bytes());
}

TEST_F(TapeAddDialogTest, cancel_on_an_empty_window_leaves_it_empty)
{
    const std::string path = tape("game.tap", game_tap());
    in_dialog([&](HWND d) { press(d, IDCANCEL); });
    drop({path});
    EXPECT_EQ(cartridge_image.sector_count, 0);
    EXPECT_EQ(window_text(main_window.main_dialog), "Loopcart");
    EXPECT_FALSE(image_modified);
    EXPECT_TRUE(names_listed().empty());
}

// ---------------------------------------------------------------------------
// "Open..."

TEST_F(TapeAddDialogTest, open_offers_tapes_and_a_tape_opened_goes_the_way_of_a_drop)
{
    const std::string path = tape("game.tap", game_tap());
    answer_file_dialog(path);
    bool shown = false;
    in_dialog([&](HWND d) {
        shown = true;
        press(d, IDOK);
    });
    click(control(IDC_OPEN), 5, 5);
    pump_messages();
    expect_script_done();
    EXPECT_TRUE(shown);
    ASSERT_EQ(seen_dialogs().size(), 1u);
    EXPECT_EQ(seen_dialogs()[0].file_type, "Cartridges and tapes");
    EXPECT_EQ(seen_dialogs()[0].file_types, (std::vector<std::string>{"Cartridges and tapes", "MDR files",
                                                                       "Tapes (TAP, TZX)", "All files (*.*)"}));
    EXPECT_EQ(window_text(main_window.main_dialog), "*Untitled - Loopcart");
    EXPECT_TRUE(listed("game"));

    // On the cartridge now open, with unsaved changes: the question comes first, and
    // Cancel there stops before any dialog.
    start_dialog_script();
    answer_message_box(IDCANCEL);
    click(control(IDC_OPEN), 5, 5);
    pump_messages();
    expect_script_done();
    ASSERT_EQ(seen_dialogs().size(), 1u);
    EXPECT_EQ(seen_dialogs()[0].text, "Save changes to Untitled?");

    // Without changes, the tape's files go onto the open cartridge beside its own.
    start_dialog_script();
    load("healthy.mdr");
    answer_file_dialog(path);
    in_dialog([&](HWND d) { press(d, IDOK); });
    click(control(IDC_OPEN), 5, 5);
    pump_messages();
    expect_script_done();
    EXPECT_TRUE(listed("game"));
    EXPECT_TRUE(listed("demo"));
    EXPECT_EQ(window_text(main_window.main_dialog), "*healthy.mdr - Loopcart");
}

// ---------------------------------------------------------------------------
// Keys and layout

// Tab goes list, passed over, the checkbox, messages, OK, Cancel ("Start with RUN" only
// when enabled); Alt+L ticks the checkbox, Escape cancels, Enter is OK.
TEST_F(TapeAddDialogTest, the_keyboard_works_the_dialog)
{
    const std::string path = tape("game.tap", game_tap());
    load("healthy.mdr");
    SetForegroundWindow(main_window.main_dialog);
    std::vector<int> order;
    Shown after_alt_l;
    in_dialog([&](HWND d) {
        EXPECT_EQ(GetFocus(), GetDlgItem(d, IDC_TAPE_FILES)) << "the keyboard starts on the files";
        HWND at = GetFocus();
        for (int i = 0; i < 6; ++i) {
            order.push_back(GetDlgCtrlID(at));
            at = GetNextDlgTabItem(d, at, FALSE);
        }
        send_key('L', {VK_MENU});
    });
    in_dialog([&](HWND d) {
        after_alt_l = shown_in(d);
        EXPECT_EQ(GetNextDlgTabItem(d, GetDlgItem(d, IDC_TAPE_CONVERT), FALSE), GetDlgItem(d, IDC_TAPE_BOOT));
        send_key(VK_ESCAPE);
    });
    const std::vector<uint8_t> before = image_bytes();
    drop({path});
    EXPECT_EQ(order, (std::vector<int>{IDC_TAPE_FILES, IDC_TAPE_PASSED_OVER, IDC_TAPE_CONVERT, IDC_TAPE_MESSAGES, IDOK,
                                       IDCANCEL}));
    EXPECT_TRUE(after_alt_l.convert);
    EXPECT_TRUE(after_alt_l.boot_enabled);
    EXPECT_EQ(image_bytes(), before) << "Escape cancels";

    in_dialog([&](HWND) { send_key(VK_RETURN); });
    drop({path});
    EXPECT_TRUE(listed("game")) << "Enter is OK";
    EXPECT_TRUE(image_modified);
}

namespace {

// Every control inside the client area and apart from the others, the template's places
// as the dialog manager converts them, the checkbox's words and the list's columns within
// their controls, and the whole dialog on the screen.
void expect_layout_fits(int dpi)
{
    ASSERT_EQ(main_window.screen_dpi_y, dpi);
    const std::string path = test_folder() + "\\game.tzx";
    ASSERT_TRUE(write_file_bytes(path, game_tzx()));
    in_dialog([&](HWND d) {
        press(d, IDC_TAPE_CONVERT);
        RECT client;
        GetClientRect(d, &client);
        const RECT ok_units = {199, 251, 45, 14};
        const RECT ok = child_rect(d, GetDlgItem(d, IDOK));
        const RECT expected = dialog_units_to_pixels(d, ok_units);
        EXPECT_EQ(ok.left, expected.left);
        EXPECT_EQ(ok.bottom - ok.top, expected.bottom - expected.top);
        EXPECT_LE(ok.bottom, client.bottom);
        std::vector<RECT> rects;
        for (int id : {IDC_TAPE_FILES, IDC_TAPE_PASSED_OVER, IDC_TAPE_CONVERT, IDC_TAPE_BOOT, IDC_TAPE_MESSAGES, IDOK,
                       IDCANCEL}) {
            const RECT r = child_rect(d, GetDlgItem(d, id));
            EXPECT_GE(r.left, 0) << id;
            EXPECT_LE(r.right, client.right) << id;
            EXPECT_LE(r.bottom, client.bottom) << id;
            for (const RECT& other : rects) {
                RECT overlap;
                EXPECT_FALSE(IntersectRect(&overlap, &r, &other)) << id << " overlaps another control";
            }
            rects.push_back(r);
        }
        // The checkbox's words in the dialog's font, beside its box.
        HWND convert = GetDlgItem(d, IDC_TAPE_CONVERT);
        HDC dc = GetDC(convert);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(d, WM_GETFONT, 0, 0)));
        const char words[] = "Load from this cartridge (rewrite the BASIC loaders)";
        SIZE extent;
        GetTextExtentPoint32A(dc, words, int(sizeof words - 1), &extent);
        SelectObject(dc, old);
        ReleaseDC(convert, dc);
        const RECT box = child_rect(d, convert);
        EXPECT_LE(extent.cx + GetSystemMetrics(SM_CXMENUCHECK) + 4, box.right - box.left);
        HWND list = GetDlgItem(d, IDC_TAPE_FILES);
        RECT list_client;
        GetClientRect(list, &list_client);
        int columns = 0;
        for (int c = 0; c < 3; ++c)
            columns += int(SendMessageW(list, LVM_GETCOLUMNWIDTH, WPARAM(c), 0));
        EXPECT_LE(columns, list_client.right) << "no sideways scrolling";
        EXPECT_GT(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0), SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
        RECT window, screen;
        GetWindowRect(d, &window);
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &screen, 0);
        RECT inside;
        IntersectRect(&inside, &window, &screen);
        EXPECT_TRUE(EqualRect(&inside, &window)) << "the dialog lies on the screen";
        press(d, IDCANCEL);
    });
    SendMessageA(main_window.main_dialog, WM_DROPFILES, WPARAM(make_drop({path})), 0);
}

// Pictures for the README, taken only when LOOPCART_SCREENSHOT_DIR names a folder: a
// TZX with a title and a recording, its loader converted.
void take_screenshot(const char* name)
{
    const char* folder = std::getenv("LOOPCART_SCREENSHOT_DIR");
    if (!folder || !*folder)
        GTEST_SKIP() << "LOOPCART_SCREENSHOT_DIR is not set";
    open_image_path(sample_path("healthy.mdr").c_str());
    const std::string path = test_folder() + "\\game.tzx";
    ASSERT_TRUE(write_file_bytes(path, game_tzx()));
    in_dialog([&](HWND d) {
        press(d, IDC_TAPE_CONVERT);
        SetFocus(GetDlgItem(d, IDC_TAPE_CONVERT));
        SetWindowPos(d, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        RedrawWindow(d, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(save_bitmap(capture_window(d, true), windows_path(folder) + "\\" + name)) << folder;
        press(d, IDCANCEL);
    });
    SendMessageA(main_window.main_dialog, WM_DROPFILES, WPARAM(make_drop({path})), 0);
}

}  // namespace

TEST_F(TapeAddDialogTest, its_controls_fit_at_96_dpi) { expect_layout_fits(96); }

TEST_F(TapeAddDialogDpi144Test, its_controls_fit_at_144_dpi) { expect_layout_fits(144); }

TEST_F(TapeAddDialogTest, screenshot) { take_screenshot("add_from_tape-96.bmp"); }

TEST_F(TapeAddDialogDpi144Test, screenshot) { take_screenshot("add_from_tape-144.bmp"); }
