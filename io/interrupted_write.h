// A program stopped while the safe writer writes (Ctrl+C, SIGTERM, a closed
// terminal or console) first removes the temporaries, so the target stays as it
// was and nothing is left beside it.
#pragma once
#include "io/file_io.h"

// Call once at the start of a command-line program. A stop then removes every
// temporary still open and ends the program as that stop would have: on POSIX
// by the signal's default action, so the exit status shows it. A signal that
// the program was started to ignore (nohup, a background job) stays ignored.
void remove_temporaries_when_stopped();

// For the safe writer. Between hold_stops and release_stops a stop waits, so a
// temporary is made and watched in one step; it is forgotten once removed or
// renamed. Holds do not nest.
void hold_stops();
void release_stops();
constexpr int WATCHED_TEMPORARIES = 4;  // safe files open at once; a further one is not watched
void watch_temporary(const char* path);
void forget_temporary(const char* path);
// The path of watched slot `i` (below WATCHED_TEMPORARIES), or nullptr when it
// is free. Safe to call from a signal handler and from another thread.
const char* watched_temporary(int i);
