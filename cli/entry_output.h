// Entries on the console: a Spectrum name's display text in UTF-8 between
// double quotes, an entry as its number and name (#3 "gap       "), and the
// reasons a damaged entry is damaged.
#pragma once
#include <cstdint>
#include <cstdio>

void put_quoted_name(FILE* out, const uint8_t* name);
// "#N" with the 1-based catalogue index that list shows and export takes, then the quoted name.
void put_entry_label(FILE* out, int file);
// The entry's damage reasons, joined by "; ".
void put_damage_reasons(FILE* out, int file);
