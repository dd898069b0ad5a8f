// The File window on the samples' program, screen, arrays and stream, and on views made
// here: how it opens (menu, double click, Enter's command) and closes, the text read back
// from its pixels, the picture pixel by pixel, both saves, scrolling, the work area.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include "resources/resource_ids.h"
#include "tests/ui/modal_steps.h"
#include "tests/ui/ui_test_support.h"
#include "ui/file/file_window_model.h"
#include "ui/main/catalogue_menu.h"
#include "ui/main/image_file.h"
#include "ui/main/program_state.h"
#include "ui/main/view_commands.h"
#include "ui/win32/spectrum_font.h"
#include "view/png_file.h"

namespace {

// ---------------------------------------------------------------------------
// Driving the modal window

std::function<void(HWND)> pending_actions;
bool file_window_appeared = false;
bool main_window_was_disabled = false;
// False when the actions close the window through its own message loop (a key posted to
// it); a fallback then closes it after a while, so no test hangs, and says so.
bool close_by_driver = true;
bool fallback_closed = false;
UINT_PTR driver_timer = 0;
UINT_PTR fallback_timer = 0;
constexpr UINT FALLBACK_MILLISECONDS = 3000;

// Found as the user sees it: a dialog owned by the main dialog, captioned "File" or
// "NAME - File".
HWND find_file_window()
{
    for (HWND window : dialogs_named("File"))
        if (GetWindow(window, GW_OWNER) == main_window.main_dialog)
            return window;
    return nullptr;
}

void CALLBACK close_file_window(HWND, UINT, UINT_PTR, DWORD)
{
    KillTimer(nullptr, fallback_timer);
    fallback_timer = 0;
    if (HWND window = find_file_window()) {
        fallback_closed = true;
        SendMessageA(GetDlgItem(window, IDCANCEL), BM_CLICK, 0, 0);
    }
}

// A thread timer fires inside the File window's own loop once it is idle; the actions
// run there, and the window is closed with its Close button unless they closed it.
void CALLBACK drive_file_window(HWND, UINT, UINT_PTR, DWORD)
{
    HWND window = find_file_window();
    if (!window)
        return;
    KillTimer(nullptr, driver_timer);
    driver_timer = 0;
    file_window_appeared = true;
    main_window_was_disabled = !IsWindowEnabled(main_window.main_dialog);
    paint_now(window);
    if (pending_actions)
        pending_actions(window);
    if (!close_by_driver)
        fallback_timer = SetTimer(nullptr, 0, FALLBACK_MILLISECONDS, close_file_window);
    else if (find_file_window())
        SendMessageA(GetDlgItem(window, IDCANCEL), BM_CLICK, 0, 0);
}

// Runs `open` (which opens the window and returns when it is closed), with `actions`
// inside the window. Returns whether the window appeared.
bool run_file_window(const std::function<void()>& open, const std::function<void(HWND)>& actions)
{
    pending_actions = actions;
    file_window_appeared = false;
    fallback_closed = false;
    driver_timer = SetTimer(nullptr, 0, 10, drive_file_window);
    open();
    if (driver_timer)
        KillTimer(nullptr, driver_timer);
    driver_timer = 0;
    if (fallback_timer)
        KillTimer(nullptr, fallback_timer);
    fallback_timer = 0;
    pending_actions = nullptr;
    close_by_driver = true;
    pump_messages();
    EXPECT_EQ(find_file_window(), nullptr) << "the File window is closed";
    return file_window_appeared;
}

bool run_view(const FileView& view, const std::function<void(HWND)>& actions)
{
    return run_file_window([&] { show_file_window(view); }, actions);
}

// ---------------------------------------------------------------------------
// Reading the text back from the pixels

// A cell's pixels as ink (true) or paper.
using CellBits = std::vector<bool>;

CellBits cell_bits(const Picture& picture, int x, int y, const std::function<bool(COLORREF)>& ink)
{
    CellBits bits;
    for (int dy = 0; dy < spectrum_cell.row_height; ++dy)
        for (int dx = 0; dx < spectrum_cell.char_width; ++dx)
            bits.push_back(ink(picture.at(x + dx, y + dy)));
    return bits;
}

// Every glyph of the Spectrum font as it draws, black on white.
std::vector<CellBits> font_glyphs()
{
    Canvas canvas(spectrum_cell.char_width * 96, spectrum_cell.row_height);
    HGDIOBJ old_font = SelectObject(canvas.dc, spectrum_font);
    SetTextColor(canvas.dc, RGB(0, 0, 0));
    SetBkColor(canvas.dc, RGB(255, 255, 255));
    for (int code = 32; code < 128; ++code) {
        char c = char(code);
        TextOutA(canvas.dc, (code - 32) * spectrum_cell.char_width, 0, &c, 1);
    }
    SelectObject(canvas.dc, old_font);
    Picture picture = canvas.picture();
    std::vector<CellBits> glyphs;
    for (int code = 32; code < 128; ++code)
        glyphs.push_back(cell_bits(picture, (code - 32) * spectrum_cell.char_width, 0, is_dark));
    return glyphs;
}

bool is_mark_paper(COLORREF c)
{
    return GetRValue(c) < 0x40 && GetGValue(c) < 0x40 && GetBValue(c) > 0xC0;
}

bool is_light(COLORREF c)
{
    return !is_dark(c) && !is_mark_paper(c);
}

char glyph_code(const std::vector<CellBits>& glyphs, const CellBits& bits)
{
    for (size_t i = 0; i < glyphs.size(); ++i)
        if (glyphs[i] == bits)
            return char(32 + i);
    return 0;
}

// A cell as the model's test writes it: a glyph as itself, an inverse letter as [A], a
// mark's letters in braces (closed by the caller), a block graphic as \ and its bits.
std::string read_cell(const Picture& picture, int x, int y, const std::vector<CellBits>& glyphs, bool& in_mark)
{
    std::string text;
    bool mark =
        count_pixels(picture, {x, y, x + spectrum_cell.char_width, y + spectrum_cell.row_height}, is_mark_paper) > 0;
    if (in_mark && !mark)
        text += "}";
    if (!in_mark && mark)
        text += "{";
    in_mark = mark;
    if (mark) {
        char c = glyph_code(glyphs, cell_bits(picture, x, y, is_light));
        return text + (c ? c : '?');
    }
    if (char c = glyph_code(glyphs, cell_bits(picture, x, y, is_dark)))
        return text + c;
    if (char c = glyph_code(glyphs, cell_bits(picture, x, y, is_light)))
        return text + "[" + c + "]";
    // A block graphic: each quarter of the design square all ink or all paper.
    DesignSquare square = design_square(spectrum_cell.char_width, spectrum_cell.row_height);
    int half = square.size / 2;
    const struct {
        uint8_t bit;
        int dx, dy;
    } quarters[] = {{QUADRANT_TOP_LEFT, 0, 0}, {QUADRANT_TOP_RIGHT, half, 0}, {QUADRANT_BOTTOM_LEFT, 0, half},
                    {QUADRANT_BOTTOM_RIGHT, half, half}};
    int bits = 0;
    for (auto q : quarters) {
        RECT area = {x + square.left + q.dx, y + square.top + q.dy, x + square.left + q.dx + half,
                     y + square.top + q.dy + half};
        int dark = count_pixels(picture, area, is_dark);
        if (dark == half * half)
            bits |= q.bit;
        else if (dark != 0)
            return text + "?";
    }
    return text + "\\" + "0123456789ABCDEF"[bits];
}

// The rows the text area shows now, read from the screen; trailing paper trimmed.
std::vector<std::string> shown_rows(HWND window)
{
    HWND list = GetDlgItem(window, IDC_FILE_TEXT);
    paint_now(list);
    Picture picture = capture_window(list);
    std::vector<CellBits> glyphs = font_glyphs();
    std::vector<std::string> rows;
    int columns = picture.width / spectrum_cell.char_width;
    int top = int(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
    int count = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int row = 0; row < picture.height / spectrum_cell.row_height && top + row < count; ++row) {
        std::string text;
        bool in_mark = false;
        for (int column = 0; column < columns; ++column)
            text += read_cell(picture, column * spectrum_cell.char_width, row * spectrum_cell.row_height, glyphs,
                              in_mark);
        if (in_mark)
            text += "}";
        text.erase(text.find_last_not_of(' ') + 1);
        rows.push_back(text);
    }
    return rows;
}

// Every row of the text, scrolling down a page at a time as the user would.
std::vector<std::string> all_rows(HWND window)
{
    HWND list = GetDlgItem(window, IDC_FILE_TEXT);
    int count = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
    std::vector<std::string> rows;
    SendMessageA(list, WM_VSCROLL, SB_TOP, 0);
    while (int(rows.size()) < count) {
        int top = int(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
        std::vector<std::string> shown = shown_rows(window);
        if (shown.empty() || top > int(rows.size()))
            break;
        size_t before = rows.size();
        for (size_t i = rows.size() - size_t(top); i < shown.size(); ++i)
            rows.push_back(shown[i]);
        if (rows.size() == before)
            break;
        SendMessageA(list, WM_VSCROLL, SB_PAGEDOWN, 0);
    }
    return rows;
}

// ---------------------------------------------------------------------------
// The samples

class FileWindowTest : public MainDialogTest {
public:
    void SetUp() override
    {
        MainDialogTest::SetUp();
        std::string path = sample_path("healthy.mdr");
        open_image_path(path.c_str());
        paint_now(main_window.main_dialog);
    }
    // Selects the row of the entry named `name` with a click, as the user does.
    void select(const char* name)
    {
        RECT r = row_rect(name);
        click(main_window.catalogue_list, r.left + 40, (r.top + r.bottom) / 2);
        paint_now(main_window.main_dialog);
        ASSERT_GE(selection.selected_file, 0) << name;
    }
    RECT row_rect(const char* name)
    {
        std::string padded(name);
        padded.resize(10, ' ');
        std::vector<std::vector<std::string>> rows = list_rows(main_window.catalogue_list);
        RECT r = {};
        for (size_t i = 0; i < rows.size() && r.bottom == r.top; ++i)  // the first of that name
            if (rows[i][2] == padded) {
                r.left = LVIR_BOUNDS;
                SendMessageA(main_window.catalogue_list, LVM_GETITEMRECT, WPARAM(i), LPARAM(&r));
            }
        EXPECT_GT(r.bottom, r.top) << name << " is listed";
        return r;
    }
    FileView view_of_selected() const { return view_file(cartridge_image, catalogue, selection.selected_file, false); }
};

class FileWindowDpi144Test : public FileWindowTest {};

// The lines of the view that hold only characters, as the window shows them.
std::vector<std::string> plain_lines(const FileView& view)
{
    std::vector<std::string> lines;
    for (const SpectrumText& line : view.lines) {
        bool plain = true;
        for (char c : line)
            plain = plain && uint8_t(c) >= 32 && uint8_t(c) < 128;
        // A trailing space ("CLS ") looks as the paper after the line does.
        if (plain)
            lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    }
    return lines;
}

// A row without the spaces before it: listings right-align their line numbers.
std::string without_indent(const std::string& row)
{
    return row.substr(std::min(row.size(), row.find_first_not_of(' ')));
}

// `line` on consecutive rows, `columns` characters a row.
bool shows_wrapped(const std::vector<std::string>& rows, const std::string& line, int columns)
{
    std::vector<std::string> pieces;
    for (size_t at = 0; at == 0 || at < line.size(); at += size_t(columns)) {
        std::string piece = line.substr(at, size_t(columns));
        pieces.push_back(piece.substr(0, piece.find_last_not_of(' ') + 1));
    }
    for (size_t first = 0; first + pieces.size() <= rows.size(); ++first)
        if (std::equal(pieces.begin(), pieces.end(), rows.begin() + long(first)))
            return true;
    return false;
}

// Opens the window on the selected entry and reads every row back: each line of the
// view that holds only characters is there, wrapped at the window's width. Returns the rows.
std::vector<std::string> expect_view_shown(const FileView& view)
{
    std::vector<std::string> rows;
    int columns = 0;
    EXPECT_TRUE(run_file_window([] { view_selected_file(); }, [&](HWND window) {
        EXPECT_EQ(IsWindowVisible(GetDlgItem(window, IDC_FILE_PICTURE)) != FALSE, view.kind == FILE_VIEW_SCREEN);
        EXPECT_EQ(IsWindowEnabled(GetDlgItem(window, IDC_SAVE_PICTURE)) != FALSE, view.kind == FILE_VIEW_SCREEN);
        columns = file_window_state.layout.columns;
        rows = all_rows(window);
    }));
    std::vector<std::string> lines = plain_lines(view);
    EXPECT_FALSE(lines.empty());
    for (const std::string& line : lines)
        EXPECT_TRUE(shows_wrapped(rows, line, columns)) << line;
    return rows;
}

// ---------------------------------------------------------------------------
// Opening and closing

TEST_F(FileWindowTest, view_file_is_the_menus_first_item_and_its_default)
{
    for (const char* name : {(const char*)nullptr, "demo"}) {
        if (name)
            select(name);
        HMENU menu = load_catalogue_menu();
        HMENU items = GetSubMenu(menu, 0);
        EXPECT_EQ(GetMenuItemID(items, 0), UINT(IDM_VIEW_FILE));
        EXPECT_EQ(GetMenuDefaultItem(items, FALSE, name ? 0 : GMDI_USEDISABLED), UINT(IDM_VIEW_FILE));
        EXPECT_NE(GetMenuState(items, IDM_VIEW_FILE, MF_BYCOMMAND) & MF_DEFAULT, 0u);
        char text[64] = {};
        GetMenuStringA(items, IDM_VIEW_FILE, text, sizeof text, MF_BYCOMMAND);
        EXPECT_STREQ(text, "&View file...\tEnter");
        EXPECT_EQ((GetMenuState(items, IDM_VIEW_FILE, MF_BYCOMMAND) & MF_GRAYED) != 0, name == nullptr)
            << "greyed with nothing selected";
        DestroyMenu(menu);
    }
}

TEST_F(FileWindowTest, the_menu_a_double_click_and_enters_command_open_it_modal_over_the_main_window)
{
    struct {
        const char* how;
        std::function<void(FileWindowTest&)> open;
    } ways[] = {
        {"View file... in the menu", [](FileWindowTest&) { run_catalogue_command(IDM_VIEW_FILE); }},
        {"a double click on the row",
         [](FileWindowTest& t) {
             RECT r = t.row_rect("demo");
             double_click(main_window.catalogue_list, r.left + 40, (r.top + r.bottom) / 2);
         }},
        {"Enter's command",
         [](FileWindowTest&) { SendMessageA(main_window.main_dialog, WM_COMMAND, IDM_VIEW_FILE, 0); }},
        {"Enter on the list, through the program's message loop",
         [](FileWindowTest&) {
             SetForegroundWindow(main_window.main_dialog);
             SetFocus(main_window.catalogue_list);
             send_key(VK_RETURN);
             pump_messages();
         }},
    };
    select("demo");
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        main_window_was_disabled = false;
        std::vector<std::string> rows;
        EXPECT_TRUE(run_file_window([&] { way.open(*this); }, [&](HWND window) { rows = shown_rows(window); }));
        EXPECT_TRUE(main_window_was_disabled) << "modal: the main window waits";
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(without_indent(rows[0]), "10 REM Loopcart demo");
        EXPECT_TRUE(IsWindowEnabled(main_window.main_dialog));
    }
}

TEST_F(FileWindowTest, nothing_opens_without_a_selection)
{
    EXPECT_FALSE(run_file_window([] { SendMessageA(main_window.main_dialog, WM_COMMAND, IDM_VIEW_FILE, 0); }, nullptr));
    RECT r = {};
    GetClientRect(main_window.catalogue_list, &r);
    EXPECT_FALSE(run_file_window([&] { double_click(main_window.catalogue_list, 40, r.bottom - 3); }, nullptr))
        << "a double click below the rows";
}

TEST_F(FileWindowTest, escape_and_close_close_it)
{
    select("demo");
    struct {
        const char* how;
        std::function<void(HWND)> close;
    } ways[] = {
        // Posted to the text, which has the focus: the window's own loop turns it into Cancel.
        {"Escape", [](HWND window) {
             HWND focus = GetFocus();
             EXPECT_EQ(focus, GetDlgItem(window, IDC_FILE_TEXT)) << "the text has the focus";
             PostMessageA(focus, WM_KEYDOWN, VK_ESCAPE, 1);
             PostMessageA(focus, WM_KEYUP, VK_ESCAPE, LPARAM(0xC0000001));
         }},
        {"Close", [](HWND window) {
             EXPECT_EQ(window_text(GetDlgItem(window, IDCANCEL)), "Close");
             PostMessageA(GetDlgItem(window, IDCANCEL), BM_CLICK, 0, 0);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        close_by_driver = false;
        EXPECT_TRUE(run_file_window([] { view_selected_file(); }, way.close));
        EXPECT_FALSE(fallback_closed) << "still open " << FALLBACK_MILLISECONDS << " ms later";
    }
}

// ---------------------------------------------------------------------------
// What it shows

TEST_F(FileWindowTest, the_program_lists_in_spectrum_characters_line_by_line)
{
    select("demo");
    FileView view = view_of_selected();
    ASSERT_EQ(view.kind, FILE_VIEW_PROGRAM);
    std::vector<std::string> rows = expect_view_shown(view);
    for (const char* line : {"10 REM Loopcart demo", "20 BORDER 1: PAPER 1: INK 7: CLS",
                              "30 LOAD *\"m\";1;\"screen\"SCREEN$", "130 PAUSE 0: GO TO 20",
                              "1000 DATA 120,85,240,99,180"}) {
        bool found = false;
        for (const std::string& row : rows)
            found = found || without_indent(row) == line;
        EXPECT_TRUE(found) << line;
    }
}

TEST_F(FileWindowTest, arrays_the_stream_and_a_screens_line_show_the_text_of_their_view)
{
    struct {
        const char* name;
        FileViewKind kind;
    } entries[] = {{"scores", FILE_VIEW_NUMBER_ARRAY}, {"names", FILE_VIEW_CHARACTER_ARRAY}, {"log", FILE_VIEW_STREAM},
                   {"screen", FILE_VIEW_SCREEN}};
    for (auto entry : entries) {
        SCOPED_TRACE(entry.name);
        select(entry.name);
        FileView view = view_of_selected();
        EXPECT_EQ(view.kind, entry.kind);
        expect_view_shown(view);
    }
}

// Each kind of code as the window draws it, read back from its pixels.
void expect_codes_drawn()
{
    FileView view = {};
    view.kind = FILE_VIEW_STREAM;
    view.lines = {"\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x8E\x8F",
                  "A\x90\x91\xA4" "B",
                  std::string("\x10\x02X\x16\x03\x04Y\x06", 8),
                  "\x60\x7F^ \x80.", ""};
    std::vector<std::string> rows;
    EXPECT_TRUE(run_view(view, [&](HWND window) { rows = shown_rows(window); }));
    std::vector<std::string> expected = {"\\1\\2\\3\\4\\5\\6\\7\\8\\9\\A\\B\\C\\D\\E\\F", "A[A][B][U]B",
                                         "{ink 2}X{at 3,4}Y{cma}", "\x60\x7F^  .", ""};
    EXPECT_EQ(rows, expected);
}

TEST_F(FileWindowTest, block_graphics_udgs_and_controls_are_drawn_as_the_spectrum_shows_them)
{
    expect_codes_drawn();
}

TEST_F(FileWindowDpi144Test, block_graphics_udgs_and_controls_are_drawn_at_the_larger_font)
{
    expect_codes_drawn();
}

TEST_F(FileWindowTest, where_the_view_stops_is_said_in_red_below_the_text)
{
    FileView view = {};
    view.kind = FILE_VIEW_PROGRAM;
    view.lines = {"10 REM"};
    view.stop = "Record 1 is missing: the listing stops at line 10.";
    for (bool stops : {true, false}) {
        if (!stops)
            view.stop.clear();
        EXPECT_TRUE(run_view(view, [&](HWND window) {
            HWND stop = GetDlgItem(window, IDC_FILE_STOP);
            EXPECT_EQ(IsWindowVisible(stop) != FALSE, stops);
            if (!stops)
                return;
            EXPECT_EQ(window_text(stop), view.stop);
            Picture picture = capture_window(stop);
            EXPECT_GT(count_pixels(picture, {0, 0, picture.width, picture.height}, is_red), 0);
        }));
    }
}

TEST_F(FileWindowTest, a_damaged_file_is_shown_as_far_as_it_goes_and_says_where_it_stops)
{
    std::string path = sample_path("damaged.mdr");
    open_image_path(path.c_str());
    paint_now(main_window.main_dialog);
    select("gap");  // CODE whose middle record is lost: its record 0 is there
    FileView view = view_of_selected();
    ASSERT_FALSE(view.stop.empty());
    EXPECT_TRUE(run_file_window([] { view_selected_file(); }, [&](HWND window) {
        HWND stop = GetDlgItem(window, IDC_FILE_STOP);
        EXPECT_TRUE(IsWindowVisible(stop));
        EXPECT_EQ(window_text(stop), view.stop);
        EXPECT_FALSE(shown_rows(window).empty());
    }));
}

// The whole stop sentence shows in its line, wrapped where it is long; no ellipsis.
void expect_stop_shown_whole(HWND window, const std::string& sentence)
{
    HWND stop = GetDlgItem(window, IDC_FILE_STOP);
    EXPECT_TRUE(IsWindowVisible(stop));
    EXPECT_EQ(window_text(stop), sentence);
    EXPECT_EQ(GetWindowLongPtrA(stop, GWL_STYLE) & SS_ELLIPSISMASK, 0) << "no ellipsis hides the end";
    RECT line = {};
    GetClientRect(stop, &line);
    HDC dc = GetDC(stop);
    HGDIOBJ old_font = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(stop, WM_GETFONT, 0, 0)));
    RECT needed = {0, 0, line.right, 0};
    DrawTextA(dc, sentence.c_str(), int(sentence.size()), &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old_font);
    ReleaseDC(stop, dc);
    EXPECT_LE(needed.bottom, line.bottom) << "every line of the sentence shows";
    EXPECT_LE(needed.right, line.right);
    // The buttons stay below it.
    RECT stop_box = {}, close_box = {};
    GetWindowRect(stop, &stop_box);
    GetWindowRect(GetDlgItem(window, IDCANCEL), &close_box);
    EXPECT_LE(stop_box.bottom, close_box.top);
}

TEST_F(FileWindowTest, a_long_stop_sentence_wraps_and_pushes_the_buttons_down)
{
    FileView view = {};
    view.kind = FILE_VIEW_STREAM;
    view.lines.push_back("TEXT");
    view.stop = "the stream stops after record 3 of 97 (records 0-96 are its records by number, "
                "record 4 is missing and records 5-96 lie beyond the gap); each record past the gap "
                "is named in the check, which lists the sectors of every record it found";
    EXPECT_TRUE(run_view(view, [&](HWND window) { expect_stop_shown_whole(window, view.stop); }));
}

// ---------------------------------------------------------------------------
// Selecting, copying and finding, from the keyboard

namespace {

// The key through the queue, as typed while the text has the keyboard.
void type_key(HWND list, WORD key, const std::vector<WORD>& held = {})
{
    SetFocus(list);
    send_key(key, held);
    pump_messages();
}

std::wstring clipboard_text()
{
    std::wstring text;
    if (!OpenClipboard(nullptr))
        return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

std::wstring with_crlf(const std::string& text)
{
    std::wstring wide = widened(text);
    std::wstring crlf;
    for (wchar_t c : wide)
        crlf += c == L'\n' ? std::wstring(L"\r\n") : std::wstring(1, c);
    return crlf;
}

std::vector<int> selected_rows_of(HWND list)
{
    std::vector<int> rows(size_t(SendMessageA(list, LB_GETSELCOUNT, 0, 0)));
    if (!rows.empty())
        SendMessageA(list, LB_GETSELITEMS, WPARAM(rows.size()), reinterpret_cast<LPARAM>(rows.data()));
    return rows;
}

}  // namespace

TEST_F(FileWindowTest, the_title_names_the_file_and_its_text_is_selected_and_copied)
{
    select("demo");
    FileView view = view_of_selected();
    EXPECT_TRUE(run_file_window([] { view_selected_file(); }, [&](HWND window) {
        EXPECT_EQ(window_text(window), "demo - File");
        HWND list = GetDlgItem(window, IDC_FILE_TEXT);
        const int rows = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
        ASSERT_GT(rows, 3);
        // Ctrl+A, Ctrl+C: all of it, as "Save as text..." writes it, lines ended \r\n.
        type_key(list, 'A', {VK_CONTROL});
        EXPECT_EQ(int(selected_rows_of(list).size()), rows);
        type_key(list, 'C', {VK_CONTROL});
        EXPECT_EQ(clipboard_text(), with_crlf(file_view_text(view)));
        // Home, Down, then Shift+Down twice: the second to fourth rows, drawn inverted.
        type_key(list, VK_HOME);
        type_key(list, VK_DOWN);
        type_key(list, VK_DOWN, {VK_SHIFT});
        type_key(list, VK_DOWN, {VK_SHIFT});
        EXPECT_EQ(selected_rows_of(list), (std::vector<int>{1, 2, 3}));
        type_key(list, 'C', {VK_CONTROL});
        const std::vector<TextRow>& wrapped = file_window_state.rows;
        std::string expected;
        int last_line = -1;
        for (int row : {1, 2, 3})
            if (wrapped[size_t(row)].line != last_line)
                expected += readable_text(view.lines[size_t(last_line = wrapped[size_t(row)].line)]) + "\n";
        EXPECT_EQ(clipboard_text(), with_crlf(expected));
        RECT row_box = {};
        SendMessageA(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row_box));
        Picture picture = capture_window(list);
        EXPECT_GT(count_pixels(picture, row_box, is_dark), (row_box.right - row_box.left) * 2)
            << "a selected row is inverted: mostly dark";
    }));
}

TEST_F(FileWindowTest, a_screen_is_copied_as_a_bitmap)
{
    select("screen");
    FileView view = view_of_selected();
    ASSERT_EQ(view.kind, FILE_VIEW_SCREEN);
    EXPECT_TRUE(run_file_window([] { view_selected_file(); }, [&](HWND window) {
        type_key(GetDlgItem(window, IDC_FILE_TEXT), 'C', {VK_CONTROL});
        ASSERT_TRUE(OpenClipboard(nullptr));
        HANDLE data = GetClipboardData(CF_DIB);
        ASSERT_NE(data, nullptr);
        const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(data));
        EXPECT_EQ(header->biWidth, SCREEN_WIDTH);
        EXPECT_EQ(header->biHeight, SCREEN_HEIGHT);
        EXPECT_EQ(header->biBitCount, 8);
        const auto* colours = reinterpret_cast<const RGBQUAD*>(header + 1);
        const auto* pixels = reinterpret_cast<const uint8_t*>(colours + header->biClrUsed);
        int wrong = 0;
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                const RGBQUAD& c = colours[pixels[size_t(SCREEN_HEIGHT - 1 - y) * SCREEN_WIDTH + size_t(x)]];
                const uint32_t rgb = uint32_t(c.rgbRed) << 16 | uint32_t(c.rgbGreen) << 8 | c.rgbBlue;
                wrong += rgb != palette_colour(view.pixels[size_t(y) * SCREEN_WIDTH + size_t(x)]);
            }
        EXPECT_EQ(wrong, 0);
        GlobalUnlock(data);
        CloseClipboard();
    }));
}

TEST_F(FileWindowTest, f1_lists_its_keys)
{
    select("demo");
    EXPECT_TRUE(run_file_window([] { view_selected_file(); }, [&](HWND window) {
        answer_message_box(IDOK);
        type_key(GetDlgItem(window, IDC_FILE_TEXT), VK_F1);
        ASSERT_FALSE(seen_dialogs().empty());
        EXPECT_EQ(seen_dialogs().back().owner, window);
        EXPECT_EQ(seen_dialogs().back().text, FILE_WINDOW_KEYS);
    }));
}

// Ctrl+F asks for the text and selects the first line holding it; F3 the next, round to the
// top; a text no line holds is said so.
TEST_F(FileWindowTest, ctrl_f_finds_a_line_and_f3_the_next)
{
    select("demo");
    FileView view = view_of_selected();
    int first = -1;
    for (size_t line = 0; line < view.lines.size() && first < 0; ++line)
        if (readable_text(view.lines[line]).find("PRINT") != std::string::npos)
            first = int(line);
    ASSERT_GE(first, 0);
    const int second = find_line(view, "print", first);
    ASSERT_NE(second, first);
    EXPECT_TRUE(run_file_window([] { view_selected_file(); }, [&](HWND window) {
        HWND list = GetDlgItem(window, IDC_FILE_TEXT);
        auto answer_find = [](const char* text) {
            then([text] {
                HWND find = FindWindowA("#32770", "Find");
                if (!find || !IsWindowVisible(find))
                    return false;
                SetDlgItemTextA(find, IDC_FIND_TEXT, text);
                PostMessageA(GetDlgItem(find, IDOK), BM_CLICK, 0, 0);
                return true;
            });
        };
        auto line_selected = [&] {
            std::vector<int> rows = selected_rows_of(list);
            return rows.empty() ? -1 : file_window_state.rows[size_t(rows[0])].line;
        };
        answer_find("print");
        type_key(list, 'F', {VK_CONTROL});
        EXPECT_EQ(line_selected(), first);
        type_key(list, VK_F3);
        EXPECT_EQ(line_selected(), second);
        answer_find("no such text");
        answer_message_box(IDOK);
        type_key(list, 'F', {VK_CONTROL});
        EXPECT_EQ(line_selected(), second) << "the selection stays";
        ASSERT_FALSE(seen_dialogs().empty());
        EXPECT_EQ(seen_dialogs().back().text, "Cannot find \"no such text\".");
        EXPECT_EQ(steps_pending(), 0u);
    }));
    forget_steps();
}

// Nothing the user needs is cut: every cell of the longest row lies inside the text's
// client area beside its scroll bar, and the whole stop sentence shows.
TEST_F(FileWindowTest, a_hex_dump_and_its_stop_sentence_show_whole)
{
    std::string path = sample_path("damaged.mdr");
    open_image_path(path.c_str());
    paint_now(main_window.main_dialog);
    for (const char* name : {"gap", "intact"}) {
        SCOPED_TRACE(name);
        select(name);
        FileView view = view_of_selected();
        ASSERT_EQ(view.kind, FILE_VIEW_CODE);
        EXPECT_TRUE(run_file_window([] { view_selected_file(); }, [&](HWND window) {
            HWND list = GetDlgItem(window, IDC_FILE_TEXT);
            RECT client = {};
            GetClientRect(list, &client);
            size_t longest = 0;
            for (const std::vector<TextCell>& line : file_window_state.cells)
                longest = std::max(longest, line.size());
            EXPECT_LE(int(longest) * spectrum_cell.char_width, client.right) << "the longest row fits";
            EXPECT_GE(file_window_state.layout.columns, int(longest));
            if (view.stop.empty())
                EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, IDC_FILE_STOP)));
            else
                expect_stop_shown_whole(window, view.stop);
        }));
    }
}

TEST_F(FileWindowTest, a_long_text_scrolls_to_its_last_line)
{
    FileView view = {};
    view.kind = FILE_VIEW_STREAM;
    for (int i = 1; i <= 100; ++i)
        view.lines.push_back("LINE " + std::to_string(i));
    EXPECT_TRUE(run_view(view, [&](HWND window) {
        HWND list = GetDlgItem(window, IDC_FILE_TEXT);
        std::vector<std::string> rows = shown_rows(window);
        ASSERT_FALSE(rows.empty());
        EXPECT_LT(rows.size(), 100u) << "the window does not grow to 100 rows";
        EXPECT_EQ(rows.front(), "LINE 1");
        // The keys scroll the text, which has the focus: End to the last line, Home back.
        // They select the row they reach; the selection is cleared to read the rows' text.
        for (auto key : {std::make_pair(VK_END, "LINE 100"), std::make_pair(VK_HOME, "LINE 1")}) {
            SendMessageA(list, WM_KEYDOWN, WPARAM(key.first), 1);
            EXPECT_EQ(SendMessageA(list, LB_GETSELCOUNT, 0, 0), 1);
            SendMessageA(list, LB_SETSEL, FALSE, -1);
            rows = shown_rows(window);
            ASSERT_FALSE(rows.empty());
            EXPECT_EQ(key.first == VK_END ? rows.back() : rows.front(), key.second);
        }
        SendMessageA(list, WM_VSCROLL, SB_BOTTOM, 0);
        rows = shown_rows(window);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.back(), "LINE 100");
        EXPECT_EQ(all_rows(window).size(), 100u);
    }));
}

// The screen's pixels, each a square of the picture's scale.
void expect_screen_picture(int scale)
{
    FileView view = view_file(cartridge_image, catalogue, selection.selected_file, false);
    ASSERT_EQ(view.kind, FILE_VIEW_SCREEN);
    ASSERT_EQ(view.pixels.size(), size_t(SCREEN_WIDTH * SCREEN_HEIGHT));
    EXPECT_TRUE(run_file_window([] { view_selected_file(); }, [&](HWND window) {
        HWND picture_control = GetDlgItem(window, IDC_FILE_PICTURE);
        EXPECT_TRUE(IsWindowVisible(picture_control));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, IDC_SAVE_PICTURE)));
        Picture picture = capture_window(picture_control);
        ASSERT_EQ(picture.width, SCREEN_WIDTH * scale);
        ASSERT_EQ(picture.height, SCREEN_HEIGHT * scale);
        int wrong = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                uint32_t rgb = palette_colour(view.pixels[size_t(y / scale) * SCREEN_WIDTH + size_t(x / scale)]);
                if (picture.at(x, y) != RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF) && ++wrong < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y;
            }
        EXPECT_EQ(wrong, 0);
    }));
}

TEST_F(FileWindowTest, a_screen_is_its_pixels_at_twice_their_size)
{
    select("screen");
    expect_screen_picture(2);
}

TEST_F(FileWindowDpi144Test, a_screen_is_its_pixels_at_three_times_their_size)
{
    select("screen");
    expect_screen_picture(3);
}

// ---------------------------------------------------------------------------
// Saving

TEST_F(FileWindowTest, save_as_text_writes_the_readable_lines_through_the_safe_writer)
{
    select("demo");
    FileView view = view_of_selected();
    std::string folder = test_folder();
    start_dialog_script();
    answer_file_dialog(folder + "\\demo.txt");
    EXPECT_TRUE(run_file_window([] { view_selected_file(); }, [&](HWND window) {
        SendMessageA(GetDlgItem(window, IDC_SAVE_TEXT), BM_CLICK, 0, 0);
        ASSERT_EQ(seen_dialogs().size(), 1u);
        EXPECT_EQ(seen_dialogs()[0].owner, window) << "owned by the File window";
        EXPECT_EQ(seen_dialogs()[0].file_name, "demo.txt") << "the entry's name suggested";
        EXPECT_TRUE(find_file_window()) << "the window stays open";
    }));
    expect_script_done();
    std::vector<uint8_t> bytes = read_file_bytes(folder + "\\demo.txt");
    std::string text(bytes.begin(), bytes.end());
    std::string expected;
    for (const SpectrumText& line : view.lines)
        expected += readable_text(line) + "\n";
    EXPECT_EQ(text, expected);
    EXPECT_EQ(without_indent(text).rfind("10 REM Loopcart demo\n", 0), 0u) << "starts with the first line";
    EXPECT_EQ(files_in(folder), std::vector<std::string>{"demo.txt"}) << "no temporary file is left";
}

TEST_F(FileWindowTest, save_picture_writes_the_screen_as_a_png_of_256_by_192)
{
    select("screen");
    FileView view = view_of_selected();
    std::string folder = test_folder();
    start_dialog_script();
    answer_file_dialog(folder + "\\screen.png");
    EXPECT_TRUE(run_file_window([] { view_selected_file(); }, [&](HWND window) {
        SendMessageA(GetDlgItem(window, IDC_SAVE_PICTURE), BM_CLICK, 0, 0);
        ASSERT_EQ(seen_dialogs().size(), 1u);
        EXPECT_EQ(seen_dialogs()[0].file_name, "screen.png") << "the entry's name suggested";
    }));
    expect_script_done();
    std::vector<uint8_t> png = read_file_bytes(folder + "\\screen.png");
    ASSERT_GE(png.size(), 24u);
    const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature, signature + 8, png.begin()));
    auto be32 = [&](size_t at) { return uint32_t(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]; };
    EXPECT_EQ(be32(16), 256u);  // IHDR width
    EXPECT_EQ(be32(20), 192u);  // IHDR height
    EXPECT_EQ(png, png_file(view.pixels, SCREEN_WIDTH, SCREEN_HEIGHT, 1)) << "the screen's own pixels";
    EXPECT_EQ(files_in(folder), std::vector<std::string>{"screen.png"});
}

// ---------------------------------------------------------------------------
// The work area

void expect_inside_work_area()
{
    HWND main = main_window.main_dialog;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(main, MONITOR_DEFAULTTONEAREST), &monitor));
    EXPECT_TRUE(run_file_window([] { view_selected_file(); }, [&](HWND window) {
        RECT r;
        GetWindowRect(window, &r);
        const RECT& work = monitor.rcWork;
        EXPECT_GE(r.left, work.left);
        EXPECT_GE(r.top, work.top);
        EXPECT_LE(r.right, work.right);
        EXPECT_LE(r.bottom, work.bottom);
        // Every control lies inside the client area.
        RECT client;
        GetClientRect(window, &client);
        for (int id : {IDC_FILE_TEXT, IDC_SAVE_TEXT, IDC_SAVE_PICTURE, IDCANCEL}) {
            RECT c = child_rect(window, GetDlgItem(window, id));
            EXPECT_TRUE(c.left >= 0 && c.top >= 0 && c.right <= client.right && c.bottom <= client.bottom) << id;
        }
    }));
}

TEST_F(FileWindowTest, it_fits_the_work_area)
{
    for (const char* name : {"demo", "screen", "log"}) {
        SCOPED_TRACE(name);
        select(name);
        expect_inside_work_area();
    }
}

TEST_F(FileWindowDpi144Test, it_fits_the_work_area_at_144_dpi)
{
    for (const char* name : {"demo", "screen", "log"}) {
        SCOPED_TRACE(name);
        select(name);
        expect_inside_work_area();
    }
}

// ---------------------------------------------------------------------------
// Pictures for the README, taken only when LOOPCART_SCREENSHOT_DIR names a folder: the
// File window on healthy.mdr's program "demo" and on its "screen".

void take_file_window_screenshot(const char* entry, const std::string& name)
{
    const char* folder = std::getenv("LOOPCART_SCREENSHOT_DIR");
    if (!folder || !*folder)
        GTEST_SKIP() << "LOOPCART_SCREENSHOT_DIR is not set";
    EXPECT_TRUE(run_file_window([] { view_selected_file(); }, [&](HWND window) {
        // Pixels off the screen cannot be read back.
        SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        RedrawWindow(window, nullptr, nullptr,
                     RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        Picture picture = capture_window(window, true);
        EXPECT_TRUE(save_bitmap(picture, windows_path(folder) + "\\" + name)) << folder;
    })) << entry;
}

void take_file_window_screenshots(FileWindowTest& test, const char* dpi)
{
    for (const char* entry : {"demo", "screen"}) {
        test.select(entry);
        take_file_window_screenshot(entry, std::string("file_window-") + entry + "-" + dpi + ".bmp");
    }
}

TEST_F(FileWindowTest, screenshot) { take_file_window_screenshots(*this, "96"); }

TEST_F(FileWindowDpi144Test, screenshot) { take_file_window_screenshots(*this, "144"); }

}  // namespace
