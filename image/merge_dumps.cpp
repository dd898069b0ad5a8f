// Matching sectors across dumps by number and choosing copies; see merge_dumps.h.
#include "image/merge_dumps.h"
#include <cstring>
#include "image/catalogue.h"

namespace {

constexpr int NUMBERS = 256;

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
void number_positions(const CartridgeImage& first, uint8_t* numbers)
{
    const int n = first.sector_count;
    for (int p = 0; p < n; ++p) {
        numbers[p] = 0;
        if (header_valid(sector_at(first, p))) {
            numbers[p] = sector_number(sector_at(first, p));
            continue;
        }
        for (int distance = 1; distance <= n / 2; ++distance) {
            const uint8_t* before = sector_at(first, ring_position(p - distance, n));
            if (header_valid(before)) {
                numbers[p] = uint8_t(wrapped(sector_number(before) - distance, n));
                break;
            }
            const uint8_t* after = sector_at(first, ring_position(p + distance, n));
            if (header_valid(after)) {
                numbers[p] = uint8_t(wrapped(sector_number(after) + distance, n));
                break;
            }
        }
    }
}

MergeResult refused(MergeVerdict verdict, int dump, int position, int expected, int found)
{
    return {verdict, dump, position, expected, found, 0, 0, 0};
}

// The refusals `force` overrides, dump by dump.
MergeResult check_same_cartridge(const CartridgeImage* const* dumps, int dump_count, const uint8_t* numbers)
{
    const CartridgeImage& first = *dumps[0];
    bool known[NUMBERS] = {};
    for (int p = 0; p < first.sector_count; ++p)
        known[numbers[p]] = true;
    const uint8_t* name = cartridge_name(sector_at(first, first_valid_header(first)));
    for (int d = 1; d < dump_count; ++d) {
        const CartridgeImage& dump = *dumps[d];
        if (dump.sector_count != first.sector_count)
            return refused(MERGE_OTHER_SECTOR_COUNT, d, -1, first.sector_count, dump.sector_count);
        const int named = first_valid_header(dump);
        if (named >= 0 && std::memcmp(cartridge_name(sector_at(dump, named)), name, SPECTRUM_NAME_LENGTH) != 0)
            return refused(MERGE_OTHER_CARTRIDGE_NAME, d, named, 0, 0);
        for (int p = 0; p < dump.sector_count; ++p) {
            const uint8_t* s = sector_at(dump, p);
            if (header_valid(s) && !known[sector_number(s)])
                return refused(MERGE_UNKNOWN_SECTOR_NUMBER, d, p, 0, sector_number(s));
        }
    }
    return refused(MERGE_DONE, -1, -1, 0, 0);
}

// By number: the first position of `dump` holding a good copy, or -1.
void index_good_copies(const CartridgeImage& dump, int16_t (&good_at)[NUMBERS])
{
    for (int16_t& g : good_at)
        g = -1;
    for (int p = dump.sector_count - 1; p >= 0; --p)
        if (sector_sound(sector_at(dump, p)))
            good_at[sector_number(sector_at(dump, p))] = int16_t(p);
}

}  // namespace

MergeResult merge_dumps(const CartridgeImage* const* dumps, int dump_count, bool force, CartridgeImage& merged,
                        MergeReport& report)
{
    if (dump_count < 2)
        return refused(MERGE_TOO_FEW_DUMPS, -1, -1, 2, dump_count);
    if (dump_count > MERGE_DUMPS_MAX)
        return refused(MERGE_TOO_MANY_DUMPS, -1, -1, MERGE_DUMPS_MAX, dump_count);
    const CartridgeImage& first = *dumps[0];
    if (first_valid_header(first) < 0)
        return refused(MERGE_NO_VALID_HEADER, 0, -1, 0, 0);

    const int n = first.sector_count;
    uint8_t numbers[CARTRIDGE_MAX_SECTORS];
    number_positions(first, numbers);
    if (!force) {
        MergeResult same = check_same_cartridge(dumps, dump_count, numbers);
        if (same.verdict != MERGE_DONE)
            return same;
    }

    // The plan: which copy each position takes, in dump order.
    const uint8_t* chosen[CARTRIDGE_MAX_SECTORS];
    report.sector_count = n;
    for (int p = 0; p < n; ++p) {
        report.sector_number[p] = numbers[p];
        const bool good = sector_sound(sector_at(first, p));
        report.source[p] = good ? 0 : NO_GOOD_COPY;
        report.differing_dumps[p] = 0;
        chosen[p] = good ? sector_at(first, p) : nullptr;
    }
    for (int d = 1; d < dump_count; ++d) {
        int16_t good_at[NUMBERS];
        index_good_copies(*dumps[d], good_at);
        for (int p = 0; p < n; ++p) {
            if (good_at[numbers[p]] < 0)
                continue;
            const uint8_t* copy = sector_at(*dumps[d], good_at[numbers[p]]);
            if (!chosen[p]) {
                chosen[p] = copy;
                report.source[p] = int8_t(d);
            } else if (std::memcmp(copy, chosen[p], SECTOR_SIZE) != 0) {
                report.differing_dumps[p] |= uint32_t(1) << d;
            }
        }
    }
    MergeResult result = refused(MERGE_DONE, -1, -1, 0, 0);
    if (&merged != &first)
        merged = first;
    for (int p = 0; p < n; ++p) {
        if (report.source[p] > 0) {
            std::memcpy(sector_at(merged, p), chosen[p], SECTOR_SIZE);
            ++result.from_other_dumps;
        }
        result.without_good_copy += report.source[p] == NO_GOOD_COPY ? 1 : 0;
        result.with_differences += report.differing_dumps[p] != 0 ? 1 : 0;
    }
    return result;
}
