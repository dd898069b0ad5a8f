// Entries of the state's cartridge picked by what was typed: a name as list
// shows it (trailing spaces ignored) or "#N" as list numbers them.
#pragma once
#include "cli/cli_state.h"

// True when `typed` picks catalogue entry `entry`.
bool entry_typed(const CliState& state, const char* typed, int entry);
// "<path>: no entry ..." on stderr, for a `typed` that picks nothing.
void report_no_entry(const CliState& state, const char* path, const char* typed);
// The one entry `typed` picks, or -1 after a line on stderr: it picks none,
// or, by name, more than one (then the line lists each by the number that
// tells them apart).
int pick_one_entry(const CliState& state, const char* path, const char* typed);
