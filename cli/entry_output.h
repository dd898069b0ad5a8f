// Entries on the console: a Spectrum name's display text in UTF-8 between
// double quotes, an entry of the state's cartridge as its number and name
// (#3 "gap       "), and the reasons a damaged entry is damaged.
#pragma once
#include <cstdint>
#include <cstdio>
#include "cli/cli_state.h"
#include "text/utf8_name.h"

constexpr int QUOTED_NAME_BUFFER = NAME_UTF8_BUFFER + 2;
constexpr int ENTRY_LABEL_BUFFER = 16 + QUOTED_NAME_BUFFER;  // "#254 " and the quoted name, room to spare

const char* quoted_name(const uint8_t* name, char (&text)[QUOTED_NAME_BUFFER]);
// "#N" with the 1-based catalogue index that list shows and export takes, then the quoted name.
const char* entry_label(const CliState& state, int entry, char (&text)[ENTRY_LABEL_BUFFER]);

void put_quoted_name(FILE* out, const uint8_t* name);
void put_entry_label(FILE* out, const CliState& state, int entry);
// The entry's damage reasons, found into state.damage_reasons, joined by "; ".
void put_damage_reasons(FILE* out, CliState& state, int entry);
// ", 1 FORMAT mark" after a count of bad sectors; nothing when there is none,
// so a cartridge without one reads as it always has.
void put_format_marks(FILE* out, int marks);
// ", 2 sector numbers repeated" after that; nothing when none is.
void put_repeated_numbers(FILE* out, int repeated);
