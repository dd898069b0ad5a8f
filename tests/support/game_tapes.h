// Small tapes of games for the tests of adding tapes, built from readable BASIC: a
// classic loader that loads its screen and code by LOAD "", and one whose own code
// loads a block without a header.
#pragma once
#include <string>
#include "tests/support/tap_builder.h"

// A program of one line, 10, that starts itself there.
Bytes loader_file(const char* name, const std::string& line);
// Line 10 of the game's loader: CLEAR, LOAD ""SCREEN$, POKE 23739, LOAD ""CODE, USR.
extern const std::string GAME_LOADER;
// Its program "game" (LINE 10), the Bytes "picture" (a 6,912-byte screen at 16384)
// and "main" (300 bytes at 25000).
Bytes game_tap();
// The same blocks in a TZX, after an archive info titled "Game" and by "Someone", and
// before a direct recording, which it passes over as block 8.
Bytes game_tzx();
// The program "fast", the Bytes "turbo", and block 5, a screen without a header.
Bytes custom_loader_tap();
