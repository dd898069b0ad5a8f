// What an index keeps of a collection of cartridges: one cartridge's facts at
// a time as its page and rows show them, the small record kept of every file
// and cartridge for the duplicates and the totals, and the duplicates found
// among them by content hash. Platform-free.
#pragma once
#include <algorithm>
#include <map>
#include <cstdint>
#include <string>
#include <vector>
#include "export/content_hash.h"
#include "image/cartridge_image.h"
#include "image/cartridge_summary.h"
#include "image/catalogue.h"
#include "image/damage.h"
#include "image/cartridge_image.h"

// The first lines of a listing or stream the page shows, and how much of an
// entry's text the search box looks through.
constexpr int INDEX_LISTING_LINES = 6;
constexpr size_t INDEX_SEARCH_TEXT_MAX = 8192;

struct IndexEntry {
    int index;  // 1-based, as list shows it
    std::string name;  // readable UTF-8
    uint8_t raw_name[SPECTRUM_NAME_LENGTH];  // as stored, for the duplicates' small records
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
    int screen_shown_in;  // a screen whose picture an earlier entry holds: that entry's cartridge number; else -1
};

struct IndexCartridge {
    std::string path;     // as the collection names it: "coll/games.zip/Games.mdr"
    std::string archive;  // the zip or .gz it was read from; empty when none
    std::string member;   // its name inside the zip; empty otherwise
    int number;           // in the order indexed, from 0
    std::string label;    // readable UTF-8; empty without a valid header
    int sector_count;
    CartridgeSummary summary;
    bool write_protected;
    bool sound;            // check's verdict
    std::string verdict;   // check's summary line after the path
    ContentHash hash;      // of the MDR file's bytes
    std::vector<IndexEntry> entries;
};

// The screens given a picture so far, by the content hash of the screen
// file, each with the number of the cartridge whose entry holds it: a
// collection holds the same screen on many cartridges, and a picture costs
// more than all the rest of an entry. Some 100 bytes a screen.
struct ScreensShown {
    std::map<ContentHash, int> first_in;
};

// `out`'s facts but its path, archive, member and number from the image and
// the catalogue built for it; `reasons` is room to find an entry's damage in.
// A screen in `screens` takes no picture of its own; a new one is added
// there under `out.number`.
void index_cartridge(const CartridgeImage& image, const Catalogue& catalogue, DamageReasons& reasons,
                     ScreensShown& screens, IndexCartridge& out);

// What is kept of every file indexed once its cartridge is passed: enough to
// name it among the duplicates, in some 50 bytes.
struct FileRecord {
    ContentHash hash;
    int32_t cartridge;  // its number in the collection, 0 first
    int32_t size;
    uint16_t index;     // 1-based catalogue index
    uint8_t name[SPECTRUM_NAME_LENGTH];
};

// The numbers below `count` whose hash_at(i) (a ContentHash) another shares,
// each group in order and the groups in the order of their first member.
template <typename HashAt>
std::vector<std::vector<int>> find_duplicates(int count, HashAt hash_at)
{
    std::vector<int> order(size_t(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i)
        order[size_t(i)] = i;
    // Equal hashes side by side, each run in the order given.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return hash_at(a) < hash_at(b); });
    std::vector<std::vector<int>> groups;
    for (size_t i = 0; i < order.size();) {
        size_t end = i + 1;
        while (end < order.size() && hash_at(order[end]) == hash_at(order[i]))
            ++end;
        if (end - i > 1)
            groups.emplace_back(order.begin() + long(i), order.begin() + long(end));
        i = end;
    }
    std::sort(groups.begin(), groups.end(), [](const std::vector<int>& a, const std::vector<int>& b) { return a[0] < b[0]; });
    return groups;
}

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
