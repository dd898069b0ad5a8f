// Shared by the UI tests: the main dialog made afresh for each test, scripted
// answers to message boxes and file dialogs, dropped files, pixels, list rows and files.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "image/cartridge_image.h"
#include "tests/support/test_files.h"

// ---------------------------------------------------------------------------
// The program's state and its main dialog

// Destroys the main dialog if it exists, puts every program-wide record back
// to its start-up value and creates the dialog again, as the program starts.
HWND recreate_main_dialog();
void destroy_main_dialog();
// Dispatches every waiting message of this thread, as the program's loop does.
void pump_messages();
// Paints now whatever is invalid in `window` and its children.
void paint_now(HWND window);
HWND control(int id);
std::string window_text(HWND window);
// The text as the window holds it, read with GetWindowTextW: a path in any script.
std::wstring wide_window_text(HWND window);
bool is_visible(HWND window);  // its own WS_VISIBLE, whatever its parent's

// ---------------------------------------------------------------------------
// Message boxes and file dialogs, answered from a script
//
// A thread hook sees every dialog the code under test opens. Each message box
// or file dialog takes the next step of the script; one that finds no fitting
// step is closed at once and recorded as unexpected, so no test ever hangs.

enum DialogKind { DIALOG_MESSAGE_BOX, DIALOG_FILE };

struct SeenDialog {
    DialogKind kind;
    HWND window;
    HWND owner;
    std::string caption;
    std::string text;       // message box: its text
    std::wstring wide_text;  // message box: its text read in wide characters
    UINT icon;              // message box: MB_ICONERROR, MB_ICONWARNING, MB_ICONINFORMATION, MB_ICONQUESTION or 0
    std::vector<int> buttons;  // message box: the ids of its buttons in window order (IDYES, IDNO, ...)
    std::string file_name;  // file dialog: its file-name field when it opened, in UTF-8
    std::string file_type;  // file dialog: the chosen line of its file-type box
    std::vector<std::string> file_types;  // file dialog: every line of its file-type box
    std::wstring folder;    // file dialog: the folder it shows when it opened
    bool expected;          // a step of the script answered it
};

void start_dialog_script();                  // forgets the script and what was seen
void answer_message_box(int button = IDOK);  // the next message box is answered with `button`
void answer_file_dialog(const std::string& path);  // UTF-8, typed into the name field
void cancel_file_dialog();
// Called with each dialog when it is seen, before it is answered: the place to
// look at what the program shows behind a modal box.
void on_dialog_seen(std::function<void(const SeenDialog&)> look);
const std::vector<SeenDialog>& seen_dialogs();
// Every step of the script was used and no dialog came unexpected.
void expect_script_done();
// The hook lives for the whole test program.
void install_dialog_hook();
void remove_dialog_hook();

// ---------------------------------------------------------------------------
// Fixture: a fresh main dialog and an empty script for every test

class MainDialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    HWND dialog = nullptr;
};

// The dialogs (class #32770) whose caption is `name` or ends in " - " and `name`, as a
// window that names its document shows it ("demo - File"); visible ones only.
std::vector<HWND> dialogs_named(const std::string& name);

// ---------------------------------------------------------------------------
// Input

// An HDROP as the shell builds it (GlobalAlloc + DROPFILES, wide names, given here in
// UTF-8); the receiver of WM_DROPFILES releases it with DragFinish.
HDROP make_drop(const std::vector<std::string>& paths, POINT point = {10, 10});
// A click on a child window in its client coordinates, as the mouse sends it.
void click(HWND window, int x, int y);
void double_click(HWND window, int x, int y);
// A key as the keyboard gives it (SendInput): `key` pressed and released while each of
// `held` (VK_CONTROL, VK_SHIFT, VK_MENU) is held down, for the focused window of the
// foreground window. The messages wait in the queue for pump_messages or a modal loop.
void send_key(WORD key, const std::vector<WORD>& held = {});

// ---------------------------------------------------------------------------
// Pixels

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;  // row by row from the top
    COLORREF at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};
// A top-down 32-bit bitmap in a memory device context: draw into `dc`, then read the
// pixels in place (after GdiFlush, which picture() does).
struct Canvas {
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    COLORREF pixel(int x, int y) const;
    Picture picture() const;

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old_bitmap = nullptr;
    DWORD* bits = nullptr;  // 0x00RRGGBB, row by row from the top
    int width = 0;
    int height = 0;
};

// What the window shows on the screen now (its client area, or with its frame),
// read from the window's device context: nothing is repainted to take it.
Picture capture_window(HWND window, bool with_frame = false);
// The rectangle of `child` in the client coordinates of `parent`.
RECT child_rect(HWND parent, HWND child);
// A template's {left, top, width, height} in dialog units as the dialog manager
// places the control: position and size are converted apart, so converting the
// far edge itself can round to another pixel.
RECT dialog_units_to_pixels(HWND dialog, const RECT& units);
// How many pixels inside `area` satisfy `test`.
int count_pixels(const Picture& picture, const RECT& area, const std::function<bool(COLORREF)>& test);
bool is_dark(COLORREF colour);  // each of red, green and blue below 0x60
bool is_red(COLORREF colour);   // clearly red: red high, green and blue low
bool save_bitmap(const Picture& picture, const std::string& path);  // 24-bit BMP

// ---------------------------------------------------------------------------
// The catalogue list

std::vector<std::vector<std::string>> list_rows(HWND list);  // the four column texts of every row
LPARAM list_item_param(HWND list, int row);
int selected_list_row(HWND list);  // -1 for none
// The row whose item parameter is `param` (a catalogue index), -1 for none.
int list_row_of(HWND list, LPARAM param);

// ---------------------------------------------------------------------------
// Files: every path in UTF-8, reaching the system through its wide calls

std::wstring widened(const std::string& utf8);
std::string narrowed(const std::wstring& wide);

// A Unix path (the build's directories) in the form the Windows side shows and
// a file dialog accepts; a Windows path is returned as it is.
std::string windows_path(const std::string& path);
// A sample cartridge and a real one (../shared/cartridges), as Wine's programs name them.
std::string sample_path(const std::string& name);
std::string real_cartridge_path(const std::string& name);
// An empty folder for the running test under the build's test-output folder.
std::string test_folder();
bool write_file_bytes(const std::string& path, const std::vector<uint8_t>& bytes);
// Folder names no ANSI code page holds both of, in UTF-8: Greek and Japanese.
extern const char* const FOREIGN_FOLDERS[2];
// An empty folder of that name inside the running test's folder.
std::string foreign_folder(const char* name);

// Another program holding a file open with the sharing it allows, until this goes.
struct HeldFile {
    HeldFile(const std::string& path, DWORD sharing);
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    bool held() const { return handle != INVALID_HANDLE_VALUE; }
    HANDLE handle;
};

// The two ways a destination that exists refuses to be replaced, and the box each gives.
struct SaveFailure {
    const char* name;
    DWORD holder_sharing;  // how another program holds the destination open
    const char* text;      // null: the path is the text
    const char* caption;   // null: the system's default caption
};
extern const SaveFailure SAVE_FAILURES[2];
std::vector<uint8_t> read_file_bytes(const std::string& path);
bool file_exists(const std::string& path);
std::vector<std::string> files_in(const std::string& folder);  // names only
// The bytes of an MDR file holding `image` with the given write_protect byte.
std::vector<uint8_t> mdr_bytes(const CartridgeImage& image, uint8_t write_protect = 0);
// The bytes the program holds as its image: sectors and write_protect.
std::vector<uint8_t> image_bytes();
