// What an index keeps of a collection of cartridges: one cartridge's facts at
// a time as its page and rows show them, the small record kept of every file
// and cartridge for the duplicates and the totals, and the duplicates found
// among them by content hash. Platform-free.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "export/content_hash.h"
#include "image/cartridge_image.h"
#include "image/cartridge_summary.h"
#include "image/catalogue.h"
#include "image/damage.h"

// The first lines of a listing or stream the page shows, and how much of an
// entry's text the search box looks through.
constexpr int INDEX_LISTING_LINES = 6;
constexpr size_t INDEX_SEARCH_TEXT_MAX = 8192;

struct IndexEntry {
    int index;  // 1-based, as list shows it
    std::string name;  // readable UTF-8
    bool is_file;
    bool damaged;
    std::string damage;  // its reasons joined by "; "; empty when sound
    int32_t size;
    int records;
    bool has_header;
    // With has_header: the FileHeader's fields and list's description of it.
    int file_type;
    std::string header_text;  // "Program LINE 10", "Bytes 16384,6912"
    int length;
    int start_address;
    int program_length;
    int autostart_line;
    std::vector<int> sectors;  // the positions (0 the file's first) of its records, in record order
    ContentHash hash;          // of its bytes as far as its records go, as a raw export holds them
    std::vector<std::string> listing;  // the first lines of a program's listing, an array's or a stream's text
    std::string text;  // lowercased listing or stream text for the search box, at most INDEX_SEARCH_TEXT_MAX bytes
    std::vector<uint8_t> thumbnail;  // a screen's picture as an indexed PNG file; empty for other kinds
};

struct IndexCartridge {
    std::string path;     // as the collection names it: "coll/games.zip/Games.mdr"
    std::string archive;  // the zip or .gz it was read from; empty when none
    std::string member;   // its name inside the zip; empty otherwise
    std::string label;    // readable UTF-8; empty without a valid header
    int sector_count;
    CartridgeSummary summary;
    bool write_protected;
    bool sound;            // check's verdict
    std::string verdict;   // check's summary line after the path
    ContentHash hash;      // of the MDR file's bytes
    std::vector<IndexEntry> entries;
};

// `out`'s facts but its path, archive and member from the image and the
// catalogue built for it; `reasons` is room to find an entry's damage in.
void index_cartridge(const CartridgeImage& image, const Catalogue& catalogue, DamageReasons& reasons,
                     IndexCartridge& out);

// What is kept of every file indexed once its cartridge is passed: enough to
// name it among the duplicates.
struct FileRecord {
    ContentHash hash;
    int cartridge;  // its number in the collection, 0 first
    int index;      // 1-based catalogue index
    int32_t size;
    std::string name;
};

// The indices of `hashes` that share a hash with another, each group in
// order and the groups in the order of their first member.
std::vector<std::vector<int>> find_duplicates(const std::vector<ContentHash>& hashes);

// The collection's figures for the summary.
struct CollectionTotals {
    int cartridges;  // indexed
    int sound;
    int damaged;
    int unreadable;  // files and folders that could not be read
    int format_marks;
    int entries;
    uint64_t bytes;  // the entries' sizes added up
    int duplicated_files;    // contents found more than once
    int duplicate_copies;    // the entries holding them
    int identical_cartridge_groups;
};

// Adds a cartridge's figures to `totals`.
void count_cartridge(const IndexCartridge& cartridge, CollectionTotals& totals);
