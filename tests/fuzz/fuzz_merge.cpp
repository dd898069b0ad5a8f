// libFuzzer target: two or three dumps made from one cartridge by the input
// (bytes flipped, checksums made right, sectors dropped, repeated, swapped,
// taken from another dump, the ring turned, the write-protect byte missing)
// merged into one image, forced or not. Nothing is read past a dump's sectors
// (nor its write-protect byte when it has none); a refused merge leaves the
// result as it was; every sector of a done one is a byte-for-byte copy of a
// sector of some dump, each number is there once, and no two sectors hold one
// record of one file.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include "image/catalogue.h"
#include "image/merge_dumps.h"
#include "image/sector_write.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

enum Change {
    CHANGE_FLIP_BYTE,
    CHANGE_SEAL,          // all three checksums of a sector made right
    CHANGE_DROP_SECTOR,
    CHANGE_REPEAT_SECTOR,
    CHANGE_TURN_RING,
    CHANGE_TAKE_SECTOR,   // a sector of another dump written over one of this dump
    CHANGE_WRITE_PROTECT,
    CHANGE_SWAP_SECTORS,
    CHANGE_COUNT
};
constexpr int CHANGES_MAX = 64;
constexpr int DUMPS_MAX = 3;

// Flag bits of the byte after the cartridge's.
constexpr uint8_t FLAG_THIRD_DUMP = 1;
constexpr uint8_t FLAG_FORCE = 2;
constexpr uint8_t FLAG_INTO_LAYOUT = 4;  // `merged` is the layout dump itself
constexpr uint8_t FLAG_NO_WRITE_PROTECT = 8;  // shifted left by the dump: it has no write-protect byte

CartridgeImage dumps[DUMPS_MAX];
CartridgeImage merged;
CartridgeImage merged_before;
CartridgeImage scratch;
MergeReport report;

// The one call of merge_dumps, so that a change of its parameters is made here alone.
MergeResult merge(const MergeDump* dump_list, int count, bool force, CartridgeImage& into)
{
    return merge_dumps(dump_list, count, force, into, report);
}

// The dump merge_dumps lays the others out by: the first with the most sectors.
int layout_dump(int count)
{
    int layout = 0;
    for (int d = 1; d < count; ++d)
        layout = dumps[d].sector_count > dumps[layout].sector_count ? d : layout;
    return layout;
}

int sector_of(InputReader& input, const CartridgeImage& dump) { return next_byte(input) % dump.sector_count; }

void drop_sector(CartridgeImage& dump, int p)
{
    std::memmove(sector_at(dump, p), sector_at(dump, p + 1), size_t(image_byte_count(dump) - SECTOR_SIZE * (p + 1)));
    --dump.sector_count;
}

void repeat_sector(CartridgeImage& dump, int p)
{
    std::memmove(sector_at(dump, p + 1), sector_at(dump, p), size_t(image_byte_count(dump) - SECTOR_SIZE * p));
    ++dump.sector_count;
}

void turn_ring(CartridgeImage& dump, int by)
{
    copy_image(scratch, dump);
    for (int p = 0; p < dump.sector_count; ++p)
        std::memcpy(sector_at(dump, p), sector_at(scratch, (p + by) % dump.sector_count), SECTOR_SIZE);
}

// One change read from the input; changes that need a sector do nothing to a dump without one.
void change_dump(InputReader& input, int dump_count)
{
    const uint8_t op = next_byte(input);
    CartridgeImage& dump = dumps[(op >> 4) % dump_count];
    const Change change = Change(op % CHANGE_COUNT);
    if (change == CHANGE_WRITE_PROTECT) {
        dump.storage[write_protect_offset(dump)] = next_byte(input);
        return;
    }
    if (dump.sector_count == 0)
        return;
    uint8_t* s = sector_at(dump, sector_of(input, dump));
    switch (change) {
    case CHANGE_FLIP_BYTE: {
        const int offset = next_le16(input) % SECTOR_SIZE;
        s[offset] ^= uint8_t(next_byte(input) | 1);
        break;
    }
    case CHANGE_SEAL:
        seal_header_checksum(s);
        seal_record_checksum(s);
        seal_data_checksum(s);
        break;
    case CHANGE_DROP_SECTOR:
        drop_sector(dump, int((s - dump.storage) / SECTOR_SIZE));
        break;
    case CHANGE_REPEAT_SECTOR:
        if (dump.sector_count < CARTRIDGE_MAX_SECTORS)
            repeat_sector(dump, int((s - dump.storage) / SECTOR_SIZE));
        break;
    case CHANGE_TURN_RING:
        turn_ring(dump, next_byte(input) % dump.sector_count);
        break;
    case CHANGE_TAKE_SECTOR: {
        const CartridgeImage& other = dumps[next_byte(input) % dump_count];
        if (other.sector_count > 0)
            std::memmove(s, sector_at(other, sector_of(input, other)), SECTOR_SIZE);
        break;
    }
    default: {
        uint8_t* t = sector_at(dump, sector_of(input, dump));
        for (int i = 0; i < SECTOR_SIZE; ++i) {
            const uint8_t b = s[i];
            s[i] = t[i];
            t[i] = b;
        }
        break;
    }
    }
}

// A sector's bytes hashed by the standard library, whose code is not
// instrumented: a hashing loop here would slow the fuzzer tenfold.
size_t sector_hash(const uint8_t* sector)
{
    return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(sector), SECTOR_SIZE));
}

// Every sector of every dump, sorted by hash, for finding copies without allocating.
struct SectorPlace {
    size_t hash;
    int dump;
    int position;
};
SectorPlace places[DUMPS_MAX * CARTRIDGE_MAX_SECTORS];
int place_count;
const CartridgeImage* placed_dumps[DUMPS_MAX];

bool lower_hash(const SectorPlace& a, const SectorPlace& b) { return a.hash < b.hash; }

void index_sectors(const CartridgeImage* const* dump_list, int count)
{
    place_count = 0;
    for (int d = 0; d < count; ++d) {
        placed_dumps[d] = dump_list[d];
        for (int p = 0; p < dump_list[d]->sector_count; ++p)
            places[place_count++] = {sector_hash(sector_at(*dump_list[d], p)), d, p};
    }
    std::sort(places, places + place_count, lower_hash);
}

// True when `sector` is byte for byte a sector of dump `dump`, or of any dump when `dump` is -1.
bool is_copy(const uint8_t* sector, int dump)
{
    const SectorPlace key = {sector_hash(sector), 0, 0};
    for (const SectorPlace* at = std::lower_bound(places, places + place_count, key, lower_hash);
         at < places + place_count && at->hash == key.hash; ++at)
        if ((dump < 0 || at->dump == dump) &&
            std::memcmp(sector_at(*placed_dumps[at->dump], at->position), sector, SECTOR_SIZE) == 0)
            return true;
    return false;
}

// `dump_list` as merged, but for the layout dump as it was before (the merge may have written it).
void check_merged(const MergeDump* dump_list, int count, int layout)
{
    require(merged.sector_count <= dump_list[layout].image->sector_count,
            "a merged image has no more sectors than the layout dump");
    require(report.sector_count == merged.sector_count, "the report covers every merged sector");
    const int from = report.write_protect_from;
    const bool protect_taken = from < 0 ? write_protect(merged) == 0
                                        : dump_list[from].has_write_protect &&
                                              write_protect(merged) == write_protect(*dump_list[from].image);
    require(protect_taken, "a merged image has the write_protect of a dump that has one, or 0");
    for (int d = 0; d < count; ++d)
        require(from >= 0 || !dump_list[d].has_write_protect, "a write_protect is taken when a dump has one");
    const CartridgeImage* images[DUMPS_MAX];
    for (int d = 0; d < count; ++d)
        images[d] = dump_list[d].image;
    index_sectors(images, count);
    bool numbered[SECTOR_NUMBERS] = {};
    bool holds[CARTRIDGE_MAX_SECTORS];
    for (int p = 0; p < merged.sector_count; ++p) {
        const uint8_t* s = sector_at(merged, p);
        require(is_copy(s, -1), "every merged sector is a copy of a dump's sector");
        require(report.source[p].dump >= 0 && report.source[p].dump < count, "a merged sector's source is a dump");
        require(is_copy(s, report.source[p].dump), "a merged sector is a copy from the dump the report names");
        require(!numbered[report.sector_number[p]], "each number is laid out once");
        numbered[report.sector_number[p]] = true;
        require(!header_valid(s) || sector_number(s) == report.sector_number[p],
                "a merged sector with a valid header carries the number it was laid out by");
        const bool good = sector_sound(s) || is_format_mark(s);
        if (report.choice[p] != CHOICE_RECORD_ELSEWHERE)
            require(good == (report.choice[p] != CHOICE_NO_SOUND_COPY),
                    "a merged sector is sound exactly when the report says a dump had a sound copy");
        holds[p] = holds_record(s);
        for (int q = 0; q < p && holds[p]; ++q)
            require(!holds[q] || !same_record(sector_at(merged, q), s),
                    "no two merged sectors hold the same record of the same file");
    }
}

void write_merge_seeds(const std::string& dir)
{
    for (const CartridgeChoice& choice : seed_cartridge_choices()) {
        // The cartridge in two dumps, the second with a byte flipped in sector 1 and its ring turned by 3.
        const uint8_t changes[] = {0, 0x10 | CHANGE_FLIP_BYTE, 1, 100, 0, 0x20, 0x10 | CHANGE_TURN_RING, 0, 3};
        std::vector<uint8_t> seed = choice.bytes;
        seed.insert(seed.end(), changes, changes + sizeof changes);
        write_seed(dir, "merge-" + choice.name, seed.data(), seed.size());
        // Forced, the first dump without its write-protect byte and sector 5 read twice, the second with sector 2
        // changed and sealed: another version of it.
        const uint8_t versions[] = {FLAG_FORCE | FLAG_NO_WRITE_PROTECT, CHANGE_REPEAT_SECTOR, 5,
                                    0x10 | CHANGE_FLIP_BYTE, 2, 100, 0, 0x20, 0x10 | CHANGE_SEAL, 2};
        std::vector<uint8_t> forced = choice.bytes;
        forced.insert(forced.end(), versions, versions + sizeof versions);
        write_seed(dir, "merge-versions-" + choice.name, forced.data(), forced.size());
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    write_seeds_if_asked(*argc, *argv, write_merge_seeds);
    fuzz_cartridge_count();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InputReader input = {data, size};
    read_cartridge(input, dumps[0]);
    const uint8_t flags = next_byte(input);
    const int count = (flags & FLAG_THIRD_DUMP) ? 3 : 2;
    for (int d = 1; d < count; ++d)
        copy_image(dumps[d], dumps[0]);
    // The changes move sectors about, so the storage is whole while they run.
    for (int d = 0; d < count; ++d)
        unpoison_storage(dumps[d]);
    for (int n = 0; n < CHANGES_MAX && input.left > 0; ++n)
        change_dump(input, count);
    // Every dump is read by its sectors only, the layout dump's image bytes copied whole.
    for (int d = 0; d < count; ++d)
        poison_unused_storage(dumps[d]);

    const int layout = layout_dump(count);
    const bool into_layout = (flags & FLAG_INTO_LAYOUT) != 0;
    const bool force = (flags & FLAG_FORCE) != 0;
    CartridgeImage& into = into_layout ? dumps[layout] : merged;
    if (!into_layout) {
        copy_image(merged, fuzz_cartridge(0));
        unpoison_storage(merged);  // a result of any size is written there
    }
    copy_image(merged_before, into);
    static CartridgeImage layout_before;
    copy_image(layout_before, dumps[layout]);

    MergeDump dump_list[DUMPS_MAX];
    for (int d = 0; d < count; ++d) {
        dump_list[d] = {&dumps[d], (flags & (FLAG_NO_WRITE_PROTECT << d)) == 0};
        // A write-protect byte the dump does not have is never read; the result's is written.
        if (!dump_list[d].has_write_protect && &dumps[d] != &into)
            poison_write_protect(dumps[d]);
    }
    const MergeResult r = merge(dump_list, count, force, into);
    if (into_layout)
        copy_image(merged, dumps[layout]);
    if (r.verdict != MERGE_DONE) {
        require(same_image(into, merged_before), "a refused merge leaves the result as it was");
        require(r.verdict != MERGE_DIFFERENT_VERSIONS || !force, "a forced merge is not refused for versions");
        return 0;
    }
    require(r.layout_dump == layout, "the result is laid out by the first dump with the most sectors");
    dump_list[layout].image = &layout_before;
    check_merged(dump_list, count, layout);
    return 0;
}
