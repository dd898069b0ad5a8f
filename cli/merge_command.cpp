// loopcart-cli merge: several dumps of one cartridge into one image, each
// position from the first dump with a good copy, with a line per position
// where that choice is worth knowing and a summary line.
#include <cstdio>
#include <vector>
#include "cli/cartridge_input.h"
#include "cli/commands.h"
#include "cli/entry_output.h"
#include "cli/output_file.h"
#include "image/merge_dumps.h"

namespace {

MergeReport report;

constexpr const char* OVERRIDE_WORDS = "another cartridge? --force merges all the same";

int refuse_merge(const MergeOptions& options, const MergeResult& r, std::vector<CartridgeImage>& dumps)
{
    const char* output = options.output.c_str();
    const char* first = options.dumps[0].c_str();
    const char* dump = r.dump >= 0 ? options.dumps[size_t(r.dump)].c_str() : output;
    char name[QUOTED_NAME_BUFFER];
    char first_name[QUOTED_NAME_BUFFER];
    switch (r.verdict) {
    case MERGE_TOO_FEW_DUMPS:
        std::fprintf(stderr, "%s: %d dump given: merging needs %d at least\n", output, r.found, r.expected);
        break;
    case MERGE_TOO_MANY_DUMPS:
        std::fprintf(stderr, "%s: %d dumps given: at most %d merge at once\n", output, r.found, r.expected);
        break;
    case MERGE_NO_VALID_HEADER:
        std::fprintf(stderr, "%s: no valid header: the first dump's sector numbers are what the others are matched "
                     "by\n", dump);
        break;
    case MERGE_OTHER_SECTOR_COUNT:
        std::fprintf(stderr, "%s: %d sectors, %s has %d: %s\n", dump, r.found, first, r.expected, OVERRIDE_WORDS);
        break;
    case MERGE_OTHER_CARTRIDGE_NAME:
        build_catalogue_tables(dumps[0], catalogue);
        quoted_name(cartridge_name(sector_at(dumps[0], catalogue.name_sector)), first_name);
        std::fprintf(stderr, "%s: named %s (sector %d), %s is named %s: %s\n", dump,
                     quoted_name(cartridge_name(sector_at(dumps[size_t(r.dump)], r.position)), name), r.position,
                     first, first_name, OVERRIDE_WORDS);
        break;
    default:
        std::fprintf(stderr, "%s: sector %d carries number %d, which no sector of %s carries: %s\n", dump, r.position,
                     r.found, first, OVERRIDE_WORDS);
        break;
    }
    return EXIT_TROUBLE;
}

void print_position(const MergeOptions& options, int p)
{
    const char* output = options.output.c_str();
    const char* first = options.dumps[0].c_str();
    const int source = report.source[p];
    char where[64];
    std::snprintf(where, sizeof where, "sector %d (number %d)", p, report.sector_number[p]);
    if (source > 0)
        std::printf("%s: %s: taken from %s; %s's copy is bad\n", output, where, options.dumps[size_t(source)].c_str(),
                    first);
    else if (source == NO_GOOD_COPY)
        std::printf("%s: %s: no dump has a good copy; %s's is kept\n", output, where, first);
    if (report.differing_dumps[p] == 0)
        return;
    std::printf("%s: %s: good copies differ: %s's taken as the first; unlike it:", output, where,
                options.dumps[size_t(source)].c_str());
    const char* separator = " ";
    for (size_t d = 0; d < options.dumps.size(); ++d) {
        if (report.differing_dumps[p] & (uint32_t(1) << d)) {
            std::printf("%s%s", separator, options.dumps[d].c_str());
            separator = ", ";
        }
    }
    std::putchar('\n');
}

}  // namespace

int run_merge(const MergeOptions& options)
{
    const char* output = options.output.c_str();
    std::vector<CartridgeImage> dumps(options.dumps.size());
    std::vector<const CartridgeImage*> list;
    for (size_t d = 0; d < options.dumps.size(); ++d) {
        const char* path = options.dumps[d].c_str();
        char error[INPUT_ERROR_BUFFER];
        if (!read_cartridge(path, dumps[d], error))
            return EXIT_TROUBLE;
        if (same_file(path, output)) {
            std::fprintf(stderr, "%s: is one of the dumps being merged; choose another output\n", output);
            return EXIT_TROUBLE;
        }
        list.push_back(&dumps[d]);
    }
    MergeResult result = merge_dumps(list.data(), int(list.size()), options.force, cartridge_image, report);
    if (result.verdict != MERGE_DONE)
        return refuse_merge(options, result, dumps);
    if (!write_new_image_file(output, cartridge_image, options.force))
        return EXIT_TROUBLE;
    for (int p = 0; p < report.sector_count; ++p)
        print_position(options, p);
    std::printf("%s: merged %d dumps of %d sectors: %d from later dumps, %d without a good copy, %d where good "
                "copies differ\n", output, int(list.size()), report.sector_count, result.from_other_dumps,
                result.without_good_copy, result.with_differences);
    return result.without_good_copy > 0 || result.with_differences > 0 ? EXIT_DAMAGE : EXIT_FINE;
}
