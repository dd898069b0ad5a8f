// A FileHeader in the words a Spectrum user knows from tape headers:
// "Program LINE 10", "Bytes 16384,6912", "Number array s()". Platform-free.
#pragma once
#include <cstdint>

constexpr int FILE_HEADER_TEXT_BUFFER = 32;  // "Character array a$()", "Bytes 65535,65535"

// `header` points at data byte 0 of record 0. Writes the NUL-terminated text
// and returns it: "Program" with " LINE n" when it starts itself, "Bytes
// start,length" for CODE, the two array kinds with their variable, "type N" otherwise.
const char* describe_file_header(const uint8_t* header, char (&text)[FILE_HEADER_TEXT_BUFFER]);
