// libFuzzer target: a cartridge made from the input (a sample or real one,
// whole or a run of its sectors, or a blank one, then bytes changed) and a
// sequence of changes read from it: delete, rename, label, add-stream,
// protect and unprotect. A refused change
// leaves every byte as it was; a done one writes only what its header says,
// so every other entry's sectors keep their records byte for byte.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "image/add_file.h"
#include "image/cartridge_edit.h"
#include "tests/fuzz/add_checks.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

enum Operation {
    OPERATION_DELETE,
    OPERATION_RENAME,
    OPERATION_LABEL,
    OPERATION_ADD_STREAM,
    OPERATION_PROTECT,
    OPERATION_UNPROTECT,
    // Not checked: they make the image the changes work on.
    OPERATION_SET_BYTE,
    OPERATION_COPY_SECTOR,
    OPERATION_COUNT
};
constexpr int OPERATIONS_MAX = 48;

// Operand flag bits.
constexpr uint8_t FLAG_FORCE = 1;
constexpr uint8_t FLAG_NAME_OF_ENTRY = 2;  // the name an entry of the cartridge has, not 10 bytes of input
constexpr uint8_t FLAG_REPLACE = 4;
constexpr uint8_t FLAG_TWO_STREAMS = 8;
constexpr uint8_t FLAG_LONG_STREAM = 16;   // 65536 bytes more
// (Setting a byte reads a flags byte of its own: set_byte_from_input.)

constexpr int STREAM_BYTES_MAX = 2 * 65536;

CartridgeImage image;
CartridgeImage before;
Catalogue catalogue;
uint8_t stream_bytes[STREAM_BYTES_MAX];

bool in_chain(const Catalogue& c, int entry, int sector)
{
    return entry >= 0 && entry < c.file_count && c.sector_owner[sector] == entry + 1;
}

// An entry index from one byte: mostly one of the catalogue's, sometimes just past it or -1.
int entry_operand(InputReader& input)
{
    const uint8_t b = next_byte(input);
    return b == 255 ? -1 : b % (catalogue.file_count + 1);
}

void name_operand(InputReader& input, uint8_t flags, uint8_t* name)
{
    if ((flags & FLAG_NAME_OF_ENTRY) && catalogue.file_count > 0)
        std::memcpy(name, entry_name(image, catalogue, next_byte(input) % catalogue.file_count),
                    SPECTRUM_NAME_LENGTH);
    else
        next_bytes(input, name, SPECTRUM_NAME_LENGTH);
}

// Every entry but the changed ones keeps the records of its chain byte for
// byte, and their headers unless the cartridge was relabelled. Its chain as
// rebuilt may differ (the chain pass seeds from where the last chain ended), its bytes may not.
void require_other_entries_kept(const bool* changed_entry, bool relabelled)
{
    for (int e = 0; e < catalogue.file_count; ++e) {
        if (changed_entry && changed_entry[e])
            continue;
        for (int k = 0; k < chain_length(catalogue, e); ++k) {
            const int s = chain_sector(catalogue, e, k);
            const int from = relabelled ? RECORD_FLAG : 0;
            require(std::memcmp(sector_at(before, s) + from, sector_at(image, s) + from, size_t(SECTOR_SIZE - from)) == 0,
                    "a change keeps every other entry's sectors");
        }
    }
}

void require_refusal_kept_everything(bool refused)
{
    if (refused)
        require(same_image(before, image), "a refused change changes no byte");
}

// `now` is `was` but for bytes from..from+count and `checksum` (-1 for none),
// compared whole: a byte-by-byte loop would slow the fuzzer tenfold.
bool same_but(const uint8_t* was, const uint8_t* now, int from, int count, int checksum)
{
    uint8_t expected[SECTOR_SIZE];
    std::memcpy(expected, was, SECTOR_SIZE);
    std::memcpy(expected + from, now + from, size_t(count));
    if (checksum >= 0)
        expected[checksum] = now[checksum];
    return std::memcmp(expected, now, SECTOR_SIZE) == 0;
}

// A sector outside `entry`'s chain keeps every byte; one inside keeps all
// but bytes from..from+count and `checksum`.
void require_chain_change_only(int entry, int from, int count, int checksum)
{
    for (int p = 0; p < image.sector_count; ++p) {
        const uint8_t* was = sector_at(before, p);
        const uint8_t* now = sector_at(image, p);
        require(in_chain(catalogue, entry, p) ? same_but(was, now, from, count, checksum)
                                              : std::memcmp(was, now, SECTOR_SIZE) == 0,
                "a change writes only its entry's fields");
    }
    require(write_protect(before) == write_protect(image), "a change keeps write_protect");
}

EditVerdict edit_refusal(int entry, bool force)
{
    if (entry < 0 || entry >= catalogue.file_count)
        return EDIT_NO_SUCH_ENTRY;
    return refused_for_protection(before, force) ? EDIT_WRITE_PROTECTED : EDIT_DONE;
}

void delete_one(InputReader& input)
{
    const int entry = entry_operand(input);
    const bool force = (next_byte(input) & FLAG_FORCE) != 0;
    const EditResult r = delete_entry(image, catalogue, entry, force);
    require_refusal_kept_everything(r.verdict != EDIT_DONE);
    require(r.verdict == edit_refusal(entry, force), "delete refuses exactly a missing entry and protection");
    if (r.verdict != EDIT_DONE)
        return;
    require(r.sectors_changed == chain_length(catalogue, entry), "delete reports the chain's sectors");
    require_chain_change_only(entry, RECORD_FLAG, SECTOR_SIZE - RECORD_FLAG, -1);
    static const uint8_t cleared[SECTOR_SIZE] = {};
    for (int k = 0; k < chain_length(catalogue, entry); ++k) {
        const uint8_t* s = sector_at(image, chain_sector(catalogue, entry, k));
        require(std::memcmp(s + RECORD_FLAG, cleared, SECTOR_SIZE - RECORD_FLAG) == 0,
                "a deleted record is cleared as FORMAT leaves it");
        require(!header_valid(s) || sector_sound(s), "a deleted record with a valid header is a free sector");
    }
    bool changed[CARTRIDGE_MAX_SECTORS] = {};
    changed[entry] = true;
    require_other_entries_kept(changed, false);
}

void rename_one(InputReader& input)
{
    const int entry = entry_operand(input);
    const uint8_t flags = next_byte(input);
    uint8_t name[SPECTRUM_NAME_LENGTH];
    name_operand(input, flags, name);
    const bool force = (flags & FLAG_FORCE) != 0;
    const EditResult r = rename_entry(image, catalogue, entry, name, force);
    require_refusal_kept_everything(r.verdict != EDIT_DONE);
    EditVerdict expected = edit_refusal(entry, force);
    if (expected == EDIT_DONE && entry_named(before, catalogue, name, entry) >= 0)
        expected = EDIT_NAME_TAKEN;
    require(r.verdict == expected, "rename refuses exactly a missing entry, protection and a name taken");
    if (r.verdict == EDIT_NAME_TAKEN)
        require(r.other == entry_named(before, catalogue, name, entry), "rename names the entry that has the name");
    if (r.verdict != EDIT_DONE)
        return;
    require(r.sectors_changed == chain_length(catalogue, entry), "rename reports the chain's sectors");
    require_chain_change_only(entry, FILE_NAME, SPECTRUM_NAME_LENGTH, RECORD_CHECKSUM);
    for (int k = 0; k < chain_length(catalogue, entry); ++k) {
        const int p = chain_sector(catalogue, entry, k);
        const uint8_t* was = sector_at(before, p);
        const uint8_t* now = sector_at(image, p);
        require(std::memcmp(file_name(now), name, SPECTRUM_NAME_LENGTH) == 0, "a renamed record has the name");
        require(record_checksum_valid(now) == record_checksum_valid(was), "rename neither hides nor makes damage");
        require((record_checksum(was) == 255) == (record_checksum(now) == 255), "a checksum of 255 stays 255");
    }
    bool changed[CARTRIDGE_MAX_SECTORS] = {};
    changed[entry] = true;
    require_other_entries_kept(changed, false);
}

void label_one(InputReader& input)
{
    const bool force = (next_byte(input) & FLAG_FORCE) != 0;
    uint8_t name[SPECTRUM_NAME_LENGTH];
    next_bytes(input, name, SPECTRUM_NAME_LENGTH);
    const EditResult r = relabel_cartridge(image, name, force);
    require_refusal_kept_everything(r.verdict != EDIT_DONE);
    int valid = 0;
    for (int p = 0; p < before.sector_count; ++p)
        valid += header_valid(sector_at(before, p)) ? 1 : 0;
    const EditVerdict expected =
        valid == 0 ? EDIT_NO_VALID_HEADER : refused_for_protection(before, force) ? EDIT_WRITE_PROTECTED : EDIT_DONE;
    require(r.verdict == expected, "label refuses exactly no valid header and protection");
    if (r.verdict != EDIT_DONE)
        return;
    require(r.sectors_changed == valid, "label reports the valid headers");
    for (int p = 0; p < image.sector_count; ++p) {
        const uint8_t* was = sector_at(before, p);
        const uint8_t* now = sector_at(image, p);
        const bool relabelled = header_valid(was);
        require(relabelled ? same_but(was, now, CARTRIDGE_NAME, SPECTRUM_NAME_LENGTH, HEADER_CHECKSUM)
                           : std::memcmp(was, now, SECTOR_SIZE) == 0,
                "label writes only names and checksums of valid headers");
        if (relabelled)
            require(header_valid(now) && std::memcmp(cartridge_name(now), name, SPECTRUM_NAME_LENGTH) == 0,
                    "a relabelled header is valid and has the name");
    }
    require(write_protect(before) == write_protect(image), "label keeps write_protect");
    require_other_entries_kept(nullptr, true);
}

void add_streams(InputReader& input)
{
    const uint8_t flags = next_byte(input);
    const int count = (flags & FLAG_TWO_STREAMS) ? 2 : 1;
    NewEntry entries[2];
    for (int i = 0; i < count; ++i) {
        uint8_t name[SPECTRUM_NAME_LENGTH];
        name_operand(input, flags, name);
        const int length = next_le16(input) + ((flags & FLAG_LONG_STREAM) ? 65536 : 0);
        // The two streams' bytes differ: each starts at its own place in the
        // pattern. One too long for the pattern is empty instead.
        const int start = i * 7;
        new_stream_entry(name, stream_bytes + start, length < STREAM_BYTES_MAX - start ? length : 0, entries[i]);
    }
    const AddOptions options = {(flags & FLAG_REPLACE) != 0, (flags & FLAG_FORCE) != 0};
    const AddResult r = add_entries(image, catalogue, entries, count, options);
    check_add(before, catalogue, image, entries, count, options, r);
    if (r.verdict != ADD_DONE)
        return;
    bool replaced[CARTRIDGE_MAX_SECTORS] = {};
    if (options.replace)
        mark_replaced_entries(before, catalogue, entries, count, replaced);
    require_other_entries_kept(replaced, false);
}

void protect(bool on)
{
    set_write_protect(image, on);
    require(write_protect(image) == (on ? 1 : 0), "protect writes 1, unprotect 0");
    require(std::memcmp(before.storage, image.storage, size_t(write_protect_offset(image))) == 0,
            "protection changes no sector");
}

void copy_sector(InputReader& input)
{
    const int from = next_byte(input);
    const int to = next_byte(input);
    if (image.sector_count > 0)
        std::memcpy(sector_at(image, to % image.sector_count), sector_at(image, from % image.sector_count),
                    SECTOR_SIZE);
}

void write_change_seeds(const std::string& dir)
{
    for (const CartridgeChoice& choice : seed_cartridge_choices()) {
        // The cartridge, then a stream added and the first entry renamed to its name and deleted.
        const uint8_t changes[] = {OPERATION_ADD_STREAM, 0, 's', 't', 'r', 'e', 'a', 'm', ' ', ' ', ' ', ' ', 0x00, 0x04,
                                   OPERATION_RENAME, 0, FLAG_NAME_OF_ENTRY, 0, OPERATION_DELETE, 0, 0};
        std::vector<uint8_t> seed = choice.bytes;
        seed.insert(seed.end(), changes, changes + sizeof changes);
        write_seed(dir, "changes-" + choice.name, seed.data(), seed.size());
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    write_seeds_if_asked(*argc, *argv, write_change_seeds);
    for (int i = 0; i < STREAM_BYTES_MAX; ++i)
        stream_bytes[i] = uint8_t(i * 131 + (i >> 8));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InputReader input = {data, size};
    read_cartridge(input, image);
    for (int n = 0; n < OPERATIONS_MAX && input.left > 0; ++n) {
        build_catalogue_tables(image, catalogue);
        copy_image(before, image);
        switch (next_byte(input) % OPERATION_COUNT) {
        case OPERATION_DELETE: delete_one(input); break;
        case OPERATION_RENAME: rename_one(input); break;
        case OPERATION_LABEL: label_one(input); break;
        case OPERATION_ADD_STREAM: add_streams(input); break;
        case OPERATION_PROTECT: protect(true); break;
        case OPERATION_UNPROTECT: protect(false); break;
        case OPERATION_SET_BYTE: set_byte_from_input(input, image); break;
        default: copy_sector(input); break;
        }
    }
    return 0;
}
