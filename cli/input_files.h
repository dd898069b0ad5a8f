// The files a change adds (TAPs, the bytes of a stream), each read whole
// into one buffer, where they stay until the command ends.
#pragma once
#include <cstdint>

// A limit on memory alone: far more than any cartridge holds, so the core's
// rules, not this, refuse what does not fit.
constexpr int INPUT_BYTES_MAX = 1 << 24;

// The files read so far, one after another.
struct InputFiles {
    uint8_t bytes[INPUT_BYTES_MAX];
    int used;
};

// The bytes of `path`, placed after the files read before, with their
// `count`; null after "<path>: <reason>" on stderr.
const uint8_t* read_input(InputFiles& input, const char* path, int& count);
