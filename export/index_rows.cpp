// The index's rows filled column by column, and CSV lines of them.
#include "export/index_rows.h"
#include <cstring>

namespace {

int column(const char* name)
{
    for (int i = 0; i < INDEX_COLUMN_COUNT; ++i)
        if (std::strcmp(INDEX_COLUMNS[i].name, name) == 0)
            return i;
    return -1;  // a name not in the table: caught by the tests of every record kind
}

void set(IndexRow& row, const char* name, const std::string& value)
{
    const int i = column(name);
    row.values[i] = value;
    row.given[i] = true;
}

void set(IndexRow& row, const char* name, long long value) { set(row, name, std::to_string(value)); }
void set_bool(IndexRow& row, const char* name, bool value) { set(row, name, std::string(value ? "true" : "false")); }

IndexRow row_of(const char* record, const IndexCartridge& cartridge)
{
    IndexRow row = {};
    set(row, "record", std::string(record));
    set(row, "cartridge", cartridge.path);
    set(row, "archive", cartridge.archive);
    set(row, "member", cartridge.member);
    return row;
}

}  // namespace

IndexRow cartridge_row(const IndexCartridge& c)
{
    IndexRow row = row_of("cartridge", c);
    set(row, "label", c.label);
    set(row, "sector_count", c.sector_count);
    set(row, "sectors_in_use", c.summary.sectors_in_use);
    set(row, "sectors_free", c.summary.sectors_free);
    set(row, "sectors_bad", c.summary.sectors_bad);
    set(row, "format_marks", c.summary.format_marks);
    set(row, "repeated_numbers", c.summary.repeated_numbers);
    set_bool(row, "write_protected", c.write_protected);
    set_bool(row, "sound", c.sound);
    set(row, "verdict", c.verdict);
    set(row, "entry_count", (long long)c.entries.size());
    set(row, "damaged_entries", c.summary.damaged_entries);
    set(row, "sha256", content_hash_hex(c.hash));
    return row;
}

IndexRow entry_row(const IndexCartridge& c, const IndexEntry& e)
{
    IndexRow row = row_of("entry", c);
    set(row, "index", e.index);
    set(row, "name", e.name);
    set(row, "kind", std::string(e.is_file ? "file" : "stream"));
    set(row, "size", e.size);
    set(row, "records", e.records);
    set_bool(row, "damaged", e.damaged);
    set(row, "damage", e.damage);
    if (e.has_header) {
        set(row, "file_type", e.file_type);
        set(row, "file_header", e.header_text);
        set(row, "length", e.length);
        set(row, "start_address", e.start_address);
        set(row, "program_length", e.program_length);
        set(row, "autostart_line", e.autostart_line);
    }
    std::string sectors;
    for (int s : e.sectors)
        sectors += (sectors.empty() ? "" : " ") + std::to_string(s);
    set(row, "record_sectors", sectors);
    set(row, "sha256", content_hash_hex(e.hash));
    return row;
}

IndexRow unreadable_row(const IndexCartridge& c, const std::string& error)
{
    IndexRow row = row_of("unreadable", c);
    set(row, "error", error);
    return row;
}

std::string csv_field(const std::string& text)
{
    const bool quoted = text.find_first_of(",\"\r\n") != std::string::npos ||
                        (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quoted)
        return text;
    std::string field = "\"";
    for (char c : text) {
        if (c == '"')
            field += '"';
        field += c;
    }
    return field + "\"";
}

std::string csv_heading_line()
{
    std::string line;
    for (int i = 0; i < INDEX_COLUMN_COUNT; ++i)
        line += (i ? "," : "") + std::string(INDEX_COLUMNS[i].name);
    return line + "\r\n";
}

std::string csv_line(const IndexRow& row)
{
    std::string line;
    for (int i = 0; i < INDEX_COLUMN_COUNT; ++i)
        line += (i ? "," : "") + csv_field(row.values[i]);
    return line + "\r\n";
}
