// The real tapes of the shared folder (tapes/ beside cartridges/) and what its
// SOURCES.txt says of each: its block count and, for a TZX, its block IDs in
// order. None when the folder is absent.
#pragma once
#include <string>
#include <vector>
#include "tests/support/test_files.h"

inline const std::string SHARED_TAPES = LOOPCART_SHARED_DIR "/tapes/";

struct SharedTape {
    std::string file;  // its name in SHARED_TAPES
    std::string path;
    bool tzx;
    int block_count;       // "N blocks"
    std::vector<int> ids;  // a TZX's, from "seq:" ("12x2" is two blocks 0x12); empty for a TAP
};

// In the order SOURCES.txt lists them.
std::vector<SharedTape> shared_tapes();
