// What each command of the main window runs, keyed by the ids of the command table
// (window_commands_model.h); buttons, the list's menu, the keys and the map all run
// their commands through here.
#pragma once
#include "ui/main/window_commands_model.h"

// Runs command `id` when its rule lets a command from `source` run (command_runs). False
// when no row of the table names `id`.
bool run_window_command(int id, CommandSource source);
