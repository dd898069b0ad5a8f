// A tape's files turned into files that load from a Microdrive: every LOAD,
// SAVE, MERGE and VERIFY of a tape file in its BASIC programs rewritten to
// LOAD *"m";N;"name", the POKEs the Interface 1 cannot bear removed, and a
// report of each change, warning and refusal. Platform-free.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "tape/tape_files.h"
#include "view/spectrum_text.h"

using SpectrumName = std::array<uint8_t, SPECTRUM_NAME_LENGTH>;

struct ConvertOptions {
    int drive;                       // 1..8
    bool boot;                       // the first program is named "run"
    std::vector<SpectrumName> taken;  // names already on the cartridge, which the tape's files avoid
};

enum ConvertLineKind {
    CONVERT_ADDED,    // a file added
    CONVERT_CHANGED,  // a program line changed, or added (its `before` empty)
    CONVERT_MEMORY,   // RAMTOP raised for the loads, a block loaded higher and moved into place
    CONVERT_WARNING,
    CONVERT_REFUSAL,
};

struct ConvertLine {
    ConvertLineKind kind;
    std::string text;     // UTF-8, one line
    SpectrumText before;  // CONVERT_CHANGED: the line as LIST shows it, before (empty for an added line) and after
    SpectrumText after;
};

struct LoaderConversion {
    std::vector<TapFile> files;                  // in tape order; payloads point into `payloads`
    std::vector<std::vector<uint8_t>> payloads;  // each file's bytes, programs rewritten
    std::vector<ConvertLine> lines;
    bool refused;  // some line is a CONVERT_REFUSAL: nothing may be written
};

// Converts the files of one tape. `loose_blocks` are the numbers of the
// tape's blocks that no header describes (headerless or with their own
// flag), which no BASIC LOAD can name.
LoaderConversion convert_loaders(const TapFiles& tape, const std::vector<int>& loose_blocks,
                                 const ConvertOptions& options);

// The program codes of the Microdrive form of a tape command's name: *"m";N;"name".
std::vector<uint8_t> microdrive_name_codes(int drive, const uint8_t* name, int length);
