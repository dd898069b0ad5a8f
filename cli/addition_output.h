// What adding entries says: the core's refusals, each naming the file (and
// TAP block) the entry at fault came from, and the line of a done addition.
#pragma once
#include "cli/cartridge_change.h"
#include "image/add_file.h"

// Where an entry to add came from.
struct EntrySource {
    const char* file;
    int block;  // 1-based: the TAP block that describes it; 0 for a whole file
};

// One line on stderr; returns EXIT_TROUBLE.
int refuse_addition(const ChangeOptions& options, const AddResult& result, const NewEntry* entries,
                    const EntrySource* sources);

// "<what> in N sectors[, replacing M entries]; F of S sectors free", by the
// state's catalogue rebuilt for the changed image.
const char* addition_done_text(const CliState& state, const char* what, const AddResult& result,
                               char (&text)[DONE_TEXT_BUFFER]);
