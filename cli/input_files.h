// The files a change adds (TAPs, the bytes of a stream), each read whole
// into one buffer for the program, where they stay until the command ends.
#pragma once
#include <cstdint>

// The bytes of `path`, placed after the files read before, with their
// `count`; null after "<path>: <reason>" on stderr.
const uint8_t* read_input(const char* path, int& count);
