// Matching sectors across dumps by number and choosing copies; see merge_dumps.h.
#include "image/merge_dumps.h"
#include <cstring>
#include "image/catalogue.h"

namespace {

// How good a copy is: the best rank present is what a position takes.
enum CopyRank { RANK_BAD, RANK_GOOD, RANK_WHOLE };

CopyRank rank_of(const uint8_t* sector)
{
    if (!sector_sound(sector))
        return is_format_mark(sector) ? RANK_GOOD : RANK_BAD;
    return data_checksum_valid(sector) ? RANK_WHOLE : RANK_GOOD;
}

int first_valid_header(const CartridgeImage& image)
{
    for (int p = 0; p < image.sector_count; ++p)
        if (header_valid(sector_at(image, p)))
            return p;
    return -1;
}

int ring_position(int position, int count) { return (position % count + count) % count; }

// `number` wrapped into 1..count, as sector numbers run round the loop.
int wrapped(int number, int count) { return ring_position(number - 1, count) + 1; }

// Numbers count down by one from position to position; at least one header is valid.
void number_positions(const CartridgeImage& layout, uint8_t* numbers)
{
    const int n = layout.sector_count;
    for (int p = 0; p < n; ++p) {
        numbers[p] = 0;
        if (header_valid(sector_at(layout, p))) {
            numbers[p] = sector_number(sector_at(layout, p));
            continue;
        }
        for (int distance = 1; distance <= n / 2; ++distance) {
            const uint8_t* before = sector_at(layout, ring_position(p - distance, n));
            if (header_valid(before)) {
                numbers[p] = uint8_t(wrapped(sector_number(before) - distance, n));
                break;
            }
            const uint8_t* after = sector_at(layout, ring_position(p + distance, n));
            if (header_valid(after)) {
                numbers[p] = uint8_t(wrapped(sector_number(after) + distance, n));
                break;
            }
        }
    }
}

MergeResult refused(MergeVerdict verdict, int dump, int position, int expected, int found)
{
    return {verdict, dump, position, expected, found, -1, 0, 0, 0, 0, 0};
}

int layout_dump_of(const CartridgeImage* const* dumps, int dump_count)
{
    int layout = 0;
    for (int d = 1; d < dump_count; ++d)
        if (dumps[d]->sector_count > dumps[layout]->sector_count)
            layout = d;
    return layout;
}

MergeResult check_same_cartridge(const CartridgeImage* const* dumps, int dump_count, int layout)
{
    const int layout_named = first_valid_header(*dumps[layout]);
    const uint8_t* name = cartridge_name(sector_at(*dumps[layout], layout_named));
    for (int d = 0; d < dump_count; ++d) {
        const int named = first_valid_header(*dumps[d]);
        if (named >= 0 && std::memcmp(cartridge_name(sector_at(*dumps[d], named)), name, SPECTRUM_NAME_LENGTH) != 0) {
            MergeResult other = refused(MERGE_OTHER_CARTRIDGE_NAME, d, named, layout_named, 0);
            other.layout_dump = layout;
            return other;
        }
    }
    return refused(MERGE_DONE, -1, -1, 0, 0);
}

// By number: the position of `dump`'s best copy, the first of equal ones in ring order, or -1.
void index_copies(const CartridgeImage& dump, int16_t (&best_at)[SECTOR_NUMBERS])
{
    CopyRank best_rank[SECTOR_NUMBERS];
    for (int16_t& b : best_at)
        b = -1;
    for (int p = 0; p < dump.sector_count; ++p) {
        const uint8_t* s = sector_at(dump, p);
        if (!header_valid(s))
            continue;
        const int number = sector_number(s);
        const CopyRank rank = rank_of(s);
        if (best_at[number] < 0 || rank > best_rank[number]) {
            best_at[number] = int16_t(p);
            best_rank[number] = rank;
        }
    }
}

// Free sectors alike but for their data, which nothing reads.
bool differ_only_in_unused_data(const uint8_t* a, const uint8_t* b)
{
    return record_looks_free(a) && record_looks_free(b) && std::memcmp(a, b, DATA) == 0;
}

struct Copy {
    const uint8_t* sector;
    int dump;
    CopyRank rank;
};

// The copy a position takes among `copies` (the layout dump's first): the
// best rank, then the most dumps holding the same bytes, then the first. A
// bad copy too: what most dumps read is likeliest what the tape holds.
int choose_copy(const Copy* copies, int count)
{
    CopyRank best = RANK_BAD;
    for (int i = 0; i < count; ++i)
        best = copies[i].rank > best ? copies[i].rank : best;
    int chosen = -1;
    int chosen_votes = 0;
    for (int i = 0; i < count; ++i) {
        if (copies[i].rank != best)
            continue;
        int votes = 0;
        for (int j = 0; j < count; ++j)
            votes += copies[j].rank == best && std::memcmp(copies[i].sector, copies[j].sector, SECTOR_SIZE) == 0;
        if (votes > chosen_votes) {
            chosen = i;
            chosen_votes = votes;
        }
    }
    return chosen;
}

CopyChoice choice_of(const Copy& layout_copy, const Copy& taken)
{
    if (taken.rank == RANK_BAD)
        return CHOICE_NO_GOOD_COPY;
    if (taken.dump == layout_copy.dump)
        return CHOICE_LAYOUT_COPY;
    if (layout_copy.rank == RANK_BAD)
        return CHOICE_LAYOUT_BAD;
    return layout_copy.rank < taken.rank ? CHOICE_LAYOUT_DATA_FAILS : CHOICE_MOST_DUMPS;
}

// What the report says of position `p`: where its copy came from, why, and
// which good copies differ from it.
void report_choice(const Copy* copies, int count, const Copy& taken, int p, MergeReport& report)
{
    report.source[p] = int8_t(taken.dump);
    report.choice[p] = uint8_t(choice_of(copies[0], taken));
    report.differing_dumps[p] = 0;
    report.unused_data_differs[p] = false;
    for (int i = 0; i < count; ++i) {
        const uint8_t* copy = copies[i].sector;
        if (copies[i].rank == RANK_BAD || std::memcmp(copy, taken.sector, SECTOR_SIZE) == 0)
            continue;
        if (differ_only_in_unused_data(copy, taken.sector))
            report.unused_data_differs[p] = true;
        else
            report.differing_dumps[p] |= uint32_t(1) << copies[i].dump;
    }
}

void list_unplaced(const CartridgeImage* const* dumps, int dump_count, const uint8_t* numbers, int n,
                   MergeReport& report)
{
    bool known[SECTOR_NUMBERS] = {};
    for (int p = 0; p < n; ++p)
        known[numbers[p]] = true;
    bool unplaced[SECTOR_NUMBERS] = {};
    UnplacedSector first[SECTOR_NUMBERS];
    for (int d = 0; d < dump_count; ++d) {
        for (int p = 0; p < dumps[d]->sector_count; ++p) {
            const uint8_t* s = sector_at(*dumps[d], p);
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

}  // namespace

MergeResult merge_dumps(const CartridgeImage* const* dumps, int dump_count, CartridgeImage& merged,
                        MergeReport& report)
{
    if (dump_count < 2)
        return refused(MERGE_TOO_FEW_DUMPS, -1, -1, 2, dump_count);
    if (dump_count > MERGE_DUMPS_MAX)
        return refused(MERGE_TOO_MANY_DUMPS, -1, -1, MERGE_DUMPS_MAX, dump_count);
    const int layout = layout_dump_of(dumps, dump_count);
    if (first_valid_header(*dumps[layout]) < 0)
        return refused(MERGE_NO_VALID_HEADER, layout, -1, 0, 0);
    MergeResult same = check_same_cartridge(dumps, dump_count, layout);
    if (same.verdict != MERGE_DONE)
        return same;

    const CartridgeImage& base = *dumps[layout];
    const int n = base.sector_count;
    uint8_t numbers[CARTRIDGE_MAX_SECTORS];
    number_positions(base, numbers);
    int16_t best_at[MERGE_DUMPS_MAX][SECTOR_NUMBERS];
    for (int d = 0; d < dump_count; ++d)
        index_copies(*dumps[d], best_at[d]);

    // The plan: which copy each position takes.
    MergeResult result = refused(MERGE_DONE, -1, -1, 0, 0);
    result.layout_dump = layout;
    const uint8_t* chosen[CARTRIDGE_MAX_SECTORS];
    report.sector_count = n;
    for (int p = 0; p < n; ++p) {
        Copy copies[MERGE_DUMPS_MAX];
        int count = 0;
        copies[count++] = {sector_at(base, p), layout, rank_of(sector_at(base, p))};
        for (int d = 0; d < dump_count; ++d) {
            const int at = best_at[d][numbers[p]];
            if (d != layout && at >= 0)
                copies[count++] = {sector_at(*dumps[d], at), d, rank_of(sector_at(*dumps[d], at))};
        }
        report.sector_number[p] = numbers[p];
        const Copy& taken = copies[choose_copy(copies, count)];
        chosen[p] = taken.sector;
        report_choice(copies, count, taken, p, report);
        result.from_other_dumps += taken.dump != layout;
        result.without_good_copy += taken.rank == RANK_BAD;
        result.with_differences += report.differing_dumps[p] != 0;
        result.unused_data_differs += report.unused_data_differs[p] && report.differing_dumps[p] == 0;
    }
    list_unplaced(dumps, dump_count, numbers, n, report);
    result.unplaced = report.unplaced_count;

    // The image's bytes alone: what lies past them in storage is no part of it.
    if (&merged != &base) {
        std::memcpy(merged.storage, base.storage, size_t(image_byte_count(base)));
        merged.sector_count = n;
    }
    for (int p = 0; p < n; ++p)
        if (chosen[p] != sector_at(base, p))
            std::memcpy(sector_at(merged, p), chosen[p], SECTOR_SIZE);
    return result;
}
