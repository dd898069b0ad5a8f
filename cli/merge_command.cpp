// loopcart-cli merge: several dumps of one cartridge into one image, each
// position from the dump with the best copy, with a line per imperfect dump,
// per position where that choice is worth knowing, per number that cannot be
// placed, and a summary line; dumps of different versions refused, a line each.
#include <cstdio>
#include <vector>
#include <CLI/CLI.hpp>
#include "cli/cartridge_input.h"
#include "cli/command_options.h"
#include "cli/commands.h"
#include "cli/entry_output.h"
#include "cli/output_file.h"
#include "image/merge_dumps.h"
#include "io/console.h"
#include "text/number_text.h"

namespace {

constexpr int WHERE_BUFFER = 48;
constexpr int COPY_NAME_BUFFER = FILE_PATH_MAX + 32;
constexpr int HOLDING_BUFFER = QUOTED_NAME_BUFFER + 48;

// The dumps as read: their images and sizes, and the list merge_dumps takes.
struct ReadDumps {
    std::vector<CartridgeImage> images;
    std::vector<DumpSize> sizes;
    std::vector<MergeDump> list;
};

const char* dump_name(const MergeOptions& options, int dump) { return options.dumps[size_t(dump)].c_str(); }

const char* plural(int count, const char* one, const char* more) { return count == 1 ? one : more; }

// "sector 14 (number 66)": a position of the result.
const char* where(const MergeReport& report, int r, char (&text)[WHERE_BUFFER])
{
    std::snprintf(text, sizeof text, "sector %d (number %d)", r, report.sector_number[r]);
    return text;
}

// A copy as the lines name it: its dump, and its sector there when the dump holds more copies of the number.
const char* copy_name(const MergeOptions& options, CopyPlace copy, int copies, char (&text)[COPY_NAME_BUFFER])
{
    if (copies > 1)
        std::snprintf(text, sizeof text, "%s's sector %d", dump_name(options, copy.dump), copy.position);
    else
        std::snprintf(text, sizeof text, "%s", dump_name(options, copy.dump));
    return text;
}

const uint8_t* copy_sector(const ReadDumps& dumps, CopyPlace copy)
{
    return sector_at(dumps.images[size_t(copy.dump)], copy.position);
}

// What a sound copy holds: a record ("screen    " record 1, stream "log" record 0),
// a free sector or the FORMAT mark; "the same record" when `beside` holds it too.
const char* holding(const uint8_t* s, const uint8_t* beside, char (&text)[HOLDING_BUFFER])
{
    if (is_format_mark(s)) {
        std::snprintf(text, sizeof text, "the FORMAT mark");
    } else if (record_looks_free(s)) {
        std::snprintf(text, sizeof text, "a free sector");
    } else if (beside && holds_record(beside) && same_record(s, beside)) {
        std::snprintf(text, sizeof text, "the same record with other bytes");
    } else {
        char name[QUOTED_NAME_BUFFER];
        std::snprintf(text, sizeof text, "%s%s record %d", is_file_kind(s) ? "" : "stream ",
                      quoted_name(file_name(s), name), record_number(s));
    }
    return text;
}

// "a.mdr, c.mdr": the dumps of a bit set.
void put_dumps(FILE* out, const MergeOptions& options, uint32_t dumps)
{
    const char* separator = "";
    for (size_t d = 0; d < options.dumps.size(); ++d) {
        if (dumps & (uint32_t(1) << d)) {
            print_text(out, "%s%s", separator, options.dumps[d].c_str());
            separator = ", ";
        }
    }
}

// The line of a position whose sound copies are different versions, or whose
// best copy holds a record another position holds: on stderr when refused,
// on stdout with the copy taken when forced.
void print_version_line(FILE* out, const MergeOptions& options, const ReadDumps& dumps, const MergeReport& report,
                        int r, bool taken)
{
    char at[WHERE_BUFFER];
    char from[COPY_NAME_BUFFER];
    char what[HOLDING_BUFFER];
    const char* output = options.output.c_str();
    const uint8_t* s = copy_sector(dumps, report.source[r]);
    copy_name(options, report.source[r], report.source_copies[r], from);
    if (report.differing_dumps[r] != 0) {
        const CopyPlace unlike = report.first_unlike[r];
        char other[COPY_NAME_BUFFER];
        char other_what[HOLDING_BUFFER];
        print_text(out, "%s: %s: different versions: %s holds %s, %s holds %s", output, where(report, r, at), from,
                   holding(s, nullptr, what), copy_name(options, unlike, unlike.dump == report.source[r].dump ? 2 : 1,
                                                      other),
                   holding(copy_sector(dumps, unlike), s, other_what));
        const uint32_t more = report.differing_dumps[r] & ~(uint32_t(1) << unlike.dump);
        if (more != 0) {
            print_text(out, "; unlike %s also: ", from);
            put_dumps(out, options, more);
        }
        put_text(out, taken ? "; the first is taken\n" : "\n");
    }
    if (report.record_twice[r] >= 0 && !taken) {
        const int other = report.record_twice[r];
        char other_from[COPY_NAME_BUFFER];
        print_text(out, "%s: %s: %s holds %s, as %s does at sector %d\n", output, where(report, r, at), from,
                   holding(s, nullptr, what),
                   copy_name(options, report.source[other], report.source_copies[other], other_from), other);
    }
}

void print_dump_sizes(const MergeOptions& options, const ReadDumps& dumps, const MergeReport& report)
{
    for (size_t d = 0; d < dumps.sizes.size(); ++d) {
        const DumpSize& size = dumps.sizes[d];
        const char* name = options.dumps[d].c_str();
        char bytes[GROUPED_DECIMAL_BUFFER];
        grouped_decimal(uint32_t(SECTOR_SIZE * size.sector_count + size.ignored_bytes + size.has_write_protect),
                        bytes);
        const char* sectors = plural(size.sector_count, "whole sector", "whole sectors");
        if (size.ignored_bytes > 0)
            print_text(stdout, "%s: %s bytes: %d %s, the last %d bytes ignored\n", name, bytes, size.sector_count,
                       sectors, size.ignored_bytes);
        else if (!size.has_write_protect)
            print_text(stdout, "%s: %s bytes: %d %s, no write-protect byte\n", name, bytes, size.sector_count,
                       sectors);
        if (report.repeats[d] > 0)
            print_text(stdout, "%s: %d %s an earlier number again: each is one more copy of that sector\n", name,
                       report.repeats[d], plural(report.repeats[d], "sector carries", "sectors carry"));
    }
}

void print_write_protect(const MergeOptions& options, const ReadDumps& dumps, const MergeResult& result,
                         const MergeReport& report)
{
    const char* output = options.output.c_str();
    const int from = report.write_protect_from;
    if (from < 0) {
        print_text(stdout, "%s: no dump has a write-protect byte: 0 written, not protected\n", output);
        return;
    }
    if (from == result.layout_dump && report.write_protect_unlike == 0)
        return;
    const bool protects = write_protect(dumps.images[size_t(from)]) != 0;
    print_text(stdout, "%s: write-protect byte taken from %s (%s)", output, dump_name(options, from),
               protects ? "protected" : "not protected");
    if (from != result.layout_dump)
        print_text(stdout, ": %s has none", dump_name(options, result.layout_dump));
    if (report.write_protect_unlike != 0) {
        print_text(stdout, "; unlike it: ");
        put_dumps(stdout, options, report.write_protect_unlike);
    }
    put_text(stdout, "\n");
}

// Why a position holds another copy than the layout dump's own, after "taken from C; ".
const char* choice_words(CopyChoice choice)
{
    switch (choice) {
    case CHOICE_LAYOUT_BAD: return "is bad";
    case CHOICE_LAYOUT_DATA_FAILS: return "is free and sound, but its data checksum fails";
    case CHOICE_MOST_DUMPS: return "is as sound, but more dumps hold this one";
    case CHOICE_LAYOUT_COPY:
    case CHOICE_NO_SOUND_COPY:
    case CHOICE_RECORD_ELSEWHERE: break;
    }
    return "";
}

void print_position(const MergeOptions& options, const ReadDumps& dumps, const CartridgeImage& merged,
                    const MergeResult& result, const MergeReport& report, int r)
{
    const char* output = options.output.c_str();
    char at[WHERE_BUFFER];
    char from[COPY_NAME_BUFFER];
    char layout[COPY_NAME_BUFFER];
    where(report, r, at);
    copy_name(options, report.source[r], report.source_copies[r], from);
    if (report.record_twice[r] >= 0) {
        char what[HOLDING_BUFFER];
        const int keeper = report.record_twice[r];
        print_text(stdout, "%s: %s: taken from %s, as the copies preferred to it hold %s, which sector %d holds\n",
                   output, at, from,
                   holding(sector_at(merged, keeper), nullptr, what), keeper);
    } else if (report.choice[r] == CHOICE_NO_SOUND_COPY) {
        print_text(stdout, "%s: %s: no dump has a sound copy; the bad one from %s is kept\n", output, at, from);
    } else if (report.choice[r] != CHOICE_LAYOUT_COPY) {
        const CopyPlace own = {int8_t(result.layout_dump), report.layout_position[r]};
        if (report.layout_copies[r] > 1)
            copy_name(options, own, report.layout_copies[r], layout);
        else
            std::snprintf(layout, sizeof layout, "%s's copy", dump_name(options, result.layout_dump));
        print_text(stdout, "%s: %s: taken from %s; %s %s\n", output, at, from, layout,
                   choice_words(CopyChoice(report.choice[r])));
    }
    if (report.differing_dumps[r] != 0)
        print_version_line(stdout, options, dumps, report, r, true);
}

void print_left_out(const MergeOptions& options, const CartridgeImage& merged, const MergeResult& result,
                    const LeftOutSector& l)
{
    char what[HOLDING_BUFFER];
    print_text(stdout,
               "%s: number %d (sector %d of %s): left out: each copy holds a record another sector holds, as sector "
               "%d holds %s\n",
               options.output.c_str(), l.number, l.layout_position, dump_name(options, result.layout_dump), l.keeper,
               holding(sector_at(merged, l.keeper), nullptr, what));
}

void print_unplaced(const MergeOptions& options, const MergeResult& result, const UnplacedSector& u)
{
    print_text(stdout, "%s: number %d (sector %d of %s): no sector of %s carries it, so it cannot be placed\n",
               options.output.c_str(), u.number, u.position, dump_name(options, u.dump),
               dump_name(options, result.layout_dump));
}

int refuse_merge(const MergeOptions& options, const MergeResult& r, const ReadDumps& dumps,
                 const MergeReport& report)
{
    const char* output = options.output.c_str();
    char name[QUOTED_NAME_BUFFER];
    char layout_name[QUOTED_NAME_BUFFER];
    switch (r.verdict) {
    case MERGE_TOO_FEW_DUMPS:
        print_text(stderr, "%s: %d dump given: merging needs %d at least\n", output, r.found, r.expected);
        break;
    case MERGE_TOO_MANY_DUMPS:
        print_text(stderr, "%s: %d dumps given: at most %d merge at once\n", output, r.found, r.expected);
        break;
    case MERGE_NO_VALID_HEADER:
        print_text(stderr, "%s: no valid header: the dump with the most sectors gives the others their order\n",
                   dump_name(options, r.dump));
        break;
    case MERGE_OTHER_CARTRIDGE_NAME: {
        const CartridgeImage& layout = dumps.images[size_t(r.layout_dump)];
        quoted_name(cartridge_name(sector_at(layout, r.expected)), layout_name);
        print_text(stderr, "%s: named %s (sector %d), %s is named %s: dumps of another cartridge do not merge\n",
                   dump_name(options, r.dump),
                   quoted_name(cartridge_name(sector_at(dumps.images[size_t(r.dump)], r.position)), name), r.position,
                   dump_name(options, r.layout_dump), layout_name);
        break;
    }
    case MERGE_DIFFERENT_VERSIONS:
        for (int p = 0; p < report.sector_count; ++p)
            print_version_line(stderr, options, dumps, report, p, false);
        print_text(stderr,
                   "%s: these look like dumps of different versions of the cartridge (%d %s); --force merges them "
                   "all the same, each record once\n",
                   output, r.found, plural(r.found, "sector above", "sectors above"));
        break;
    case MERGE_DONE:
        break;
    }
    return EXIT_TROUBLE;
}

// Every dump read into `dumps`; false after a line on stderr, also when the output is one of them.
bool read_dumps(const MergeOptions& options, ReadDumps& dumps)
{
    const char* output = options.output.c_str();
    const size_t count = options.dumps.size();
    dumps.images.resize(count);
    dumps.sizes.resize(count);
    for (size_t d = 0; d < count; ++d) {
        const char* path = options.dumps[d].c_str();
        char error[INPUT_ERROR_BUFFER];
        // A dump is taken whatever its size, so an archive's bytes would pass as one.
        if (names_archive(path)) {
            print_text(stderr, "%s: merge reads dumps unpacked; unpack the archive first\n", path);
            return false;
        }
        if (!read_dump(path, dumps.images[d], dumps.sizes[d], error))
            return false;
        if (same_file(path, output)) {
            print_text(stderr, "%s: is one of the dumps being merged; choose another output\n", output);
            return false;
        }
        dumps.list.push_back({&dumps.images[d], dumps.sizes[d].has_write_protect});
    }
    return true;
}

}  // namespace

CLI::App* add_merge_options(CLI::App& app, MergeOptions& options)
{
    options = {{}, {}, false};
    CLI::App* command = app.add_subcommand(
        "merge", "Merge dumps of one cartridge, even cut short or read past one turn: each sector from the dump with "
                 "the best copy of it");
    command->add_option("-o,--output", options.output, "The merged cartridge to write")
        ->required()
        ->type_name("OUT.mdr");
    command
        ->add_option("DUMP.mdr", options.dumps,
                     "The dumps; the one with the most whole sectors gives the order of the sectors")
        ->required()
        ->type_name("");
    command->add_flag("--force", options.force,
                      "Replace an existing OUT.mdr, and merge dumps that look like different versions, each "
                      "record kept once");
    command->footer("Example: loopcart-cli merge -o games.mdr read1.mdr read2.mdr read3.mdr");
    return command;
}

int run_merge(CliState& state, const MergeOptions& options)
{
    const char* output = options.output.c_str();
    ReadDumps dumps;
    if (!read_dumps(options, dumps))
        return EXIT_TROUBLE;
    const MergeReport& report = state.merge_report;
    MergeResult result =
        merge_dumps(dumps.list.data(), int(dumps.list.size()), options.force, state.image, state.merge_report);
    if (result.verdict != MERGE_DONE)
        return refuse_merge(options, result, dumps, report);
    if (!write_new_image_file(state.output, output, state.image, options.force))
        return EXIT_TROUBLE;
    print_dump_sizes(options, dumps, report);
    print_write_protect(options, dumps, result, report);
    for (int r = 0; r < report.sector_count; ++r)
        print_position(options, dumps, state.image, result, report, r);
    for (int i = 0; i < report.left_out_count; ++i)
        print_left_out(options, state.image, result, report.left_out[i]);
    for (int i = 0; i < report.unplaced_count; ++i)
        print_unplaced(options, result, report.unplaced[i]);
    const int cannot_place = result.unplaced + result.left_out;
    print_text(stdout,
               "%s: merged %d dumps of %d sectors in the order of %s: %d from other dumps, %d without a sound copy, "
               "%d in different versions, %d free whose unused data differ, %d that cannot be placed\n",
               output, int(dumps.list.size()), report.sector_count, dump_name(options, result.layout_dump),
               result.from_other_dumps, result.without_sound_copy, result.different_versions,
               result.unused_data_differs, cannot_place);
    return result.without_sound_copy > 0 || result.different_versions > 0 || cannot_place > 0 ? EXIT_DAMAGE
                                                                                              : EXIT_FINE;
}
