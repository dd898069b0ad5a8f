// Bytes as a hex dump: rows of 16 with the address of the first and the
// characters beside, as Spectrum text. Platform-free.
#pragma once
#include <cstdint>
#include <vector>
#include "view/spectrum_text.h"

constexpr int HEX_DUMP_ROW = 16;

// The characters column of `count` bytes: codes 32..127 as themselves, any other as '.'.
SpectrumText dump_characters(const uint8_t* bytes, int count);

// What a dump's first column counts from its start: Spectrum addresses, which
// wrap from FFFF to 0000 as the Z80's do, in four digits always; or offsets
// in an entry's bytes, which count on, in five digits when the last row's
// needs them (a stream or an array may hold more than 64K).
enum DumpColumn { DUMP_ADDRESSES, DUMP_OFFSETS };

// The first column's value for the byte `offset` bytes after `start`.
uint32_t dump_address(uint32_t start, int offset, DumpColumn column);

// "8000  F3 AF 11 ... 43  ..*]" for each 16 bytes from `start` on; a short
// last row keeps its characters in the column of the others.
std::vector<SpectrumText> hex_dump(const uint8_t* bytes, int count, uint32_t start, DumpColumn column);
