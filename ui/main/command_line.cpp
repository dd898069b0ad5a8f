// Acting on the start-up command line: the cartridge opened as "Open..." does,
// or the box that says how to call the program.
#include "ui/main/command_line.h"
#include <windows.h>
#include <string>
#include "io/wide_text.h"
#include "ui/main/command_line_model.h"
#include "ui/main/image_file.h"
#include "ui/main/program_state.h"
#include "ui/win32/message_boxes.h"

namespace {

constexpr char USAGE_CAPTION[] = "Loopcart";

// A relative name made whole, so that the path label and the question about unsaved
// changes name the file as "Open..." would.
void open_argument(const wchar_t* argument)
{
    wchar_t full[MAX_PATH];
    DWORD full_length = GetFullPathNameW(argument, MAX_PATH, full, nullptr);
    std::string path = utf8_text(full_length > 0 && full_length < MAX_PATH ? full : argument);
    open_image_path(path.c_str());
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
        message_box(main_window.main_dialog, USAGE_TEXT, USAGE_CAPTION, MB_ICONINFORMATION | MB_TASKMODAL);
        break;
    case START_WRONG_CALL:
        message_box(main_window.main_dialog, USAGE_TEXT, USAGE_CAPTION, MB_ICONWARNING | MB_TASKMODAL);
        break;
    }
}
