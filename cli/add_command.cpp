// loopcart-cli add: every file of every tape (TAP or TZX) onto a cartridge in
// one change, each tape read and checked first; a block without a header goes on
// only as --name, --code and --program describe it, a blank name only as
// --name gives. What a TZX passes over is said on stderr. With --convert the
// BASIC loaders are rewritten to load from the cartridge, and the report says how.
#include <cstdio>
#include <deque>
#include <vector>
#include <CLI/CLI.hpp>
#include "cli/addition_output.h"
#include "cli/command_options.h"
#include "cli/input_files.h"
#include "cli/typed_name.h"
#include "image/file_header.h"
#include "io/console.h"
#include "tape/conversion_input.h"
#include "tape/loader_convert.h"
#include "view/spectrum_text.h"
#include "tape/tape_reader.h"
#include "tape/tzx_block_kinds.h"

namespace {

// Where the one file that --name names was found: a block without a header,
// or a header whose name is all spaces.
struct Described {
    const char* tap;  // null until it is found
    int block;
};

// False after a line on stderr when --name's text is no name. Without --code
// or --program it is a name alone, for a header whose name is blank.
bool headerless_from_options(const AddTapOptions& options, HeaderlessAs& as)
{
    if (!name_typed(options.change.cartridge.c_str(), options.name.c_str(), as.name))
        return false;
    as.name_only = options.code_start < 0 && !options.program;
    as.type = options.program ? FILE_TYPE_PROGRAM : FILE_TYPE_CODE;
    as.start_address = options.program ? 0 : uint16_t(options.code_start);
    as.autostart_line = options.line >= 0 ? uint16_t(options.line) : NO_AUTOSTART;
    return true;
}

void report_headerless(const char* tap, const TapReadResult& r, const AddTapOptions& options, const HeaderlessAs* as,
                       const Described& described)
{
    if (!as)
        print_text(stderr, "%s: block %d has no header (flag 0x%02X): --name NAME with --code START or --program "
                   "adds it\n", tap, r.block, unsigned(r.found));
    else if (as->name_only)
        print_text(stderr, "%s: --name needs --code START or --program to say what the block is\n",
                   options.change.cartridge.c_str());
    else
        print_text(stderr, "%s: block %d has no header, and --name describes block %d of %s\n", tap, r.block,
                   described.block, described.tap);
}

// In the words new, rename and label use for a blank name, and what gives it one.
void report_blank_name(const char* tap, const TapReadResult& r, const AddTapOptions& options,
                       const Described& described)
{
    print_text(stderr, "%s: block %d: name \"          \" is empty: a name needs a character other than a space; ",
               tap, r.block);
    if (options.name.empty())
        put_text(stderr, "--name NAME gives it one\n");
    else if (r.expected != 0)
        print_text(stderr, "--name names block %u only\n", unsigned(r.expected));
    else if (described.tap)
        print_text(stderr, "--name names block %d of %s only\n", described.block, described.tap);
    else
        put_text(stderr, "--name without --code or --program gives it one\n");
}

void report_tap_refusal(const char* tap, TapeFormat format, const TapReadResult& r, const AddTapOptions& options,
                        const HeaderlessAs* as, const Described& described)
{
    switch (r.verdict) {
    case TAP_NO_BLOCKS:
        print_text(stderr, "%s: empty: no TAP blocks\n", tap);
        break;
    case TAP_BLOCK_PAST_END:
        print_text(stderr, "%s: block %d runs past the end: it needs %u bytes, %u are left\n", tap, r.block,
                   unsigned(r.expected), unsigned(r.found));
        break;
    case TAP_BLOCK_TOO_SHORT:
        print_text(stderr, "%s: block %d: length %u leaves no room for its flag and checksum\n", tap, r.block,
                   unsigned(r.found));
        break;
    case TAP_BAD_CHECKSUM:
        print_text(stderr, "%s: block %d: checksum 0x%02X, should be 0x%02X\n", tap, r.block, unsigned(r.found),
                   unsigned(r.expected));
        break;
    case TAP_HEADER_WITHOUT_DATA:
        print_text(stderr, "%s: block %d: a header with no data block after it\n", tap, r.block);
        break;
    case TAP_LENGTH_MISMATCH:
        print_text(stderr, "%s: block %d: %u bytes of data, its header says %u\n", tap, r.block, unsigned(r.found),
                   unsigned(r.expected));
        break;
    case TAP_BLOCK_WITHOUT_HEADER:
        report_headerless(tap, r, options, as, described);
        break;
    case TAP_BLANK_NAME:
        report_blank_name(tap, r, options, described);
        break;
    case TAP_SECOND_HEADERLESS_BLOCK:
        print_text(stderr, "%s: block %d is a second block without a header; --name describes block %u only\n", tap,
                   r.block, unsigned(r.expected));
        break;
    case TAP_TOO_MANY_FILES:
        print_text(stderr, "%s: block %d: more than %u files in one %s\n", tap, r.block, unsigned(r.expected),
                   format == TAPE_TZX ? "TZX" : "TAP");
        break;
    case TAP_BLOCK_TOO_LONG:
        print_text(stderr, "%s: block %d: %u bytes, more than a file can have (%u)\n", tap, r.block,
                   unsigned(r.found), unsigned(r.expected));
        break;
    case TAP_DONE:
        break;
    }
}

void report_tzx_refusal(const char* tzx, const TzxReadResult& r, const TzxReport& report)
{
    const char* name = tzx_block_kind(r.id).name;
    const auto found = (unsigned long long)r.found;
    switch (r.verdict) {
    case TZX_HEADER_CUT_SHORT:
        print_text(stderr, "%s: TZX header cut short: it takes %u bytes, the file has %llu\n", tzx,
                   unsigned(r.expected), found);
        break;
    case TZX_NOT_TZX:
        print_text(stderr, "%s: not a TZX: \"ZXTape!\" is followed by 0x%02X, not 0x%02X\n", tzx, unsigned(found),
                   unsigned(r.expected));
        break;
    case TZX_UNKNOWN_VERSION:
        print_text(stderr, "%s: TZX version %u.%02u: versions 1.xx can be read\n", tzx, unsigned(report.major),
                   unsigned(report.minor));
        break;
    case TZX_BLOCK_PAST_END:
        print_text(stderr, "%s: block %d at offset %u, %s (0x%02X), runs past the end: it needs %llu bytes after "
                   "its ID, %llu are left\n", tzx, r.block, unsigned(r.offset), name, unsigned(r.id),
                   (unsigned long long)r.expected, found);
        break;
    case TZX_UNKNOWN_BLOCK:
        print_text(stderr, "%s: block %d at offset %u: unknown ID 0x%02X, whose length a version %u.%02u TZX does "
                   "not give\n", tzx, r.block, unsigned(r.offset), unsigned(r.id), unsigned(report.major),
                   unsigned(report.minor));
        break;
    case TZX_DATA_BLOCK_TOO_SHORT:
        print_text(stderr, "%s: block %d at offset %u, %s (0x%02X), of %llu byte%s: no room for a flag and a "
                   "checksum\n", tzx, r.block, unsigned(r.offset), name, unsigned(r.id), found, found == 1 ? "" : "s");
        break;
    case TZX_NO_DATA_BLOCKS:
        print_text(stderr, "%s: no blocks of bytes in its %llu block%s: nothing to add\n", tzx, found,
                   found == 1 ? "" : "s");
        break;
    case TZX_DONE:
        break;
    }
}

// The title and author of a TZX read whole, and each block it passed over or
// noted, a line each; not a checksum that the refusal `files` names.
void report_tzx(const char* tzx, const TzxReport& report, const TapReadResult& files)
{
    char archive[TZX_ARCHIVE_TEXT_BUFFER];
    if (*tzx_archive_text(report, archive))
        print_text(stderr, "%s: %s\n", tzx, archive);
    for (int i = 0; i < report.note_count; ++i) {
        const TzxNote& note = report.notes[i];
        if (note.kind == TZX_NOTE_CHECKSUM && files.verdict == TAP_BAD_CHECKSUM && files.block == note.block)
            continue;
        char text[TZX_NOTE_TEXT_BUFFER];
        print_text(stderr, "%s: %s\n", tzx, tzx_note_text(note, text));
    }
    if (report.notes_left_out > 0)
        print_text(stderr, "%s: %d more blocks like these\n", tzx, report.notes_left_out);
}

// The tape at `path` read into the state's tape files, and what a TZX passed
// over said on stderr; false after a line there when it cannot be read or its
// TZX is refused. `read` says how the pairing went.
bool read_one_tape(CliState& state, const char* path, const HeaderlessAs* as, TapeReadResult& read)
{
    int count = 0;
    const uint8_t* bytes = read_input(state.input, path, count);
    if (!bytes)
        return false;
    TapeReading& reading = state.tape_reading;
    read = read_tape_files(bytes, size_t(count), as, reading, state.tape_files);
    const bool read_whole = read.tzx.verdict == TZX_DONE || read.tzx.verdict == TZX_NO_DATA_BLOCKS;
    if (read.format == TAPE_TZX && read_whole)
        report_tzx(path, reading.report, read.files);
    if (read.tzx.verdict != TZX_DONE) {
        report_tzx_refusal(path, read.tzx, reading.report);
        return false;
    }
    return true;
}

// Every file of every tape in `entries`, in order, and in `sources` where each
// came from; false after a line on stderr. `as` describes one block of the
// whole command, or is null.
bool read_tapes(CliState& state, const AddTapOptions& options, const HeaderlessAs* as,
                std::vector<NewEntry>& entries, std::vector<EntrySource>& sources)
{
    TapFiles& tape_files = state.tape_files;
    Described described = {nullptr, 0};
    for (const std::string& tape : options.taps) {
        const char* path = tape.c_str();
        TapeReadResult read;
        // The description serves one block of the whole command, not one per tape.
        if (!read_one_tape(state, path, described.tap ? nullptr : as, read))
            return false;
        if (read.files.verdict != TAP_DONE) {
            report_tap_refusal(path, read.format, read.files, options, as, described);
            return false;
        }
        if (read.files.block != 0)
            described = {path, read.files.block};
        for (int i = 0; i < tape_files.count; ++i) {
            const TapFile& file = tape_files.files[i];
            entries.emplace_back();
            new_entry_from_tap_file(file, entries.back());
            sources.push_back({path, file.header_block != 0 ? file.header_block : file.data_block});
        }
    }
    if (as && !described.tap) {
        print_text(stderr,
                   as->name_only ? "%s: --name names a header whose name is blank, and no TAP given has one\n"
                                 : "%s: --name describes a block without a header, and no TAP given has one\n",
                   options.change.cartridge.c_str());
        return false;
    }
    return true;
}

// The report of one tape's conversion: what is added and changed on stdout,
// the listing lines before and after; the refusals on stderr.
void print_conversion(const char* tape, const LoaderConversion& conversion)
{
    for (const ConvertLine& line : conversion.lines) {
        if (conversion.refused) {
            if (line.kind == CONVERT_REFUSAL)
                print_text(stderr, "%s: %s\n", tape, line.text.c_str());
            continue;
        }
        switch (line.kind) {
        case CONVERT_ADDED:
        case CONVERT_MEMORY:
            print_text(stdout, "%s: %s\n", tape, line.text.c_str());
            break;
        case CONVERT_CHANGED:
            if (line.before.empty())
                print_text(stdout, "%s: %s\n  added:  %s\n", tape, line.text.c_str(), readable_text(line.after).c_str());
            else
                print_text(stdout, "%s: %s\n  before: %s\n  after:  %s\n", tape, line.text.c_str(),
                           readable_text(line.before).c_str(), readable_text(line.after).c_str());
            break;
        case CONVERT_WARNING:
            print_text(stdout, "%s: warning: %s\n", tape, line.text.c_str());
            break;
        case CONVERT_REFUSAL:
            break;
        }
    }
}

// Every tape read and converted, its files in `entries`; false after the
// refusals on stderr. `conversions` keeps the bytes the entries point into.
bool convert_tapes(CliState& state, const AddTapOptions& options, std::vector<NewEntry>& entries,
                   std::vector<EntrySource>& sources, std::deque<LoaderConversion>& conversions)
{
    ConvertOptions convert{options.drive, options.boot, {}};
    if (!options.replace)
        convert.taken = names_on_cartridge(state.image, state.catalogue);
    // A blank header's name is left blank here; the conversion names it.
    const HeaderlessAs blank_name = blank_names_kept();
    bool refused = false;
    for (const std::string& tape : options.taps) {
        const char* path = tape.c_str();
        TapFiles& files = state.tape_files;
        TapeReadResult read;
        if (!read_one_tape(state, path, &blank_name, read))
            return false;
        std::vector<int> loose;
        if (!files_to_convert(state.tape_reading, read.files, files, loose)) {
            report_tap_refusal(path, read.format, read.files, options, &blank_name, {nullptr, 0});
            return false;
        }
        conversions.push_back(convert_loaders(files, loose, convert));
        const LoaderConversion& conversion = conversions.back();
        print_conversion(path, conversion);
        refused = refused || conversion.refused;
        for (size_t i = 0; i < conversion.files.size(); ++i) {
            const TapFile& file = conversion.files[i];
            entries.emplace_back();
            new_entry_from_tap_file(file, entries.back());
            sources.push_back({path, file.header_block != 0 ? file.header_block : file.data_block});
            SpectrumName n;
            std::copy_n(file.name, SPECTRUM_NAME_LENGTH, n.begin());
            convert.taken.push_back(n);
        }
    }
    return !refused;
}

}  // namespace

CLI::App* add_add_options(CLI::App& app, AddTapOptions& options)
{
    options = {{}, {}, false, {}, -1, false, -1, false, 1, false};
    CLI::App* command =
        app.add_subcommand("add", "Add every file of tapes (TAP, TZX) to a cartridge, all in one change or none");
    add_change(*command, options.change, FORCE_CHANGE);
    command->add_option("FILE.tap", options.taps, "TAP or TZX files")->required()->type_name("");
    command->add_flag("--replace", options.replace, "Replace the entries that have a name being added");
    CLI::Option* name =
        command->add_option("--name", options.name, "Name of the one block without a header")->type_name("NAME");
    CLI::Option* code = command->add_option("--code", options.code_start, "That block is CODE loaded at START")
                            ->type_name("START")
                            ->check(CLI::Range(0, 0xFFFF))
                            ->needs(name);
    CLI::Option* program =
        command->add_flag("--program", options.program, "That block is a program")->needs(name)->excludes(code);
    command->add_option("--line", options.line, "The program starts itself at line N")
        ->type_name("N")
        ->check(CLI::Range(0, NO_AUTOSTART_FROM - 1))
        ->needs(program);
    CLI::Option* convert = command->add_flag(
        "--convert", options.convert, "Rewrite the BASIC loaders to load from the cartridge (LOAD *\"m\";N;\"name\")");
    command->add_option("--drive", options.drive, "The drive the loaders load from (default 1)")
        ->type_name("N")
        ->check(CLI::Range(1, 8))
        ->needs(convert);
    command->add_flag("--boot", options.boot, "Name the first program \"run\", which RUN starts")->needs(convert);
    convert->excludes(name);
    command->footer("Example: loopcart-cli add games.mdr healthy.tap tune.tap --name tune --code 40000\n"
                    "         loopcart-cli add games.mdr game.tzx --convert --boot");
    return command;
}

int run_add(CliState& state, const AddTapOptions& options)
{
    if (!read_cartridge_to_change(state, options.change))
        return EXIT_TROUBLE;
    const bool describing = !options.name.empty();
    HeaderlessAs as;
    if (describing && !headerless_from_options(options, as))
        return EXIT_TROUBLE;
    std::vector<NewEntry> entries;
    std::vector<EntrySource> sources;
    std::deque<LoaderConversion> conversions;
    if (options.convert ? !convert_tapes(state, options, entries, sources, conversions)
                        : !read_tapes(state, options, describing ? &as : nullptr, entries, sources))
        return EXIT_TROUBLE;
    AddResult result = add_entries(state.image, state.catalogue, entries.data(), int(entries.size()),
                                   {options.replace, options.change.force});
    if (result.verdict != ADD_DONE)
        return refuse_addition(options.change, result, entries.data(), sources.data());
    build_catalogue_tables(state.image, state.catalogue);  // of the changed image, for the free sectors
    char what[32];
    std::snprintf(what, sizeof what, "added %d file%s", int(entries.size()), entries.size() == 1 ? "" : "s");
    char done[DONE_TEXT_BUFFER];
    return write_change(state, options.change, addition_done_text(state, what, result, done));
}
