// Matching sectors across dumps by number, choosing copies, and keeping each
// record of a file once; see merge_dumps.h.
#include "image/merge_dumps.h"
#include <cstring>
#include <utility>
#include "image/catalogue.h"

namespace {

// How good a copy is: the best rank present is what a position takes.
enum CopyRank { RANK_BAD, RANK_SOUND, RANK_WHOLE };

CopyRank rank_of(const uint8_t* sector)
{
    if (!sector_sound(sector))
        return is_format_mark(sector) ? RANK_SOUND : RANK_BAD;
    return data_checksum_valid(sector) ? RANK_WHOLE : RANK_SOUND;
}

// A sound copy holding a record of a file or stream, not a free sector nor the FORMAT mark.
bool in_use(const uint8_t* sector) { return sector_sound(sector) && !record_looks_free(sector); }

int first_valid_header(const CartridgeImage& image)
{
    for (int p = 0; p < image.sector_count; ++p)
        if (header_valid(sector_at(image, p)))
            return p;
    return -1;
}

// `number` wrapped into 1..ring, as sector numbers run round the loop.
int wrapped(int number, int ring) { return ((number - 1) % ring + ring) % ring + 1; }

// Numbers count down by one from position to position. The dump may be cut
// short or read past one turn, so the search stays within it. A count that
// passes number 1 wraps round to the highest number a valid header carries,
// a guess at the ring's size, taken only when no count without one is found.
// At least one header is valid.
void number_positions(const CartridgeImage& layout, uint8_t* numbers)
{
    const int n = layout.sector_count;
    int ring = 1;
    for (int p = 0; p < n; ++p)
        if (header_valid(sector_at(layout, p)) && sector_number(sector_at(layout, p)) > ring)
            ring = sector_number(sector_at(layout, p));
    for (int p = 0; p < n; ++p) {
        if (header_valid(sector_at(layout, p))) {
            numbers[p] = sector_number(sector_at(layout, p));
            continue;
        }
        int guess = -1;
        for (int distance = 1; distance < n && numbers[p] == 0; ++distance) {
            for (int side = -1; side <= 1; side += 2) {
                const int q = p + side * distance;
                if (q < 0 || q >= n || !header_valid(sector_at(layout, q)))
                    continue;
                const int counted = sector_number(sector_at(layout, q)) + side * distance;
                if (counted >= 1 && counted < SECTOR_NUMBERS) {
                    numbers[p] = uint8_t(counted);
                    break;
                }
                if (guess < 0)
                    guess = wrapped(counted, ring);
            }
        }
        if (numbers[p] == 0)
            numbers[p] = uint8_t(guess);
    }
}

MergeResult refused(MergeVerdict verdict, int dump, int position, int expected, int found)
{
    return {verdict, dump, position, expected, found, -1, 0, 0, 0, 0, 0, 0};
}

int layout_dump_of(const MergeDump* dumps, int dump_count)
{
    int layout = 0;
    for (int d = 1; d < dump_count; ++d)
        if (dumps[d].image->sector_count > dumps[layout].image->sector_count)
            layout = d;
    return layout;
}

MergeResult check_same_cartridge(const MergeDump* dumps, int dump_count, int layout)
{
    const CartridgeImage& base = *dumps[layout].image;
    const int layout_named = first_valid_header(base);
    const uint8_t* name = cartridge_name(sector_at(base, layout_named));
    for (int d = 0; d < dump_count; ++d) {
        const int named = first_valid_header(*dumps[d].image);
        if (named >= 0 &&
            std::memcmp(cartridge_name(sector_at(*dumps[d].image, named)), name, SPECTRUM_NAME_LENGTH) != 0) {
            MergeResult other = refused(MERGE_OTHER_CARTRIDGE_NAME, d, named, layout_named, 0);
            other.layout_dump = layout;
            return other;
        }
    }
    return refused(MERGE_DONE, -1, -1, 0, 0);
}

// Every dump's copies by number: its positions in ring order, one run per number.
struct CopyIndex {
    uint8_t order[MERGE_DUMPS_MAX][CARTRIDGE_MAX_SECTORS];
    int16_t start[MERGE_DUMPS_MAX][SECTOR_NUMBERS + 1];  // run of number k: start[k] .. start[k + 1]
};

// The layout dump's positions under the numbers they carry, the others' by their valid headers.
void index_copies(const CartridgeImage& dump, const uint8_t* numbers, int d, CopyIndex& index)
{
    int16_t* start = index.start[d];
    std::memset(start, 0, sizeof index.start[d]);
    for (int p = 0; p < dump.sector_count; ++p)
        if (numbers || header_valid(sector_at(dump, p)))
            ++start[(numbers ? numbers[p] : sector_number(sector_at(dump, p))) + 1];
    for (int k = 0; k < SECTOR_NUMBERS; ++k)
        start[k + 1] = int16_t(start[k + 1] + start[k]);
    int16_t next[SECTOR_NUMBERS];
    std::memcpy(next, start, sizeof next);
    for (int p = 0; p < dump.sector_count; ++p)
        if (numbers || header_valid(sector_at(dump, p)))
            index.order[d][next[numbers ? numbers[p] : sector_number(sector_at(dump, p))]++] = uint8_t(p);
}

struct Copy {
    const uint8_t* sector;
    int8_t dump;
    uint8_t position;
    uint8_t rank;   // a CopyRank
    uint8_t votes;  // dumps holding a copy of the same bytes
};

constexpr int COPIES_MAX = MERGE_DUMPS_MAX * CARTRIDGE_MAX_SECTORS;

struct Copies {
    Copy copy[COPIES_MAX];
    int count;
};

int dump_count_of(uint32_t dumps)
{
    int count = 0;
    for (; dumps != 0; dumps &= dumps - 1)
        ++count;
    return count;
}

// The copies of layout position `p`'s number: the layout dump's own first,
// then its repeats, then the other dumps' in the order given.
void gather_copies(const MergeDump* dumps, int dump_count, int layout, const CopyIndex& index, int p, int number,
                   Copies& copies)
{
    copies.count = 0;
    auto add = [&](int d, int at) {
        const uint8_t* s = sector_at(*dumps[d].image, at);
        copies.copy[copies.count++] = {s, int8_t(d), uint8_t(at), uint8_t(rank_of(s)), 0};
    };
    add(layout, p);
    for (int d = -1; d < dump_count; ++d) {
        const int dump = d < 0 ? layout : d;
        if (d == layout)
            continue;
        for (int i = index.start[dump][number]; i < index.start[dump][number + 1]; ++i)
            if (dump != layout || index.order[dump][i] != p)
                add(dump, index.order[dump][i]);
    }
    for (int i = 0; i < copies.count; ++i) {
        uint32_t holding = 0;
        for (int j = 0; j < copies.count; ++j)
            if (std::memcmp(copies.copy[i].sector, copies.copy[j].sector, SECTOR_SIZE) == 0)
                holding |= uint32_t(1) << copies.copy[j].dump;
        copies.copy[i].votes = uint8_t(dump_count_of(holding));
    }
}

bool better(const Copy& a, const Copy& b) { return a.rank != b.rank ? a.rank > b.rank : a.votes > b.votes; }

// The best copy not skipped: the best rank, then the most dumps holding the
// same bytes, then the first. A bad copy too: what most dumps read is
// likeliest what the tape holds. -1 when every copy is skipped.
int best_copy(const Copies& copies, const bool* skipped)
{
    int chosen = -1;
    for (int i = 0; i < copies.count; ++i)
        if (!skipped[i] && (chosen < 0 || better(copies.copy[i], copies.copy[chosen])))
            chosen = i;
    return chosen;
}

CopyChoice choice_of(const Copy& layout_copy, const Copy& taken, bool own)
{
    if (taken.rank == RANK_BAD)
        return CHOICE_NO_SOUND_COPY;
    if (own)
        return CHOICE_LAYOUT_COPY;
    if (layout_copy.rank == RANK_BAD)
        return CHOICE_LAYOUT_BAD;
    return layout_copy.rank < taken.rank ? CHOICE_LAYOUT_DATA_FAILS : CHOICE_MOST_DUMPS;
}

int copies_in(const CopyIndex& index, int dump, int number)
{
    return index.start[dump][number + 1] - index.start[dump][number];
}

// What the report says of result position `r`: where its copy came from, why,
// and which sound copies differ from it, as versions or in unused bytes alone.
void report_choice(const Copies& copies, int taken, const CopyIndex& index, int r, MergeReport& report)
{
    const Copy& t = copies.copy[taken];
    const int number = report.sector_number[r];
    report.source[r] = {t.dump, t.position};
    report.source_copies[r] = uint8_t(copies_in(index, t.dump, number));
    report.layout_copies[r] = uint8_t(copies_in(index, copies.copy[0].dump, number));
    report.choice[r] = uint8_t(choice_of(copies.copy[0], t, taken == 0));
    report.differing_dumps[r] = 0;
    report.first_unlike[r] = {-1, 0};
    report.unused_data_differs[r] = false;
    for (int i = 0; i < copies.count; ++i) {
        const Copy& c = copies.copy[i];
        if (c.rank == RANK_BAD || std::memcmp(c.sector, t.sector, SECTOR_SIZE) == 0)
            continue;
        if (!in_use(c.sector) && !in_use(t.sector)) {
            report.unused_data_differs[r] = true;
            continue;
        }
        if (report.differing_dumps[r] == 0)
            report.first_unlike[r] = {c.dump, c.position};
        report.differing_dumps[r] |= uint32_t(1) << c.dump;
    }
}

void list_unplaced(const MergeDump* dumps, int dump_count, const uint8_t* numbers, int n, MergeReport& report)
{
    bool known[SECTOR_NUMBERS] = {};
    for (int p = 0; p < n; ++p)
        known[numbers[p]] = true;
    bool unplaced[SECTOR_NUMBERS] = {};
    UnplacedSector first[SECTOR_NUMBERS];
    for (int d = 0; d < dump_count; ++d) {
        const CartridgeImage& dump = *dumps[d].image;
        for (int p = 0; p < dump.sector_count; ++p) {
            const uint8_t* s = sector_at(dump, p);
            const int number = sector_number(s);
            if (!header_valid(s) || known[number] || unplaced[number])
                continue;
            unplaced[number] = true;
            first[number] = {uint8_t(number), int8_t(d), uint8_t(p)};
        }
    }
    report.unplaced_count = 0;
    for (int number = 0; number < SECTOR_NUMBERS; ++number)
        if (unplaced[number])
            report.unplaced[report.unplaced_count++] = first[number];
}

// The merge's working tables, on the stack: about 150 KB.
struct Plan {
    CopyIndex index;
    Copies copies;
    uint8_t numbers[CARTRIDGE_MAX_SECTORS];
    int slot_count;                                // layout positions carrying a number first
    const uint8_t* taken[CARTRIDGE_MAX_SECTORS];   // by slot
    bool holds[CARTRIDGE_MAX_SECTORS];             // holds_record(taken), worked out once
    CopyRank rank[CARTRIDGE_MAX_SECTORS];
    int votes[CARTRIDGE_MAX_SECTORS];
};

// The position among `kept` (by slot) whose copy holds the same record as `sector`, or -1.
int keeper_of(const Plan& plan, const bool* kept, const uint8_t* sector)
{
    if (!holds_record(sector))
        return -1;
    for (int s = 0; s < plan.slot_count; ++s)
        if (kept[s] && plan.holds[s] && same_record(plan.taken[s], sector))
            return s;
    return -1;
}

// Forced: the slots in the order of their copies' rank, dump count and
// position, each keeping its copy unless an earlier one keeps its record;
// then it takes its best copy whose record none keeps, or is left out.
// Returns how many were left out; their slots' `taken` become null.
int keep_each_record_once(const MergeDump* dumps, int dump_count, int layout, Plan& plan, MergeReport& report)
{
    int order[CARTRIDGE_MAX_SECTORS];
    for (int s = 0; s < plan.slot_count; ++s) {
        int at = s;
        for (; at > 0; --at) {
            const int o = order[at - 1];
            const bool before = plan.rank[o] != plan.rank[s] ? plan.rank[o] > plan.rank[s]
                                                             : plan.votes[o] >= plan.votes[s];
            if (before)
                break;
            order[at] = o;
        }
        order[at] = s;
    }
    bool kept[CARTRIDGE_MAX_SECTORS] = {};
    int left_out = 0;
    for (int i = 0; i < plan.slot_count; ++i) {
        const int s = order[i];
        report.record_twice[s] = -1;
        const int keeper = keeper_of(plan, kept, plan.taken[s]);
        if (keeper < 0) {
            kept[s] = true;
            continue;
        }
        gather_copies(dumps, dump_count, layout, plan.index, report.layout_position[s], report.sector_number[s],
                      plan.copies);
        bool skipped[COPIES_MAX];
        for (int c = 0; c < plan.copies.count; ++c)
            skipped[c] = keeper_of(plan, kept, plan.copies.copy[c].sector) >= 0;
        const int taken = best_copy(plan.copies, skipped);
        if (taken < 0) {
            report.left_out[report.left_out_count++] = {report.sector_number[s], report.layout_position[s],
                                                        uint8_t(keeper)};
            plan.taken[s] = nullptr;
            ++left_out;
            continue;
        }
        // Not chosen for its rank: its words are the record's, no damage and no versions of its own.
        const Copy& t = plan.copies.copy[taken];
        plan.taken[s] = t.sector;
        plan.holds[s] = holds_record(t.sector);
        report.source[s] = {t.dump, t.position};
        report.source_copies[s] = uint8_t(copies_in(plan.index, t.dump, report.sector_number[s]));
        report.choice[s] = uint8_t(CHOICE_RECORD_ELSEWHERE);
        report.differing_dumps[s] = 0;
        report.first_unlike[s] = {-1, 0};
        report.unused_data_differs[s] = false;
        report.record_twice[s] = int16_t(keeper);
        kept[s] = true;
    }
    // Listed in ring order, not in the order they were settled.
    for (int i = 1; i < report.left_out_count; ++i)
        for (int j = i; j > 0 && report.left_out[j - 1].layout_position > report.left_out[j].layout_position; --j)
            std::swap(report.left_out[j - 1], report.left_out[j]);
    return left_out;
}

// The result's positions without the slots left out: every per-position
// table moved down, and the references to positions renumbered.
void close_up(Plan& plan, MergeReport& report)
{
    int16_t final_of[CARTRIDGE_MAX_SECTORS];
    int r = 0;
    for (int s = 0; s < plan.slot_count; ++s) {
        final_of[s] = int16_t(plan.taken[s] ? r : -1);
        if (!plan.taken[s])
            continue;
        plan.taken[r] = plan.taken[s];
        report.sector_number[r] = report.sector_number[s];
        report.layout_position[r] = report.layout_position[s];
        report.source[r] = report.source[s];
        report.source_copies[r] = report.source_copies[s];
        report.layout_copies[r] = report.layout_copies[s];
        report.choice[r] = report.choice[s];
        report.differing_dumps[r] = report.differing_dumps[s];
        report.first_unlike[r] = report.first_unlike[s];
        report.unused_data_differs[r] = report.unused_data_differs[s];
        report.record_twice[r] = report.record_twice[s];
        ++r;
    }
    for (int i = 0; i < r; ++i)
        if (report.record_twice[i] >= 0)
            report.record_twice[i] = final_of[report.record_twice[i]];
    for (int i = 0; i < report.left_out_count; ++i)
        report.left_out[i].keeper = uint8_t(final_of[report.left_out[i].keeper]);
    plan.slot_count = r;
}

void choose_write_protect(const MergeDump* dumps, int dump_count, int layout, MergeReport& report)
{
    int from = dumps[layout].has_write_protect ? layout : -1;
    for (int d = 0; d < dump_count && from < 0; ++d)
        from = dumps[d].has_write_protect ? d : -1;
    report.write_protect_from = int8_t(from);
    report.write_protect_unlike = 0;
    if (from < 0)
        return;
    const bool protects = write_protect(*dumps[from].image) != 0;
    for (int d = 0; d < dump_count; ++d)
        if (dumps[d].has_write_protect && (write_protect(*dumps[d].image) != 0) != protects)
            report.write_protect_unlike |= uint32_t(1) << d;
}

}  // namespace

bool holds_record(const uint8_t* sector)
{
    return record_descriptor_valid(sector) && !record_looks_free(sector) && !is_format_mark(sector);
}

bool same_record(const uint8_t* a, const uint8_t* b)
{
    return record_number(a) == record_number(b) && is_file_kind(a) == is_file_kind(b) &&
           std::memcmp(file_name(a), file_name(b), SPECTRUM_NAME_LENGTH) == 0;
}

MergeResult merge_dumps(const MergeDump* dumps, int dump_count, bool force, CartridgeImage& merged,
                        MergeReport& report)
{
    if (dump_count < 2)
        return refused(MERGE_TOO_FEW_DUMPS, -1, -1, 2, dump_count);
    if (dump_count > MERGE_DUMPS_MAX)
        return refused(MERGE_TOO_MANY_DUMPS, -1, -1, MERGE_DUMPS_MAX, dump_count);
    const int layout = layout_dump_of(dumps, dump_count);
    if (first_valid_header(*dumps[layout].image) < 0)
        return refused(MERGE_NO_VALID_HEADER, layout, -1, 0, 0);
    MergeResult same = check_same_cartridge(dumps, dump_count, layout);
    if (same.verdict != MERGE_DONE)
        return same;

    Plan plan;
    const CartridgeImage& base = *dumps[layout].image;
    const int n = base.sector_count;
    std::memset(plan.numbers, 0, sizeof plan.numbers);
    number_positions(base, plan.numbers);
    for (int d = 0; d < dump_count; ++d) {
        index_copies(*dumps[d].image, d == layout ? plan.numbers : nullptr, d, plan.index);
        report.repeats[d] = 0;
        for (int k = 0; k < SECTOR_NUMBERS; ++k)
            report.repeats[d] += copies_in(plan.index, d, k) > 1 ? copies_in(plan.index, d, k) - 1 : 0;
    }

    // The plan: a slot per number, at its first position; which copy each takes.
    MergeResult result = refused(MERGE_DONE, -1, -1, 0, 0);
    result.layout_dump = layout;
    bool laid_out[SECTOR_NUMBERS] = {};
    bool kept[CARTRIDGE_MAX_SECTORS] = {};  // slots planned so far
    plan.slot_count = 0;
    report.left_out_count = 0;
    for (int p = 0; p < n; ++p) {
        if (laid_out[plan.numbers[p]])
            continue;
        laid_out[plan.numbers[p]] = true;
        const int s = plan.slot_count++;
        report.sector_number[s] = plan.numbers[p];
        report.layout_position[s] = uint8_t(p);
        gather_copies(dumps, dump_count, layout, plan.index, p, plan.numbers[p], plan.copies);
        bool none_skipped[COPIES_MAX] = {};
        const int taken = best_copy(plan.copies, none_skipped);
        plan.taken[s] = plan.copies.copy[taken].sector;
        plan.holds[s] = holds_record(plan.taken[s]);
        plan.rank[s] = CopyRank(plan.copies.copy[taken].rank);
        plan.votes[s] = plan.copies.copy[taken].votes;
        report_choice(plan.copies, taken, plan.index, s, report);
        report.record_twice[s] = int16_t(keeper_of(plan, kept, plan.taken[s]));
        kept[s] = true;
    }
    int conflicts = 0;
    bool records_twice = false;
    for (int s = 0; s < plan.slot_count; ++s) {
        conflicts += report.differing_dumps[s] != 0 || report.record_twice[s] >= 0;
        records_twice = records_twice || report.record_twice[s] >= 0;
    }
    report.sector_count = plan.slot_count;
    choose_write_protect(dumps, dump_count, layout, report);
    list_unplaced(dumps, dump_count, plan.numbers, n, report);
    if (conflicts > 0 && !force) {
        MergeResult different = refused(MERGE_DIFFERENT_VERSIONS, -1, -1, 0, conflicts);
        different.layout_dump = layout;
        return different;
    }
    if (records_twice)
        result.left_out = keep_each_record_once(dumps, dump_count, layout, plan, report);
    close_up(plan, report);
    report.sector_count = plan.slot_count;

    for (int r = 0; r < plan.slot_count; ++r) {
        result.from_other_dumps += report.source[r].dump != layout;
        result.without_sound_copy += report.choice[r] == CHOICE_NO_SOUND_COPY;
        result.different_versions += report.differing_dumps[r] != 0 || report.record_twice[r] >= 0;
        result.unused_data_differs += report.unused_data_differs[r] && report.differing_dumps[r] == 0;
    }
    result.unplaced = report.unplaced_count;

    // In ascending order every source still holds its bytes: a copy in the
    // layout dump lies at or after its own slot's position, which is at or
    // after the result's position, and only positions before it are written.
    const uint8_t protect = report.write_protect_from < 0 ? 0 : write_protect(*dumps[report.write_protect_from].image);
    for (int r = 0; r < plan.slot_count; ++r)
        std::memmove(sector_at(merged, r), plan.taken[r], SECTOR_SIZE);
    merged.sector_count = plan.slot_count;
    merged.storage[write_protect_offset(merged)] = protect;
    return result;
}
