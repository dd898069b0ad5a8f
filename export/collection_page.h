// The index's web page in pieces, written one after another: the head and
// summary, a table body per cartridge (and per file not read), the end of the
// table, the duplicates, the script. One self-contained file: inline style
// and script, pictures as data, nothing fetched. Platform-free.
#pragma once
#include <deque>
#include <string>
#include <vector>
#include "export/collection_index.h"

// `text` (UTF-8) safe anywhere in the page, in an attribute's quotes too.
std::string html_escaped(const std::string& text);
// RFC 4648 base64, for the pictures inline.
std::string base64_text(const std::vector<uint8_t>& bytes);

// From the doctype to the cartridges' table heading, with the summary.
std::string page_start(const CollectionTotals& totals);
// A cartridge's table body: its row, and its entries' table under it.
std::string page_cartridge(const IndexCartridge& cartridge);
// The table body of a file that could not be read; `cartridge` holds its path only.
std::string page_unreadable(const IndexCartridge& cartridge, const std::string& error);
// Where the page's end goes, piece by piece: it may be long.
struct PageSink {
    void (*put)(void* context, const std::string& text);
    void* context;
};

// A group of copies names this many places at most, then how many more there are.
constexpr int DUPLICATE_PLACES_SHOWN = 20;

// The end of the table, the duplicates and the script. `files` and `paths`
// name what `file_groups` and `cartridge_groups` hold (find_duplicates of
// their hashes).
void put_page_end(const std::deque<FileRecord>& files, const std::vector<std::vector<int>>& file_groups,
                  const std::vector<std::string>& paths, const std::vector<std::vector<int>>& cartridge_groups,
                  PageSink sink);
