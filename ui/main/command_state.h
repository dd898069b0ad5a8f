// The command table's rules read from the program's records, and the main window's
// buttons enabled or greyed by them.
#pragma once
#include "ui/main/window_commands_model.h"

// The program's records as the rules read them.
CommandContext command_context();
// The rule of command `id` now.
CommandUse window_command_use(int id);
// The button of command `id` enabled while the command is allowed, greyed otherwise.
void show_command_button(int id);
