// The main window's keys: the accelerator table (IDR_MAIN_KEYS), taken in the message
// loop before the dialog's own keys, and the command each key gives.
#pragma once
#include <windows.h>

// The message loop's handling of one message: a key of the table pressed in the main
// window becomes its command, unless the focused control has a use for it
// (accelerators_take_key) or a modal window has the main window disabled; then the
// dialog's own keys (Tab, mnemonics, the default button). False: the loop dispatches it.
bool handle_main_window_message(MSG& message);
// WM_COMMAND as the table sends it: notification code 1 and no control.
constexpr bool is_key_command(WPARAM wparam, LPARAM lparam) { return HIWORD(wparam) == 1 && lparam == 0; }
// What key `id` of the table does: what its button or menu item does, while the command
// table's rule lets a key run it (Rename and Delete on a write-protected cartridge run,
// and say why they refuse).
void key_command(int id);
