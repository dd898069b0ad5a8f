// The dialog script's hook and timer, and the input, pixel, list and file helpers of
// the UI tests.
#include "tests/ui/ui_test_support.h"
#include <commctrl.h>
#include <commdlg.h>
#include <shlobj.h>
#include <cstring>
#include <deque>
#include "ui/main/main_dialog.h"
#include "ui/main/main_keys.h"
#include "ui/main/program_state.h"
#include "tests/support/test_files.h"
#include "tests/support/win32/caption_names.h"
#include "tests/support/win32/wine_path.h"

#ifndef LOOPCART_TEST_OUTPUT_DIR
#error "LOOPCART_TEST_OUTPUT_DIR must name a folder the tests may write to"
#endif

// ---------------------------------------------------------------------------
// The program's state and its main dialog

void destroy_main_dialog()
{
    if (main_window.main_dialog && IsWindow(main_window.main_dialog))
        DestroyWindow(main_window.main_dialog);
    // The handle is cleared because dialog_hook_proc, control() and this function's own test all
    // read it. The pump then clears out what the destruction left in the queue.
    main_window.main_dialog = nullptr;
    pump_messages();
}

// The order matters: the old dialog goes while its state still stands, then the state is reset and
// prepared, and the new dialog is built on it. MainDialogTest::SetUp runs this, so each test
// starts from a fresh window.
HWND recreate_main_dialog()
{
    destroy_main_dialog();
    reset_program_state();
    prepare_main_window(GetModuleHandleA(nullptr));
    HWND dialog = create_main_dialog();
    pump_messages();
    return dialog;
}

// Empties the queue without waiting for more. Timers that are due count as messages here too, so a
// dialog timer's callback can run from inside this loop.
void pump_messages()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Put back for whoever asked for the quit to see it.
            PostQuitMessage(int(message.wParam));
            // Returning ends the loop: the next PeekMessageA would find the quit message just
            // posted, and it would be taken out and posted again without end.
            return;
        }
        // The main window's own handling comes first, and a message it takes is not dispatched a
        // second time.
        if (!handle_main_window_message(message))
            DispatchMessageA(&message);
    }
}

void paint_now(HWND window)
{
    // Without RDW_INVALIDATE, just the areas already marked for painting are drawn. A test that
    // reads pixels after this therefore notices when the program forgot to invalidate something.
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

HWND control(int id)
{
    return GetDlgItem(main_window.main_dialog, id);
}

std::string window_text(HWND window)
{
    char text[1024] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::wstring wide_window_text(HWND window)
{
    wchar_t text[1024] = {};
    GetWindowTextW(window, text, 1024);
    return text;
}

bool is_visible(HWND window)
{
    // Reads the window's own style bit. IsWindowVisible would also ask whether its parents are
    // visible, and so give FALSE for a shown control in a hidden dialog.
    return (GetWindowLongPtrA(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

// ---------------------------------------------------------------------------
// Message boxes and file dialogs, answered from a script

namespace {

// One planned answer. Steps are used from the front, in the order the test planned them, and a
// step stays in place until a dialog of its kind comes.
struct ScriptStep {
    DialogKind kind;
    int button;        // message box
    std::string path;  // file dialog; empty: cancel
};

// A dialog that has been answered but may not have closed yet; `since` is the tick count of its
// answer, or of the last attempt to force it shut.
struct Watched {
    HWND window;
    DWORD since;
};

// A dialog answered but still open after this long is closed by force.
constexpr DWORD STUCK_MILLISECONDS = 3000;

HHOOK dialog_hook;
// Not 0 while the timer runs. dialog_hook_proc starts it for a new dialog, and
// answer_waiting_dialogs stops it once nothing is waiting or watched.
UINT_PTR answer_timer;
std::deque<ScriptStep> script;
std::vector<SeenDialog> seen;
std::vector<HWND> waiting;  // activated, not yet looked at
std::vector<HWND> known;    // looked at; activations again are not new dialogs
std::vector<Watched> watched;
// Called with each dialog recorded in `seen`, before its answer is given, so the dialog is still
// open and can be examined. Empty when no test is looking.
std::function<void(const SeenDialog&)> look_at_dialog;

// Case is ignored, as Windows does with class names. For a null or dead window the buffer stays
// empty and matches none of the names asked for, which first_edit_inside relies on.
bool has_class(HWND window, const char* name)
{
    char class_name[64] = {};
    GetClassNameA(window, class_name, sizeof class_name);
    return lstrcmpiA(class_name, name) == 0;
}

bool contains(const std::vector<HWND>& windows, HWND window)
{
    for (HWND w : windows)
        if (w == window)
            return true;
    return false;
}

// Ids of a message box's controls are 16-bit in its template; compare them so.
HWND child_with_id(HWND parent, int id, const char* class_name)
{
    // Looks at direct children, not deeper ones, and gives the first that matches. A null class
    // name accepts a child of whatever class.
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // With the mask, an id reported as -1 and one reported as 0xFFFF are the same: both become
        // 0xFFFF.
        if ((GetDlgCtrlID(child) & 0xFFFF) == (id & 0xFFFF) && (!class_name || has_class(child, class_name)))
            return child;
    }
    return nullptr;
}

// A message box holds only buttons and statics, one of them its text (id 0xFFFF).
bool is_message_box(HWND window)
{
    // Both tests are needed: the text control must be there, and a child of another class rules
    // the window out. The "Add from tape" dialog, with its list, is therefore left to its own
    // tests.
    if (!child_with_id(window, 0xFFFF, "Static"))
        return false;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (!has_class(child, "Button") && !has_class(child, "Static"))
            return false;
    return true;
}

// The Explorer-style file dialog: its file-name box is control 1148.
bool is_file_dialog(HWND window)
{
    return child_with_id(window, 1148, nullptr) != nullptr;
}

UINT message_box_icon(HWND box)
{
    struct Known {
        LPCSTR resource;
        UINT style;
    };
    const Known icons[] = {{IDI_HAND, MB_ICONERROR},
                           {IDI_EXCLAMATION, MB_ICONWARNING},
                           {IDI_ASTERISK, MB_ICONINFORMATION},
                           {IDI_QUESTION, MB_ICONQUESTION}};
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!has_class(child, "Static"))
            continue;
        HICON icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
        if (!icon)
            continue;
        // LoadIconA gives the same shared handle each time for a system icon, so comparing handles
        // is enough to recognise it. An icon outside this table, or no icon, ends in 0.
        for (const Known& k : icons)
            if (LoadIconA(nullptr, k.resource) == icon)
                return k.style;
    }
    return 0;
}

// Searches depth first, starting with the window itself, because the edit of a combo box can lie
// several windows down. A null window gives null, so the result of child_with_id can be passed
// straight in.
HWND first_edit_inside(HWND window)
{
    if (has_class(window, "Edit"))
        return window;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (HWND edit = first_edit_inside(child))
            return edit;
    return nullptr;
}

// The shell view and toolbar inside a file dialog also have id 1: the OK
// button is the one among the dialog's direct Button children.
void press(HWND dialog, int id)
{
    HWND button = child_with_id(dialog, id, "Button");
    // Posted, not sent: the timer callback that is answering finishes first, and the dialog's own
    // modal loop then handles the command as it would a click.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// What closes a box nobody expected: Cancel, else No, else OK.
void dismiss_message_box(HWND box)
{
    for (int id : {IDCANCEL, IDNO, IDOK}) {
        if (child_with_id(box, id, "Button")) {
            press(box, id);
            return;
        }
    }
    // A box with none of the three buttons is asked to close instead. If it stays open, the stuck
    // check in answer_waiting_dialogs reports it.
    PostMessageA(box, WM_CLOSE, 0, 0);
}

// Copies the texts while the dialog is open, so tests can check them after it has closed; the
// window handles in the result are good just as long as the windows live. Fields that belong to
// the other kind of dialog stay empty or zero.
SeenDialog describe(HWND window, DialogKind kind)
{
    SeenDialog d = {};
    d.kind = kind;
    d.window = window;
    d.owner = GetWindow(window, GW_OWNER);
    d.caption = window_text(window);
    if (kind == DIALOG_MESSAGE_BOX) {
        d.text = window_text(child_with_id(window, 0xFFFF, "Static"));
        d.wide_text = wide_window_text(child_with_id(window, 0xFFFF, "Static"));
        d.icon = message_box_icon(window);
        for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (has_class(child, "Button") && IsWindowVisible(child))
                d.buttons.push_back(GetDlgCtrlID(child) & 0xFFFF);
    } else {
        if (HWND edit = first_edit_inside(child_with_id(window, 1148, nullptr)))
            d.file_name = narrowed(wide_window_text(edit));
        if (HWND types = child_with_id(window, 1136, "ComboBox")) {
            d.file_type = window_text(types);
            int count = int(SendMessageA(types, CB_GETCOUNT, 0, 0));
            for (int i = 0; i < count; ++i) {
                char line[256] = {};
                // CB_GETLBTEXT takes no buffer size, so the length is checked first. It leaves out
                // the terminator: 255 characters just fit in 256 bytes, 256 do not. A line too
                // long is still listed, as an empty text, so the later entries keep their
                // positions.
                if (SendMessageA(types, CB_GETLBTEXTLEN, WPARAM(i), 0) < LRESULT(sizeof line))
                    SendMessageA(types, CB_GETLBTEXT, WPARAM(i), LPARAM(line));
                d.file_types.push_back(line);
            }
        }
        wchar_t folder[MAX_PATH] = {};
        // The result is negative when the folder has no path to give; `folder` then stays empty.
        if (SendMessageW(window, CDM_GETFOLDERPATH, MAX_PATH, LPARAM(folder)) > 0)
            d.folder = folder;
    }
    return d;
}

// Decides what kind of dialog has come, records it, shows it to the test's callback and then
// answers it. The answer must come last, since it ends the dialog that the other steps read.
void answer(HWND window)
{
    DialogKind kind;
    if (is_message_box(window))
        kind = DIALOG_MESSAGE_BOX;
    else if (is_file_dialog(window))
        kind = DIALOG_FILE;
    else
        return;  // another dialog (the program's own): its tests drive it
    SeenDialog d = describe(window, kind);
    // The kind must match the front step. If a message box comes while a file dialog is planned,
    // the box is dismissed as unexpected and the file step stays for the dialog it was meant for.
    bool fits = !script.empty() && script.front().kind == kind;
    ScriptStep step = fits ? script.front() : ScriptStep{kind, IDCANCEL, ""};
    if (fits)
        script.pop_front();
    d.expected = fits;
    seen.push_back(d);
    if (look_at_dialog)
        look_at_dialog(d);
    // Put on watch before the answer, so a dialog that refuses it, such as a file dialog that
    // rejects the path, is closed in the end and does not block the test for ever.
    watched.push_back({window, GetTickCount()});
    if (kind == DIALOG_MESSAGE_BOX) {
        if (fits)
            press(window, step.button);
        else
            dismiss_message_box(window);
    } else if (step.path.empty()) {
        // An empty path stands for Cancel, both from cancel_file_dialog and from the step made up
        // for an unplanned dialog.
        press(window, IDCANCEL);
    } else {
        // The text is set at once while OK is posted, so the path is in place by the time the
        // dialog handles the button.
        SetWindowTextW(first_edit_inside(child_with_id(window, 1148, nullptr)), widened(step.path).c_str());
        press(window, IDOK);
    }
}

void CALLBACK answer_waiting_dialogs(HWND, UINT, UINT_PTR, DWORD)
{
    // Answering may open a nested modal loop (the file dialog's own prompt)
    // that calls here again: take one dialog at a time off the list.
    while (!waiting.empty()) {
        HWND window = waiting.front();
        waiting.erase(waiting.begin());
        // The dialog may have closed between its activation and this tick.
        if (IsWindow(window))
            answer(window);
    }
    // Unsigned subtraction below keeps the elapsed time right even when the tick count wraps round
    // to 0.
    DWORD now = GetTickCount();
    for (size_t i = 0; i < watched.size();) {
        Watched& w = watched[i];
        if (!IsWindow(w.window)) {
            // The index stays put, because the next entry has moved into this place.
            watched.erase(watched.begin() + long(i));
            continue;
        }
        // Still open long after its answer, and not behind a box of its own.
        if (now - w.since > STUCK_MILLISECONDS && IsWindowEnabled(w.window)) {
            ADD_FAILURE() << "a dialog stayed open after its answer: \"" << window_text(w.window) << "\"";
            if (is_message_box(w.window))
                dismiss_message_box(w.window);
            else
                press(w.window, IDCANCEL);
            // The wait starts again, so a dialog that survives this is reported once every three
            // seconds and not on each 10 ms tick.
            w.since = now;
        }
        ++i;
    }
    // Watched dialogs keep the timer alive after the last answer; without that, nothing would
    // notice one that stays open.
    if (waiting.empty() && watched.empty() && answer_timer) {
        KillTimer(nullptr, answer_timer);
        answer_timer = 0;
    }
}

LRESULT CALLBACK dialog_hook_proc(int code, WPARAM wparam, LPARAM lparam)
{
    // For the two codes handled below, wparam is the window's handle. Other codes give it other
    // meanings, so it is used only after the code is checked.
    HWND window = reinterpret_cast<HWND>(wparam);
    if (code == HCBT_ACTIVATE && has_class(window, "#32770") && window != main_window.main_dialog &&
        !contains(known, window)) {
        // Answered from a timer, inside the dialog's own modal loop, once it
        // has finished setting itself up.
        known.push_back(window);
        waiting.push_back(window);
        if (!answer_timer)
            answer_timer = SetTimer(nullptr, 0, 10, answer_waiting_dialogs);
    } else if (code == HCBT_DESTROYWND) {
        // Windows can give a destroyed window's handle to a new one. Left in `known`, it would
        // make a later dialog look already handled, and no one would answer it.
        for (size_t i = 0; i < known.size(); ++i)
            if (known[i] == window)
                known.erase(known.begin() + long(i));
    }
    // The result of the next hook is passed on, so this hook watches activations and destructions
    // without blocking them.
    return CallNextHookEx(dialog_hook, code, wparam, lparam);
}

}  // namespace

void install_dialog_hook()
{
    // The hook covers the calling thread, so dialogs opened by other threads are not seen. A
    // second call while it is installed does nothing.
    if (!dialog_hook)
        dialog_hook = SetWindowsHookExA(WH_CBT, dialog_hook_proc, nullptr, GetCurrentThreadId());
}

void remove_dialog_hook()
{
    if (dialog_hook)
        UnhookWindowsHookEx(dialog_hook);
    dialog_hook = nullptr;
}

// Begins a new stretch of a test: plans, records and callback are dropped. `waiting`, `known` and
// `watched` are kept, as they follow windows that may still be open. Call expect_script_done first
// if the earlier stretch is to be checked.
void start_dialog_script()
{
    script.clear();
    seen.clear();
    look_at_dialog = nullptr;
}

void answer_message_box(int button)
{
    script.push_back({DIALOG_MESSAGE_BOX, button, ""});
}

void answer_file_dialog(const std::string& path)
{
    // For a file dialog answer() goes by the path and not by the button.
    script.push_back({DIALOG_FILE, IDOK, path});
}

void cancel_file_dialog()
{
    script.push_back({DIALOG_FILE, IDCANCEL, ""});
}

// Stays in force for each later dialog until start_dialog_script clears it, so it is set after
// that call.
void on_dialog_seen(std::function<void(const SeenDialog&)> look)
{
    look_at_dialog = std::move(look);
}

// Refers to the live record, which start_dialog_script empties; copy what must outlast that.
const std::vector<SeenDialog>& seen_dialogs()
{
    return seen;
}

// Checks both ways: planned answers that were not used, and dialogs that no step matched. It
// clears nothing, so MainDialogTest::TearDown checks the same record again unless a new script was
// started.
void expect_script_done()
{
    EXPECT_TRUE(script.empty()) << script.size() << " expected dialog(s) never came";
    for (const SeenDialog& d : seen)
        EXPECT_TRUE(d.expected) << "unexpected " << (d.kind == DIALOG_FILE ? "file dialog" : "message box")
                                << ": caption \"" << d.caption << "\", text \"" << d.text << "\"";
}

void MainDialogTest::SetUp()
{
    // Comes before the dialog is made, so that a box shown during creation is recorded in this
    // test's script.
    start_dialog_script();
    dialog = recreate_main_dialog();
    ASSERT_NE(dialog, nullptr);
}

void MainDialogTest::TearDown()
{
    // Checked before the next line empties the record.
    expect_script_done();
    start_dialog_script();
    destroy_main_dialog();
}

// ---------------------------------------------------------------------------
// Input

HDROP make_drop(const std::vector<std::string>& paths, POINT point)
{
    std::vector<std::wstring> names;
    // Each name adds its characters and a terminator. For "C:\a" that is 5 wide characters, 10
    // bytes; with the 20-byte header and the 2 bytes of the closing empty name, the block is 32
    // bytes.
    size_t bytes = sizeof(DROPFILES) + sizeof(wchar_t);  // the list ends with an empty name
    for (const std::string& p : paths) {
        names.push_back(widened(p));
        bytes += (names.back().size() + 1) * sizeof(wchar_t);
    }
    // The zero fill supplies the closing empty name, which the copy loop does not write.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->pt = point;
    drop->fNC = FALSE;
    drop->fWide = TRUE;
    auto* name = reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(drop) + sizeof(DROPFILES));
    for (const std::wstring& n : names) {
        std::memcpy(name, n.c_str(), (n.size() + 1) * sizeof(wchar_t));
        name += n.size() + 1;
    }
    GlobalUnlock(memory);
    // The block is not freed here. It goes with the handle to the receiver of WM_DROPFILES, whose
    // part it is to release it with DragFinish.
    return static_cast<HDROP>(memory);
}

// Sent straight to the window in its client coordinates; the real mouse pointer does not move.
// When the click opens a modal dialog this does not return until that closes, so the answers must
// be planned beforehand.
void click(HWND window, int x, int y)
{
    LPARAM at = MAKELPARAM(x, y);
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(window, WM_LBUTTONUP, 0, at);
}

void double_click(HWND window, int x, int y)
{
    LPARAM at = MAKELPARAM(x, y);
    // Windows reports a double click as down, up, double click, up, so an ordinary click comes
    // first.
    click(window, x, y);
    SendMessageA(window, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageA(window, WM_LBUTTONUP, 0, at);
}

// Goes through the system's input, to whichever window has the keyboard focus. The caller sets the
// focus first and pumps messages afterwards, or the keys are not handled yet.
void send_key(WORD key, const std::vector<WORD>& held)
{
    std::vector<INPUT> inputs;
    auto add = [&inputs](WORD virtual_key, DWORD flags) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = virtual_key;
        input.ki.wScan = WORD(MapVirtualKeyA(virtual_key, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = flags;
        inputs.push_back(input);
    };
    for (WORD h : held)
        add(h, 0);
    add(key, 0);
    add(key, KEYEVENTF_KEYUP);
    // Held keys are released in reverse order. Ctrl+S becomes Ctrl down, S down, S up, Ctrl up:
    // four inputs.
    for (auto h = held.rbegin(); h != held.rend(); ++h)
        add(*h, KEYEVENTF_KEYUP);
    EXPECT_EQ(SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size());
}

// ---------------------------------------------------------------------------
// Pixels

Canvas::Canvas(int w, int h) : width(w), height(h)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    // With the top row first and 32 bits to a pixel, rows need no padding and pixel() can index
    // with y * width + x.
    info.bmiHeader.biHeight = -h;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc = CreateCompatibleDC(nullptr);
    void* memory = nullptr;
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
    bits = static_cast<DWORD*>(memory);
    old_bitmap = SelectObject(dc, bitmap);
}

Canvas::~Canvas()
{
    // A bitmap still selected into a device context cannot be deleted, so the old one is put back
    // first.
    SelectObject(dc, old_bitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

COLORREF Canvas::pixel(int x, int y) const
{
    // The bitmap keeps red in the high byte of the three, COLORREF in the low one: 0x00C00000 here
    // becomes the COLORREF 0x000000C0. The coordinates are not checked, so they must lie inside
    // the canvas.
    DWORD v = bits[y * width + x];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

Picture Canvas::picture() const
{
    // GDI may batch its drawing; it must be finished before the memory is read directly.
    GdiFlush();
    Picture p;
    p.width = width;
    p.height = height;
    p.pixels.reserve(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.pixels.push_back(pixel(x, y));
    return p;
}

Picture capture_window(HWND window, bool with_frame)
{
    RECT r = {};
    if (with_frame)
        GetWindowRect(window, &r);
    else
        GetClientRect(window, &r);
    // A window without area gives an empty picture, and no bitmap of zero size is asked for.
    if (r.right - r.left <= 0 || r.bottom - r.top <= 0)
        return Picture();
    Canvas canvas(r.right - r.left, r.bottom - r.top);
    HDC source = with_frame ? GetWindowDC(window) : GetDC(window);
    BitBlt(canvas.dc, 0, 0, canvas.width, canvas.height, source, 0, 0, SRCCOPY);
    ReleaseDC(window, source);
    return canvas.picture();
}

RECT dialog_units_to_pixels(HWND dialog, const RECT& units)
{
    RECT r = units;
    MapDialogRect(dialog, &r);
    // `units` holds left, top, width and height, as a dialog template does. With base units of 8
    // by 16 pixels, {199, 251, 45, 14} maps to {398, 502, 90, 28}, and the result is {398, 502,
    // 488, 530}.
    return {r.left, r.top, r.left + r.right, r.top + r.bottom};
}

RECT child_rect(HWND parent, HWND child)
{
    RECT r = {};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

int count_pixels(const Picture& picture, const RECT& area, const std::function<bool(COLORREF)>& test)
{
    int count = 0;
    // The area is cut to the picture, so one that reaches outside it is allowed; its right and
    // bottom edges are not counted.
    for (int y = area.top > 0 ? area.top : 0; y < area.bottom && y < picture.height; ++y)
        for (int x = area.left > 0 ? area.left : 0; x < area.right && x < picture.width; ++x)
            if (test(picture.at(x, y)))
                ++count;
    return count;
}

bool is_dark(COLORREF c)
{
    return GetRValue(c) < 0x60 && GetGValue(c) < 0x60 && GetBValue(c) < 0x60;
}

bool is_red(COLORREF c)
{
    return GetRValue(c) >= 0xC0 && GetGValue(c) < 0x60 && GetBValue(c) < 0x60;
}

bool save_bitmap(const Picture& picture, const std::string& path)
{
    // Rows in a BMP file are padded to a multiple of four bytes: 5 pixels take 15 bytes, and (15 +
    // 3) / 4 * 4 gives 16.
    const int row = (picture.width * 3 + 3) / 4 * 4;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = picture.width;
    info.biHeight = picture.height;  // bottom-up, as every reader expects
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    info.biSizeImage = DWORD(row * picture.height);
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + info.biSizeImage;
    std::vector<uint8_t> bytes(file.bfSize);
    std::memcpy(bytes.data(), &file, sizeof file);
    std::memcpy(bytes.data() + sizeof file, &info, sizeof info);
    for (int y = 0; y < picture.height; ++y) {
        // The picture's top row goes last in the file: with a height of 3, row 0 is written in
        // place 2. The padding bytes keep the zeros the vector was filled with.
        uint8_t* out = bytes.data() + file.bfOffBits + size_t(row) * size_t(picture.height - 1 - y);
        for (int x = 0; x < picture.width; ++x) {
            COLORREF c = picture.at(x, y);
            out[3 * x] = GetBValue(c);
            out[3 * x + 1] = GetGValue(c);
            out[3 * x + 2] = GetRValue(c);
        }
    }
    return write_file_bytes(path, bytes);
}

// ---------------------------------------------------------------------------
// The catalogue list

std::vector<std::vector<std::string>> list_rows(HWND list)
{
    std::vector<std::vector<std::string>> rows;
    int count = int(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        std::vector<std::string> texts;
        for (int column = 0; column < 4; ++column) {
            char text[256] = {};
            LVITEMA item = {};
            item.iSubItem = column;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            SendMessageA(list, LVM_GETITEMTEXTA, WPARAM(row), LPARAM(&item));
            texts.push_back(text);
        }
        rows.push_back(texts);
    }
    return rows;
}

// Gives 0 when the row does not exist, because the structure then stays as it was cleared.
LPARAM list_item_param(HWND list, int row)
{
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    SendMessageA(list, LVM_GETITEMA, 0, LPARAM(&item));
    return item.lParam;
}

int list_row_of(HWND list, LPARAM param)
{
    LVFINDINFOA find = {};
    find.flags = LVFI_PARAM;
    find.lParam = param;
    // Starting from -1 searches from the first row; the result is -1 when no row carries the
    // value.
    return int(SendMessageA(list, LVM_FINDITEMA, WPARAM(-1), LPARAM(&find)));
}

int selected_list_row(HWND list)
{
    // The first selected row, or -1 when there is none.
    return int(SendMessageA(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED));
}

// ---------------------------------------------------------------------------
// Files

std::wstring widened(const std::string& utf8)
{
    wchar_t wide[MAX_PATH * 4] = {};
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide, MAX_PATH * 4);
    return wide;
}

std::string narrowed(const std::wstring& wide)
{
    // One UTF-16 unit takes at most three bytes in UTF-8, so this holds the most that widened()
    // can produce: 1040 units make 3120 bytes.
    char utf8[MAX_PATH * 12] = {};
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, utf8, sizeof utf8, nullptr, nullptr);
    return utf8;
}

std::string windows_path(const std::string& path)
{
    // A path that begins with a slash is a Unix one and is turned into the DOS path Wine knows it
    // by; others come back unchanged.
    if (path.empty() || path[0] != '/')
        return path;
    return narrowed(wine_dos_path(path));
}

std::string sample_path(const std::string& name)
{
    return windows_path(SAMPLES + name);
}

std::string real_cartridge_path(const std::string& name)
{
    return windows_path(SHARED + name);
}

namespace {

std::string emptied_folder(const std::string& folder)
{
    // Makes missing parent folders as well. The result is not looked at, since a folder that
    // already exists is reported as an error too.
    SHCreateDirectoryExW(nullptr, widened(folder).c_str(), nullptr);
    for (const std::string& file : files_in(folder)) {
        std::wstring full = widened(folder + "\\" + file);
        // DeleteFileW refuses a read-only file, so the attribute is removed first.
        SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(full.c_str());
    }
    return folder;
}

}  // namespace

// Each call empties the folder again, so files written after an earlier call in the same test are
// deleted; subfolders stay. Keep the returned path when files must last. foreign_folder calls this
// too.
std::string test_folder()
{
    // Null when no test is running, so this may be called only from a test or its SetUp and
    // TearDown.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    for (char& c : name)
        if (c == '/')
            c = '_';
    return emptied_folder(windows_path(LOOPCART_TEST_OUTPUT_DIR) + "\\ui\\" + name);
}

const char* const FOREIGN_FOLDERS[2] = {u8"\u039A\u03B1\u03C1\u03C4\u03AD\u03BB\u03B5\u03C2",
                                        u8"\u30AB\u30FC\u30C8\u30EA\u30C3\u30B8"};

std::string foreign_folder(const char* name)
{
    return emptied_folder(test_folder() + "\\" + name);
}

bool write_file_bytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    HANDLE file =
        CreateFileW(widened(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // For empty contents, creating the file is all there is to do; otherwise a partial write
    // counts as failure.
    bool ok = bytes.empty() || (WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
                                written == bytes.size());
    CloseHandle(file);
    return ok;
}

HeldFile::HeldFile(const std::string& path, DWORD sharing)
    : handle(CreateFileW(widened(path).c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING, 0, nullptr))
{
}

HeldFile::~HeldFile()
{
    if (held())
        CloseHandle(handle);
}

// Held without sharing, the file cannot be written at all; held without delete sharing,
// it can be written but not replaced.
const SaveFailure SAVE_FAILURES[2] = {
    {"destination held without sharing", 0, nullptr, "Error: cannot open file for saving!"},
    {"destination held without delete sharing", FILE_SHARE_READ | FILE_SHARE_WRITE, "Cannot write to file!",
     nullptr},
};

std::vector<uint8_t> read_file_bytes(const std::string& path)
{
    std::vector<uint8_t> bytes;
    HANDLE file = CreateFileW(widened(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    // A file that cannot be opened gives the same empty result as an empty file; file_exists tells
    // the two apart.
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    LARGE_INTEGER size = {};
    GetFileSizeEx(file, &size);
    bytes.resize(size_t(size.QuadPart));
    DWORD read = 0;
    if (!bytes.empty())
        ReadFile(file, bytes.data(), DWORD(bytes.size()), &read, nullptr);
    // Cut to what was really read, so a failed read gives no bytes and not a run of zeros.
    bytes.resize(read);
    CloseHandle(file);
    return bytes;
}

bool file_exists(const std::string& path)
{
    return GetFileAttributesW(widened(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> files_in(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(widened(folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(narrowed(found.cFileName));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

std::vector<uint8_t> mdr_bytes(const CartridgeImage& image, uint8_t write_protect)
{
    // The file's layout is the sectors one after another and then a single write-protect byte, so
    // 254 sectors make 254 * SECTOR_SIZE + 1 bytes.
    std::vector<uint8_t> bytes(image.storage, image.storage + SECTOR_SIZE * image.sector_count);
    bytes.push_back(write_protect);
    return bytes;
}

std::vector<uint8_t> image_bytes()
{
    // A copy, so a test can take it before an action and compare it with the image afterwards.
    return std::vector<uint8_t>(cartridge_image.storage, cartridge_image.storage + image_byte_count(cartridge_image));
}

std::vector<HWND> dialogs_named(const std::string& name)
{
    std::vector<HWND> found;
    // Each search continues after the window found last, through the top-level dialogs of all
    // programs on the desktop, so the caption has to tell them apart.
    for (HWND window = FindWindowExA(nullptr, nullptr, "#32770", nullptr); window;
         window = FindWindowExA(nullptr, window, "#32770", nullptr))
        if (caption_names(window_text(window), name) && IsWindowVisible(window))
            found.push_back(window);
    return found;
}
