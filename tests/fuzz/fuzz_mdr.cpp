// libFuzzer target: any bytes taken as an MDR file, or an MDR file the input
// builds, go through the size test, the catalogue passes, the name formatter,
// the damage reasons, the repeated sector numbers, the export file names and
// the views of an entry, and every derived field is read and checked against
// rules that hold whatever the cartridge holds, and against the ring-walking
// reference build.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "export/output_name.h"
#include "image/cartridge_image.h"
#include "image/cartridge_summary.h"
#include "image/catalogue.h"
#include "image/catalogue_entry.h"
#include "image/damage.h"
#include "image/repeated_numbers.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/reference_catalogue.h"
#include "text/damage_text.h"
#include "text/spectrum_name.h"
#include "text/utf8_name.h"
#include "view/file_view.h"

namespace {

// The input's first two bytes: the entry whose views are checked (the byte
// modulo the entry count), and the form of the rest by the low bit of the
// second: any bytes read as an MDR file, or a cartridge chosen and sized by
// read_cartridge, then up to SET_BYTES_MAX bytes set (set_byte_from_input),
// written out as its MDR file. Built, a whole cartridge takes a few bytes of
// input where its file takes 137 KB, which libFuzzer copies at every run.
// One entry's views per run: a view (a screen's pixels, a long file's hex
// dump) costs more than all the other checks, and no rule of one entry's
// view depends on another's.
enum Form { FORM_FILE, FORM_BUILT };
constexpr int SET_BYTES_MAX = 64;

// Static like the program's own: 137 KB is too much for a fuzzer's stack.
CartridgeImage built;
CartridgeImage image;
Catalogue catalogue;
Catalogue reference;
DamageReasons reasons;
RepeatedNumbers repeats;
OutputNames output_names;

void check_name(const uint8_t* name)
{
    char text[NAME_TEXT_BUFFER];
    // Filled first, so that a missing terminator shows as text running past the buffer.
    std::memset(text, 'x', sizeof text);
    const char* shown = format_spectrum_name(name, text);
    require(shown == text, "format_spectrum_name returns its buffer");
    require(std::memchr(text, 0, sizeof text) != nullptr, "name text is terminated within 101 bytes");
    require(std::strlen(text) <= size_t(NAME_TEXT_MAX), "name text is at most 100 characters");
}

void check_catalogue(bool any_header)
{
    const int n = image.sector_count;
    const Catalogue& c = catalogue;

    int first_valid = -1;
    for (int i = 0; i < n && first_valid < 0; ++i)
        if (header_valid(sector_at(image, i)))
            first_valid = i;
    require(any_header == (first_valid >= 0), "the build reports whether any header is valid");
    require(c.name_sector == first_valid, "the name comes from the first valid header");
    require(c.file_count >= 0 && c.file_count <= n, "file_count is within 0..sector_count");

    int owned = 0;
    for (int i = 0; i < n; ++i) {
        const uint8_t status = c.sector_status[i];
        require(status == 4 || status == 5 || status == 6, "every status after the build is 4, 5 or 6");
        require(c.sector_owner[i] <= c.file_count, "every owner is at most file_count");
        if (status == (SECTOR_FREE | SECTOR_TAKEN))
            require(c.sector_owner[i] == 0, "a free sector has no owner");
        if (status == SECTOR_TAKEN)
            require(c.sector_owner[i] != 0, "a sound sector is in some chain");
        if (!any_header)
            require(status == (SECTOR_BAD | SECTOR_TAKEN) && c.sector_owner[i] == 0,
                    "without a valid header every sector is bad, taken and unowned");
        if (c.sector_owner[i] != 0)
            ++owned;
    }

    int used = 0;
    int chained = 0;
    for (int k = 0; k < c.file_count; ++k) {
        require(c.entries[k].chain_offset == used, "runs follow one another without gaps");
        const int length = chain_length(c, k);
        require(length >= 1 && length <= n, "a chain holds 1..sector_count sectors");
        require(c.entries[k].chain_offset + 1 + length <= 508, "every run lies within the first 508 bytes");
        used += length + 1;
        chained += length;

        const uint8_t* first = sector_at(image, first_sector(c, k));
        bool any_bad = false;
        for (int p = 0; p < length; ++p) {
            const int s = chain_sector(c, k, p);
            require(s >= 0 && s < n, "chain sectors are sectors in use");
            require(c.sector_owner[s] == k + 1, "a chain's sectors are owned by its file");
            const uint8_t* sector = sector_at(image, s);
            require(std::memcmp(file_name(sector), file_name(first), SPECTRUM_NAME_LENGTH) == 0,
                    "a chain's records share the file name");
            require(is_file_kind(sector) == is_file_kind(first), "a chain's records share the kind");
            require(record_number(sector) == record_number(first) + p, "a chain's records are consecutive");
            if (c.sector_status[s] & SECTOR_BAD)
                any_bad = true;
        }
        require(first_sector(c, k) == chain_sector(c, k, 0), "first_sector is position 0");
        require(last_sector(c, k) == chain_sector(c, k, length - 1), "last_sector is the last position");

        const uint8_t* last = sector_at(image, last_sector(c, k));
        const int32_t size = c.entries[k].file_size;
        require(size >= 0 && size <= 130048, "file_size is within 0..130048");
        int32_t expected = length * SECTOR_DATA_SIZE;
        if (is_end_of_file(last)) {
            const int tail = record_length(last) < SECTOR_DATA_SIZE ? record_length(last) : SECTOR_DATA_SIZE;
            expected = (length - 1) * SECTOR_DATA_SIZE + tail;
        }
        require(size == expected, "file_size follows from the chain and its last record");

        const bool expected_damage = record_number(first) != 0 || any_bad || !is_end_of_file(last);
        require(damaged(image, c, k) == expected_damage, "damaged follows its three conditions");
        require(file_kind_is_file(image, c, k) == is_file_kind(first), "the kind is the first record's");
    }
    require(chained == owned, "every owned sector lies in exactly one chain");
}

void check_against_reference(bool any_header)
{
    require(build_catalogue_tables_reference(image, reference) == any_header,
            "the reference build reports the same about the headers");
    const std::string difference = catalogue_difference(image, catalogue, reference);
    if (!difference.empty())
        std::fprintf(stderr, "against the reference build: %s\n", difference.c_str());
    require(difference.empty(), "the build matches the reference build field by field");
}

// The repeated numbers against a plain count of the valid headers carrying
// each number: the numbers two or more carry, each with exactly those
// positions in ascending order, the numbers by their first position.
void check_repeated_numbers(const CartridgeSummary& summary, int probe)
{
    constexpr int NUMBERS = 256;
    int carriers[NUMBERS] = {};
    int first[NUMBERS];
    std::memset(first, 0xFF, sizeof first);
    for (int i = 0; i < image.sector_count; ++i) {
        const uint8_t* s = sector_at(image, i);
        if (!header_valid(s))
            continue;
        if (carriers[sector_number(s)]++ == 0)
            first[sector_number(s)] = i;
    }
    int expected = 0;
    for (int n = 0; n < NUMBERS; ++n)
        expected += carriers[n] >= 2 ? 1 : 0;
    find_repeated_numbers(image, repeats);
    require(repeats.count == expected, "the repeated numbers are those two valid headers or more carry");
    require(summary.repeated_numbers == repeats.count, "the summary counts the repeated numbers");
    require(repeats.count == 0 || !cartridge_sound(summary), "a cartridge with a repeated number is not sound");
    int listed = 0;
    int previous_first = -1;
    for (int k = 0; k < repeats.count; ++k) {
        const RepeatedNumber& r = repeats.numbers[k];
        require(r.number >= 0 && r.number < NUMBERS && r.sector_count == carriers[r.number],
                "a repeated number lists every position carrying it");
        require(r.first == listed, "the positions follow one another without gaps");
        require(repeats.sectors[r.first] == first[r.number] && first[r.number] > previous_first,
                "the numbers come in the order of their first position");
        previous_first = first[r.number];
        for (int j = 0; j < r.sector_count; ++j) {
            const int p = repeats.sectors[r.first + j];
            require(p >= 0 && p < image.sector_count && header_valid(sector_at(image, p)) &&
                        sector_number(sector_at(image, p)) == r.number,
                    "each position listed carries the number under a valid header");
            require(j == 0 || p > repeats.sectors[r.first + j - 1], "a number's positions ascend");
        }
        listed += r.sector_count;
    }
    // Each call scans the cartridge: asked of every sector it made the run
    // quadratic, so it is asked of the first two repeats' positions and one more.
    int probes[] = {probe % (image.sector_count > 0 ? image.sector_count : 1),
                    repeats.count > 0 ? repeats.sectors[0] : 0, repeats.count > 0 ? repeats.sectors[1] : 0};
    for (int i : probes) {
        if (i >= image.sector_count)
            continue;
        const uint8_t* s = sector_at(image, i);
        require(sector_number_repeated(image, i) == (header_valid(s) && carriers[sector_number(s)] >= 2),
                "a sector's number is repeated exactly when another valid header carries it");
    }
}

// What the command line reports: faults exactly for bad sectors, reasons
// exactly for damaged entries and within their ranges, and file names that
// both file systems take.
void check_reports(bool any_header, int probe)
{
    const int n = image.sector_count;
    const Catalogue& c = catalogue;
    for (int i = 0; i < n; ++i)
        if (any_header)
            require((sector_faults(sector_at(image, i)) != 0) == ((c.sector_status[i] & SECTOR_BAD) != 0),
                    "a sector fails some check exactly when it is bad");
    output_names.count = 0;
    int damaged_entries = 0;
    for (int k = 0; k < c.file_count; ++k) {
        find_damage_reasons(image, c, k, reasons);
        require(reasons.count >= 0 && reasons.count <= DAMAGE_REASONS_MAX, "reasons fit their table");
        require((reasons.count > 0) == damaged(image, c, k), "an entry has reasons exactly when it is damaged");
        damaged_entries += damaged(image, c, k) ? 1 : 0;
        for (int i = 0; i < reasons.count; ++i) {
            const DamageReason& r = reasons.reasons[i];
            require(r.record >= 0 && r.record <= 256, "a reason's record is a record number or the one after 255");
            if (r.kind == DAMAGE_RECORDS_MISSING)
                require(r.last_record >= r.record && r.last_record <= 255, "a missing range runs upwards");
            if (r.kind == DAMAGE_BAD_SECTOR)
                require(r.sector >= 0 && r.sector < n && (c.sector_status[r.sector] & SECTOR_BAD),
                        "a reason's bad sector is a bad sector");
            if (r.kind == DAMAGE_DUPLICATE || r.kind == DAMAGE_CONTINUES_ELSEWHERE)
                require(r.entry >= 0 && r.entry < c.file_count && r.entry != k, "a reason names another entry");
            char text[DAMAGE_TEXT_BUFFER];
            require(std::strlen(damage_reason_text(r, text)) < sizeof text - 1, "a reason's text is never cut");
        }
        char display[NAME_TEXT_BUFFER];
        const char* name = unique_output_name(output_names, format_spectrum_name(entry_name(image, c, k), display));
        const size_t length = std::strlen(name);
        require(length > 0 && length <= size_t(OUTPUT_NAME_MAX), "a file name is 1..107 characters");
        require(name[length - 1] != ' ' && name[length - 1] != '.', "a file name ends in neither space nor dot");
        require(std::strpbrk(name, "<>:\"/\\|?*") == nullptr, "a file name holds no reserved character");
        char utf8[OUTPUT_NAME_UTF8_BUFFER];
        require(std::strlen(display_text_to_utf8(name, utf8, sizeof utf8)) >= length, "UTF-8 keeps every character");
    }
    const CartridgeSummary summary = summarise_cartridge(image, c);
    require(summary.sectors_in_use + summary.sectors_free + summary.sectors_bad + summary.format_marks == n,
            "the counts add up");
    require(summary.damaged_entries == damaged_entries, "the summary counts the damaged entries");
    check_repeated_numbers(summary, probe);
}

// An entry's view and hex dump, which read their bytes only as far as the
// records go (a read beyond the image is caught by the poisoned storage).
void check_entry_views(int k)
{
    for (bool hex : {false, true}) {
        const FileView view = view_file(image, catalogue, k, hex);
        require(view.bytes.size() <= size_t(catalogue.entries[k].file_size), "a view's bytes are the entry's");
        require(!damaged(image, catalogue, k) || !view.stop.empty(), "a damaged entry's view says where it stops");
        require(view.pixels.size() == (view.kind == FILE_VIEW_SCREEN ? size_t(SCREEN_WIDTH * SCREEN_HEIGHT) : 0u),
                "a screen has its pixels, any other view none");
        if (view.kind == FILE_VIEW_CODE)
            require(view.lines.size() == (view.bytes.size() + 15) / 16, "a hex dump has a row for every 16 bytes");
        // A code entry's own view is its hex dump: asking for that again
        // would only run the costliest view twice.
        if (view.kind == FILE_VIEW_CODE)
            break;
        require(!hex, "the hex view is a hex dump");
    }
}

// The sample and real cartridges built whole and as files of their windows,
// with the views of their first entry, each whole one again with its first
// sector read once more after the last (a dump that ran past one turn), and a
// file of one sector too many.
void write_mdr_seeds(const std::string& dir)
{
    for (const CartridgeChoice& choice : seed_cartridge_choices()) {
        const std::string& path = fuzz_cartridge_path(choice.index);
        const std::string name = path.substr(path.find_last_of('/') + 1);
        const CartridgeImage& cartridge = fuzz_cartridge(choice.index);
        std::vector<uint8_t> seed = {0, FORM_BUILT};
        if (choice.count == cartridge.sector_count) {
            seed.insert(seed.end(), choice.bytes.begin(), choice.bytes.end());
            write_seed(dir, name, seed.data(), seed.size());
            if (cartridge.sector_count == 0 || cartridge.sector_count == CARTRIDGE_MAX_SECTORS)
                continue;
            std::vector<uint8_t> repeated = {0, FORM_FILE};
            repeated.insert(repeated.end(), cartridge.storage, sector_at(cartridge, cartridge.sector_count));
            repeated.insert(repeated.end(), sector_at(cartridge, 0), sector_at(cartridge, 1));
            repeated.push_back(write_protect(cartridge));
            write_seed(dir, "repeated-" + name, repeated.data(), repeated.size());
            continue;
        }
        seed[1] = FORM_FILE;
        seed.insert(seed.end(), sector_at(cartridge, choice.first), sector_at(cartridge, choice.first + choice.count));
        seed.push_back(write_protect(cartridge));
        write_seed(dir, name + "-" + std::to_string(choice.first), seed.data(), seed.size());
    }
    std::vector<uint8_t> too_many(2 + SECTOR_SIZE * (CARTRIDGE_MAX_SECTORS + 1) + 1, 0);
    too_many[1] = FORM_FILE;
    write_seed(dir, "too-many-sectors", too_many.data(), too_many.size());
}

// The bytes `data` read as an MDR file, and all the checks on what they give.
void check_mdr_file(const uint8_t* data, size_t size, uint8_t view_byte)
{
    const MdrSize verdict = check_mdr_size(size);
    if (size == 0 || (size - 1) % SECTOR_SIZE != 0)
        require(verdict.verdict == MDR_SIZE_NOT_MDR, "a size not 543 n + 1 is not an MDR file");
    else if ((size - 1) / SECTOR_SIZE > size_t(CARTRIDGE_MAX_SECTORS))
        require(verdict.verdict == MDR_SIZE_TOO_MANY_SECTORS, "more than 254 sectors are too many");
    if (verdict.verdict != MDR_SIZE_OK)
        return;
    require(verdict.sector_count >= 0 && verdict.sector_count <= CARTRIDGE_MAX_SECTORS,
            "an accepted size has 0..254 sectors");
    require(size_t(SECTOR_SIZE) * size_t(verdict.sector_count) + 1 == size, "the sector count matches the size");

    // The bytes after the loaded image are not part of it: poisoned, any read of them fails the run.
    unpoison_storage(image);
    std::memcpy(image.storage, data, size);
    image.sector_count = verdict.sector_count;
    poison_unused_storage(image);
    require(write_protect(image) == data[size - 1], "write_protect is the last byte of the file");

    const bool any_header = build_catalogue_tables(image, catalogue);
    for (int i = 0; i < image.sector_count; ++i) {
        check_name(cartridge_name(sector_at(image, i)));
        check_name(file_name(sector_at(image, i)));
    }
    check_catalogue(any_header);
    check_against_reference(any_header);
    check_reports(any_header, view_byte);
    if (catalogue.file_count > 0)
        check_entry_views(view_byte % catalogue.file_count);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    write_seeds_if_asked(*argc, *argv, write_mdr_seeds);
    fuzz_cartridge_count();  // loaded before the first input, not during it
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InputReader input = {data, size};
    const uint8_t view_byte = next_byte(input);
    if ((next_byte(input) & 1) == FORM_FILE) {
        check_mdr_file(input.bytes, input.left, view_byte);
        return 0;
    }
    read_cartridge(input, built);
    for (int n = 0; n < SET_BYTES_MAX && input.left > 0; ++n)
        set_byte_from_input(input, built);
    check_mdr_file(built.storage, size_t(image_byte_count(built)), view_byte);
    return 0;
}
