// The rows of an index as data: one per cartridge, per entry and per file
// that could not be read, each naming its record kind, over one table of
// columns that --json and --csv share; CSV written as RFC 4180 has it. Platform-free.
#pragma once
#include <string>
#include "export/collection_index.h"

enum IndexValueType {
    VALUE_TEXT,
    VALUE_NUMBER,
    VALUE_BOOL,     // "true" or "false"
    VALUE_NUMBERS,  // numbers with a space between
};

struct IndexColumn {
    const char* name;  // the JSON key and the CSV heading
    IndexValueType type;
};

// In CSV order; the README describes each.
constexpr IndexColumn INDEX_COLUMNS[] = {
    {"record", VALUE_TEXT},  // "cartridge", "entry" or "unreadable"
    {"cartridge", VALUE_TEXT},
    {"archive", VALUE_TEXT},
    {"member", VALUE_TEXT},
    {"error", VALUE_TEXT},
    {"label", VALUE_TEXT},
    {"sector_count", VALUE_NUMBER},
    {"sectors_in_use", VALUE_NUMBER},
    {"sectors_free", VALUE_NUMBER},
    {"sectors_bad", VALUE_NUMBER},
    {"format_marks", VALUE_NUMBER},
    {"repeated_numbers", VALUE_NUMBER},
    {"write_protected", VALUE_BOOL},
    {"sound", VALUE_BOOL},
    {"verdict", VALUE_TEXT},
    {"entry_count", VALUE_NUMBER},
    {"damaged_entries", VALUE_NUMBER},
    {"index", VALUE_NUMBER},
    {"name", VALUE_TEXT},
    {"kind", VALUE_TEXT},
    {"size", VALUE_NUMBER},
    {"records", VALUE_NUMBER},
    {"damaged", VALUE_BOOL},
    {"damage", VALUE_TEXT},
    {"file_type", VALUE_NUMBER},
    {"file_header", VALUE_TEXT},
    {"length", VALUE_NUMBER},
    {"start_address", VALUE_NUMBER},
    {"program_length", VALUE_NUMBER},
    {"autostart_line", VALUE_NUMBER},
    {"record_sectors", VALUE_NUMBERS},
    {"sha256", VALUE_TEXT},
};
constexpr int INDEX_COLUMN_COUNT = int(sizeof INDEX_COLUMNS / sizeof INDEX_COLUMNS[0]);

// A row: each column's value as text, and whether the row has it at all
// (JSON leaves out the columns a record kind does not have; CSV leaves them empty).
struct IndexRow {
    std::string values[INDEX_COLUMN_COUNT];
    bool given[INDEX_COLUMN_COUNT];
};

IndexRow cartridge_row(const IndexCartridge& cartridge);
IndexRow entry_row(const IndexCartridge& cartridge, const IndexEntry& entry);
// `cartridge` holds the path, archive and member only.
IndexRow unreadable_row(const IndexCartridge& cartridge, const std::string& error);

// A field between double quotes, a quote inside doubled, when it holds a
// comma, a quote, a line break or a space at either end; else as it is.
std::string csv_field(const std::string& text);
// The headings, then a row: fields joined by commas, ended by CR LF.
std::string csv_heading_line();
std::string csv_line(const IndexRow& row);
