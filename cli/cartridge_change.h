// The commands that change one cartridge: it is loaded into the one image,
// changed there by the core, and written whole, in place or to -o, only
// after every check passed.
#pragma once
#include "cli/commands.h"
#include "cli/entry_output.h"
#include "image/cartridge_edit.h"

// After the file's name, when a write-protected cartridge is refused.
constexpr const char* WRITE_PROTECTED_WORDS = "write-protected: --force writes all the same";

constexpr int FREE_SECTORS_BUFFER = 48;
// What a change did: two entry labels at most, and words.
constexpr int DONE_TEXT_BUFFER = 2 * ENTRY_LABEL_BUFFER + 160;

// Loads options.cartridge into the one image and catalogue; false after its line on stderr.
bool load_cartridge_to_change(const ChangeOptions& options);

// "<cartridge>: <reason>" on stderr; returns EXIT_TROUBLE.
int refuse_edit(const ChangeOptions& options, const EditResult& result);

// "N of M sectors free" on the changed image, whose catalogue it rebuilds.
const char* free_sectors_text(char (&text)[FREE_SECTORS_BUFFER]);

// Writes the one image to -o (refused when taken, unless --force) or over
// the cartridge, then prints "<written>: <done>" with " (from <cartridge>)"
// after -o. Returns the exit status.
int write_change(const ChangeOptions& options, const char* done);
