// Acting on the start-up command line: the cartridge opened as "Open..." does,
// or the box that says how to call the program.
#include "ui/main/command_line.h"
#include <windows.h>
#include "ui/main/command_line_model.h"
#include "ui/main/image_file.h"
#include "ui/main/program_state.h"

namespace {

constexpr char USAGE_CAPTION[] = "Loopcart";

bool to_ansi(const wchar_t* wide, char (&path)[MAX_PATH])
{
    BOOL lossy = FALSE;
    int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, path, MAX_PATH, nullptr, &lossy);
    return length > 0 && !lossy;
}

// The arguments arrive in wide characters, but every path the program opens is ANSI, as
// its file dialogs give them. A name outside the ANSI code page is reached through its
// short form, where the file system keeps one; failing that, the load says it cannot open
// the name as it stands.
void open_argument(const wchar_t* argument)
{
    // A relative name made whole, so that the path label and the question about unsaved
    // changes name the file as "Open..." would.
    wchar_t full[MAX_PATH];
    DWORD full_length = GetFullPathNameW(argument, MAX_PATH, full, nullptr);
    const wchar_t* wide = full_length > 0 && full_length < MAX_PATH ? full : argument;
    char path[MAX_PATH];
    if (!to_ansi(wide, path)) {
        wchar_t short_path[MAX_PATH];
        DWORD length = GetShortPathNameW(wide, short_path, MAX_PATH);
        if (length == 0 || length >= MAX_PATH || !to_ansi(short_path, path)) {
            if (WideCharToMultiByte(CP_ACP, 0, wide, -1, path, MAX_PATH, nullptr, nullptr) == 0) {
                MessageBoxW(main_window.main_dialog, wide, L"Warning: cannot open file!", MB_ICONWARNING | MB_TASKMODAL);
                return;
            }
        }
    }
    load_image(path);
}

}  // namespace

void act_on_command_line(int argc, const wchar_t* const* argv)
{
    switch (read_start_request(argc, argv)) {
    case START_EMPTY:
        break;
    case START_OPEN:
        open_argument(argv[1]);
        break;
    case START_HELP:
        MessageBoxA(main_window.main_dialog, USAGE_TEXT, USAGE_CAPTION, MB_ICONINFORMATION | MB_TASKMODAL);
        break;
    case START_WRONG_CALL:
        MessageBoxA(main_window.main_dialog, USAGE_TEXT, USAGE_CAPTION, MB_ICONWARNING | MB_TASKMODAL);
        break;
    }
}
