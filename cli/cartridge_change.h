// The commands that change one cartridge: it is loaded into the state's
// image, changed there by the core, and written whole, in place or to -o,
// only after every check passed.
#pragma once
#include "cli/cli_state.h"
#include "cli/commands.h"
#include "cli/entry_output.h"
#include "image/cartridge_edit.h"

// After the file's name, when a write-protected cartridge is refused.
constexpr const char* WRITE_PROTECTED_WORDS = "write-protected: --force writes all the same";

constexpr int FREE_SECTORS_BUFFER = 48;
// What a change did: two entry labels at most, and words.
constexpr int DONE_TEXT_BUFFER = 2 * ENTRY_LABEL_BUFFER + 160;

// Loads options.cartridge into state.image and its catalogue; false after its line on stderr.
bool read_cartridge_to_change(CliState& state, const ChangeOptions& options);

// "<cartridge>: <reason>" on stderr; returns EXIT_TROUBLE.
int refuse_edit(const CliState& state, const ChangeOptions& options, const EditResult& result);

// "N of M sectors free" on the state's image, by its catalogue: rebuilt
// after a change (build_catalogue_tables) before this is asked.
const char* free_sectors_text(const CliState& state, char (&text)[FREE_SECTORS_BUFFER]);

// Writes state.image to -o (refused when taken, unless --force) or over
// the cartridge, then prints "<written>: <done>" with " (from <cartridge>)"
// after -o. Returns the exit status.
int write_change(CliState& state, const ChangeOptions& options, const char* done);
