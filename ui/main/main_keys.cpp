// The main window's accelerator table in the message loop, and the commands of its keys,
// run through the command table as its buttons and menu items are.
#include "ui/main/main_keys.h"
#include "resources/resource_ids.h"
#include "ui/main/main_dialog_model.h"
#include "ui/main/program_state.h"
#include "ui/main/window_commands.h"

namespace {

KeyFocus key_focus()
{
    HWND focus = GetFocus();
    if (focus && focus == main_window.catalogue_list)
        return KEY_FOCUS_LIST;
    char class_name[8] = {};
    GetClassNameA(focus, class_name, sizeof class_name);
    return lstrcmpiA(class_name, "Edit") == 0 ? KEY_FOCUS_EDIT : KEY_FOCUS_OTHER;
}

// The Rename dialog, the Data window and every message box are modal: they disable the
// main window, and a key meant for them never becomes one of its commands.
bool table_takes(const MSG& message)
{
    HWND dialog = main_window.main_dialog;
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN)
        return false;
    if (!main_window.keys || !IsWindowEnabled(dialog))
        return false;
    if (message.hwnd != dialog && !IsChild(dialog, message.hwnd))
        return false;
    return accelerators_take_key(int(message.wParam), key_focus());
}

}  // namespace

bool handle_main_window_message(MSG& message)
{
    HWND dialog = main_window.main_dialog;
    if (!dialog)
        return false;
    if (table_takes(message) && TranslateAcceleratorA(dialog, main_window.keys, &message))
        return true;
    return IsDialogMessageA(dialog, &message) != FALSE;
}

void key_command(int id)
{
    run_window_command(id, FROM_KEY);
}
