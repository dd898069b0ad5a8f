// Rewrites a tape's BASIC loaders to load from a Microdrive: which file each
// LOAD "" finds, the names made unique, the memory plan's CLEARs and moves,
// the edits spliced into the lines, each said in the report.
#include "tape/loader_convert.h"
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include "image/file_header.h"
#include "tape/basic_loads.h"
#include "tape/interface1_memory.h"
#include "tape/loader_memory.h"
#include "tape/move_routine.h"
#include "text/utf8_name.h"
#include "view/program_view.h"

namespace {

constexpr int SCREEN_LENGTH = 6912;
constexpr uint32_t SCREEN_START = 16384;
constexpr int MAX_TYPED_LINE = 9999;  // the highest line number a program line may be given as typed

struct Edit {
    int start, end;  // bytes of the program replaced; an insertion when equal
    std::vector<uint8_t> codes;
};

std::vector<uint8_t> joined_codes(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> codes;
    for (const std::vector<uint8_t>& part : parts)
        codes.insert(codes.end(), part.begin(), part.end());
    return codes;
}

std::vector<Edit> joined_edits(std::vector<Edit> a, const std::vector<Edit>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string name_text(const uint8_t* name)
{
    int length = SPECTRUM_NAME_LENGTH;
    while (length > 0 && name[length - 1] == ' ')
        --length;
    SpectrumName trimmed;
    trimmed.fill(' ');
    std::copy_n(name, length, trimmed.begin());
    char utf8[NAME_UTF8_BUFFER];
    std::string text = format_spectrum_name_utf8(trimmed.data(), utf8);
    text.resize(std::min(text.size(), text.find_last_not_of(' ') + 1));
    return "\"" + text + "\"";
}

const char* type_word(uint8_t type)
{
    switch (type) {
    case FILE_TYPE_PROGRAM: return "Program";
    case 1: return "Number array";
    case 2: return "Character array";
    case FILE_TYPE_CODE: return "Bytes";
    default: return "File";
    }
}

const char* keyword_word(uint8_t token)
{
    switch (token) {
    case TOKEN_LOAD: return "LOAD";
    case TOKEN_SAVE: return "SAVE";
    case TOKEN_MERGE: return "MERGE";
    default: return "VERIFY";
    }
}

SpectrumName padded(const std::vector<uint8_t>& text)
{
    SpectrumName n;
    n.fill(' ');
    for (size_t i = 0; i < text.size() && i < n.size(); ++i)
        n[i] = text[i];
    return n;
}

bool blank(const SpectrumName& n)
{
    return std::all_of(n.begin(), n.end(), [](uint8_t c) { return c == ' '; });
}

bool fits_suffix(const TapFile& f, LoadSuffix suffix)
{
    switch (suffix) {
    case SUFFIX_PROGRAM: return f.type == FILE_TYPE_PROGRAM;
    case SUFFIX_CODE: return f.type == FILE_TYPE_CODE;
    case SUFFIX_SCREEN: return f.type == FILE_TYPE_CODE && f.length == SCREEN_LENGTH;
    case SUFFIX_NUMBER_ARRAY: return f.type == 1;
    case SUFFIX_CHARACTER_ARRAY: return f.type == 2;
    }
    return false;
}

// `base` made unique among `used` by a number at its end, within ten characters.
SpectrumName unique_name(SpectrumName base, const std::vector<SpectrumName>& used)
{
    if (std::find(used.begin(), used.end(), base) == used.end())
        return base;
    int length = SPECTRUM_NAME_LENGTH;
    while (length > 0 && base[length - 1] == ' ')
        --length;
    for (int n = 1; n < 1000; ++n) {
        const std::string digits = std::to_string(n);
        SpectrumName candidate = base;
        const int at = std::min(length, SPECTRUM_NAME_LENGTH - int(digits.size()));
        for (size_t i = 0; i < digits.size(); ++i)
            candidate[at + i] = uint8_t(digits[i]);
        for (int i = at + int(digits.size()); i < SPECTRUM_NAME_LENGTH; ++i)
            candidate[i] = ' ';
        if (std::find(used.begin(), used.end(), candidate) == used.end())
            return candidate;
    }
    return base;
}

SpectrumText listed(const uint8_t* line, int count)
{
    const ProgramView view = view_program(line, count, count, count, -1);
    return view.lines.empty() ? SpectrumText() : listing_line(view.lines[0]);
}

int line_length(const uint8_t* program, int start) { return 4 + (program[start + 2] | program[start + 3] << 8); }

std::string line_prefix(int line_number) { return "line " + std::to_string(line_number) + ": "; }

// "blocks 4–9" or "block 4".
std::string blocks_text(std::vector<int> blocks)
{
    std::sort(blocks.begin(), blocks.end());
    if (blocks.front() == blocks.back())
        return "block " + std::to_string(blocks.front());
    return "blocks " + std::to_string(blocks.front()) + "\u2013" + std::to_string(blocks.back());
}

// The bytes the statement removing edit takes: the statement and the ':' joining it.
Edit removal(const uint8_t* program, const BasicFind& f)
{
    const int text_start = f.line_start + 4;
    const int line_end = f.line_start + line_length(program, f.line_start);
    if (f.statement_end < line_end && program[f.statement_end] == ':')
        return {f.statement_start, f.statement_end + 1, {}};
    int start = f.statement_start;
    while (start > text_start && program[start - 1] == ' ')
        --start;
    if (start > text_start && program[start - 1] == ':')
        --start;
    return {start, f.statement_end, {}};
}

// Adds a statement's removal. When the statements before it are removed too and
// this one ended the line, they share ':'s: they become one removal that takes
// the ':' before the first, so no ':' is left at the line's end.
void add_removal(std::vector<Edit>& removals, Edit r, const uint8_t* program, int line_start)
{
    // Each removal before it that this one reaches joins it, taking its ':' before it in turn.
    while (!removals.empty() && r.start < removals.back().end) {
        r.start = removals.back().start;
        removals.pop_back();
        int start = r.start;
        while (start > line_start + 4 && program[start - 1] == ' ')
            --start;
        if (start > line_start + 4 && program[start - 1] == ':')
            r.start = start - 1;
    }
    removals.push_back(r);
}

bool after_then(const uint8_t* program, const BasicFind& f)
{
    int i = f.statement_start;
    while (i > f.line_start + 4 && program[i - 1] == ' ')
        --i;
    return i > f.line_start + 4 && program[i - 1] == TOKEN_THEN;
}

struct Converter {
    const TapFiles& tape;
    const ConvertOptions& options;
    LoaderConversion& out;
    std::vector<SpectrumName> names;  // each file's name on the cartridge
    std::vector<bool> accounted;

    void line(ConvertLineKind kind, const std::string& text) { out.lines.push_back({kind, text, {}, {}}); }
    void refuse(const std::string& text)
    {
        line(CONVERT_REFUSAL, text);
        out.refused = true;
    }

    // The file a tape command finds, searching on from `cursor` as the tape runs, or -1.
    int find_file(const BasicFind& f, int cursor) const
    {
        const SpectrumName wanted = padded(f.name);
        for (int pass = 0; pass < 2; ++pass)
            for (int i = pass == 0 ? cursor : 0; i < tape.count; ++i) {
                const TapFile& file = tape.files[i];
                if (!fits_suffix(file, f.suffix))
                    continue;
                if (f.name.empty() || std::memcmp(file.name, wanted.data(), SPECTRUM_NAME_LENGTH) == 0)
                    return i;
                if (f.name.empty())
                    break;
            }
        return -1;
    }

    // The name a name the program states stands for on the cartridge.
    SpectrumName renamed(const std::vector<uint8_t>& stated) const
    {
        const SpectrumName wanted = padded(stated);
        for (int i = 0; i < tape.count; ++i)
            if (std::memcmp(tape.files[i].name, wanted.data(), SPECTRUM_NAME_LENGTH) == 0)
                return names[size_t(i)];
        return wanted;
    }

    // The memory events of a LOAD of the tape's file `target`.
    MemoryEvent load_event(const BasicFind& f, int target) const
    {
        const TapFile& file = tape.files[target];
        MemoryEvent e{MEMORY_LOAD_CODE, f.line_number, true, file.parameter_1, file.length,
                      name_text(names[size_t(target)].data())};
        if (file.type == FILE_TYPE_PROGRAM)
            e.kind = MEMORY_LOAD_PROGRAM;
        else if (file.type != FILE_TYPE_CODE)
            e.kind = MEMORY_LOAD_DATA;
        else if (f.suffix == SUFFIX_SCREEN)
            e.value = SCREEN_START;
        else if (f.value_start != f.value_end) {  // LOAD ""CODE 24000 puts the bytes where it says
            e.known = f.value_known;
            e.value = f.value;
        }
        return e;
    }

    // The edits the memory plan makes: CLEARs raised or added, blocks loaded
    // higher, and after the last load RAMTOP given back and each block moved by
    // the routine `routine_offset` bytes into the program.
    std::vector<Edit> memory_edits(const uint8_t* bytes, const MemoryPlan& plan, const std::vector<BasicFind>& finds,
                                   int routine_offset) const
    {
        std::vector<Edit> edits;
        for (int k : plan.raised) {
            const BasicFind& f = finds[size_t(k)];
            edits.push_back({f.value_start, f.value_end,
                             number_codes(plan.needed_ramtop, bytes[f.value_start] == TOKEN_VAL)});
        }
        if (plan.insert_clear) {
            const BasicFind& f = finds[size_t(plan.first_load)];
            std::vector<uint8_t> codes = joined_codes({{TOKEN_CLEAR}, number_codes(plan.needed_ramtop), {':'}});
            edits.push_back({f.statement_start, f.statement_start, codes});
        }
        std::vector<uint8_t> after;
        if (plan.give_back)
            after = joined_codes({{':', TOKEN_CLEAR}, number_codes(plan.given_back)});
        for (size_t i = 0; i < plan.moved.size(); ++i) {
            const BasicFind& f = finds[size_t(plan.moved[i])];
            const bool as_val = f.value_start != f.value_end && bytes[f.value_start] == TOKEN_VAL;
            edits.push_back({f.value_start, f.value_end, number_codes(plan.load_at[size_t(plan.moved[i])], as_val)});
            after = joined_codes({after, {':', TOKEN_RANDOMIZE},
                                  usr_call_codes(routine_offset + int(i) * MOVE_ROUTINE_SIZE)});
        }
        if (!after.empty()) {
            const int end = finds[size_t(plan.last_load)].statement_end;
            edits.push_back({end, end, after});
        }
        return edits;
    }

    // The program's lines with `edits` spliced in, each line's length mended;
    // the lines that changed reported when `report` is given.
    static std::vector<uint8_t> splice(const uint8_t* bytes, int program_length, std::vector<Edit> edits,
                                       const std::string& who, std::vector<ConvertLine>* report)
    {
        // An insertion goes before a removal starting at the same place.
        std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
            return a.start != b.start ? a.start < b.start : a.end < b.end;
        });
        std::vector<uint8_t> rewritten;
        size_t e = 0;
        int at = 0;
        while (at < program_length) {
            const int length = line_length(bytes, at);
            const size_t line_start = rewritten.size();
            rewritten.insert(rewritten.end(), bytes + at, bytes + at + 4);
            int i = at + 4;
            bool changed = false;
            while (e < edits.size() && edits[e].start < at + length) {
                // Edits never overlap; were they to, the bytes between would be taken once.
                const int start = std::max(i, edits[e].start);
                rewritten.insert(rewritten.end(), bytes + i, bytes + start);
                rewritten.insert(rewritten.end(), edits[e].codes.begin(), edits[e].codes.end());
                i = std::max(start, edits[e].end);
                ++e;
                changed = true;
            }
            rewritten.insert(rewritten.end(), bytes + i, bytes + at + length);
            const int new_length = int(rewritten.size() - line_start) - 4;
            rewritten[line_start + 2] = uint8_t(new_length);
            rewritten[line_start + 3] = uint8_t(new_length >> 8);
            if (changed && report)
                report->push_back({CONVERT_CHANGED, who + "line " + std::to_string(bytes[at] << 8 | bytes[at + 1]),
                                   listed(bytes + at, length), listed(rewritten.data() + line_start, new_length + 4)});
            at += length;
        }
        return rewritten;
    }

    // What the plan mends, and what the CLEAR it adds after the loads takes away.
    void report_memory(const std::string& who, const BasicScan& scan, const MemoryPlan& plan,
                       const std::vector<MemoryEvent>& events, const std::vector<BasicFind>& finds, bool has_variables)
    {
        const int last_line = events[size_t(plan.last_load)].line_number;
        const std::string after_loads = " after the last LOAD (line " + std::to_string(last_line) + ")";
        if (plan.raise)
            line(CONVERT_MEMORY,
                 who + line_prefix(events[size_t(plan.first_load)].line_number) + "RAMTOP is " +
                     std::to_string(plan.needed_ramtop) + " while the files load, as the channel and map LOAD *\"m\" "
                     "opens in front of the program need" +
                     (plan.give_back ? ", and " + std::to_string(plan.given_back) + " again" + after_loads : ""));
        for (int k : plan.moved) {
            const MemoryEvent& e = events[size_t(k)];
            line(CONVERT_MEMORY, who + line_prefix(e.line_number) + e.name + " (" + std::to_string(e.length) +
                                     " bytes) loads at " + address_range_text(plan.load_at[size_t(k)], e.length) +
                                     ", above RAMTOP, and moves to " + address_range_text(e.value, e.length) +
                                     after_loads);
        }
        if (!plan.give_back)
            return;
        // CLEAR deletes the variables, clears the screen, RESTOREs and empties the GO SUB stack.
        const int end = finds[size_t(plan.last_load)].statement_end;
        bool variables = has_variables, screen = false, read = false, go_sub = false, returns = false;
        for (const MemoryEvent& e : events)
            if (&e - events.data() <= plan.last_load) {
                variables = variables || e.kind == MEMORY_LOAD_DATA;
                screen = screen || (e.kind == MEMORY_LOAD_CODE && e.known && e.value == SCREEN_START);
            }
        for (const BasicStatement& st : scan.statements) {
            const bool before = st.start < end;
            variables = variables || (before && (st.keyword == TOKEN_LET || st.keyword == TOKEN_DIM ||
                                                 st.keyword == TOKEN_FOR || st.keyword == TOKEN_INPUT ||
                                                 st.keyword == TOKEN_READ));
            read = read || (before && st.keyword == TOKEN_READ);
            go_sub = go_sub || st.keyword == TOKEN_GO_SUB;
            returns = returns || (!before && st.keyword == TOKEN_RETURN);
        }
        std::vector<std::string> effects;
        if (screen)
            effects.push_back("clears the screen, so the loading screen is gone before the program goes on");
        if (variables)
            effects.push_back("deletes the variables the loader has");
        if (read)
            effects.push_back("RESTOREs, so READ starts again at the first DATA");
        if (go_sub && returns)
            effects.push_back("empties the GO SUB stack, so a RETURN after it stops with \"7 RETURN without GO SUB\"");
        for (size_t i = 0; i < effects.size(); ++i)
            line(CONVERT_WARNING, who + line_prefix(last_line) + "the CLEAR " + std::to_string(plan.given_back) +
                                      " added after the loads " + effects[i]);
    }

    void convert_program(int index)
    {
        const TapFile& file = tape.files[index];
        const int program_length = std::min<int>(file.parameter_2, file.length);
        const uint8_t* bytes = file.payload;
        const BasicScan scan = scan_basic(bytes, program_length);
        const std::string who = "program " + name_text(names[size_t(index)].data()) + ": ";
        if (!scan.stop.empty()) {
            refuse(who + scan.stop);
            return;
        }
        std::vector<Edit> edits;
        std::vector<Edit> removals;  // in program order
        std::vector<MemoryEvent> events;
        std::vector<BasicFind> event_finds;
        bool sets_udgs = false;
        int cursor = index + 1;
        std::vector<uint8_t> last_saved;
        bool paging = false;
        for (const BasicFind& f : scan.finds) {
            switch (f.kind) {
            case FIND_TAPE_COMMAND: {
                const std::string word = keyword_word(f.keyword);
                if (!f.name_literal) {
                    refuse(who + line_prefix(f.line_number) + "a " + word + " whose name is an expression");
                    break;
                }
                SpectrumName name = renamed(f.name);
                int target = -1;
                if (f.keyword == TOKEN_SAVE) {
                    last_saved = f.name;
                } else if (f.keyword == TOKEN_VERIFY && f.name.empty() && !last_saved.empty()) {
                    name = renamed(last_saved);  // VERIFY "" checks what SAVE just wrote
                } else {
                    target = find_file(f, cursor);
                    if (target >= 0) {
                        cursor = target + 1;
                        accounted[size_t(target)] = true;
                        name = names[size_t(target)];
                    } else if (f.name.empty()) {
                        refuse(who + line_prefix(f.line_number) + word +
                               " \"\" finds no file of its kind after the program on the tape");
                        break;
                    } else {
                        line(CONVERT_WARNING, who + line_prefix(f.line_number) + "no file of the tape is called " +
                                                  name_text(name.data()) + "; the name is kept");
                    }
                }
                int length = SPECTRUM_NAME_LENGTH;
                while (length > 0 && name[size_t(length - 1)] == ' ')
                    --length;
                edits.push_back({f.statement_start + 1, f.name_end, microdrive_name_codes(options.drive, name.data(), length)});
                if (f.keyword == TOKEN_LOAD && target >= 0) {
                    events.push_back(load_event(f, target));
                    event_finds.push_back(f);
                }
                break;
            }
            case FIND_IF1_POKE: {
                const If1Variable* v = if1_variable_at(f.value);
                const std::string what = "POKE " + std::to_string(f.value) + " writes into the Interface 1's " +
                                         v->name + " (" + v->contents + ")";
                if (after_then(bytes, f)) {
                    line(CONVERT_WARNING, who + line_prefix(f.line_number) + what + "; it follows THEN and is kept");
                } else {
                    add_removal(removals, removal(bytes, f), bytes, f.line_start);
                    line(CONVERT_WARNING, who + line_prefix(f.line_number) + what + ": removed");
                }
                break;
            }
            case FIND_CLEAR:
                events.push_back({MEMORY_CLEAR, f.line_number, f.value_known, f.value, 0, ""});
                event_finds.push_back(f);
                break;
            case FIND_USR: {
                int at = f.statement_start + 1;
                while (at < f.statement_end && bytes[at] == ' ')
                    ++at;
                if (at < f.statement_end && bytes[at] == '"') {  // USR "a": a graphic's address
                    sets_udgs = true;
                    break;
                }
                line(CONVERT_WARNING, who + line_prefix(f.line_number) + "calls machine code" +
                                          (f.value_known ? " at " + std::to_string(f.value) : std::string()) +
                                          ", which must not read the tape");
                break;
            }
            case FIND_MICRODRIVE_COMMAND:  // already loads from a Microdrive
                break;
            case FIND_PAGING:
                if (!paging)
                    line(CONVERT_WARNING, who + line_prefix(f.line_number) + "pages 128K memory (" +
                                              (f.keyword == TOKEN_OUT ? "OUT " : "POKE ") + std::to_string(f.value) +
                                              "): the cartridge needs a 128K machine");
                paging = true;
                break;
            }
        }
        edits.insert(edits.end(), removals.begin(), removals.end());
        int last_line_number = 0;
        for (int at = 0; at < program_length; at += line_length(bytes, at))
            last_line_number = bytes[at] << 8 | bytes[at + 1];
        const int routine_line = last_line_number + 1;
        const int variables_length = file.length - program_length;
        MemoryLoader loader{events, 0, uint32_t(variables_length), sets_udgs, routine_line <= MAX_TYPED_LINE};
        // The plan depends on the program's length, which its edits change: plan
        // on a length at least the one built, so its figures err on the safe side.
        std::vector<uint8_t> program = splice(bytes, program_length, edits, who, nullptr);
        MemoryPlan plan;
        int routine_offset = 0;
        uint32_t assumed = uint32_t(program.size()) + uint32_t(variables_length);
        for (int round = 0; round < 8; ++round) {
            loader.file_length = assumed;
            plan = plan_loader_memory(loader);
            // The routine's offset is where the REM line after the program holds it: built until it holds still.
            for (int again = 0; again < 8; ++again) {
                program = splice(bytes, program_length, joined_edits(edits, memory_edits(bytes, plan, event_finds, routine_offset)),
                                 who, nullptr);
                const int found = int(program.size()) + REM_LINE_BYTES_OFFSET;
                if (plan.moved.empty() || found == routine_offset)
                    break;
                routine_offset = found;
            }
            const uint32_t built = uint32_t(program.size()) + uint32_t(variables_length) +
                                   (plan.moved.empty() ? 0 : uint32_t(REM_LINE_BYTES_OFFSET + 1) +
                                                                 uint32_t(plan.moved.size() * MOVE_ROUTINE_SIZE));
            if (built <= assumed)
                break;
            assumed = built;
        }
        std::vector<uint8_t> rewritten = splice(bytes, program_length,
                                                joined_edits(edits, memory_edits(bytes, plan, event_finds, routine_offset)),
                                                who, &out.lines);
        if (!plan.moved.empty()) {
            std::vector<uint8_t> routines;
            for (int k : plan.moved) {
                const MoveRoutine m = make_move_routine(plan.load_at[size_t(k)], events[size_t(k)].value,
                                                        events[size_t(k)].length);
                routines.insert(routines.end(), m.bytes, m.bytes + MOVE_ROUTINE_SIZE);
            }
            const std::vector<uint8_t> rem = rem_line(routine_line, routines.data(), int(routines.size()));
            rewritten.insert(rewritten.end(), rem.begin(), rem.end());
            out.lines.push_back({CONVERT_CHANGED, who + "line " + std::to_string(routine_line) + " added",
                                 SpectrumText(), listed(rem.data(), int(rem.size()))});
        }
        for (const MemoryNote& note : plan.warnings)
            line(CONVERT_WARNING, who + line_prefix(note.line_number) + note.text);
        if (plan.last_load >= 0)
            report_memory(who, scan, plan, events, event_finds, variables_length > 0);
        const int new_program_length = int(rewritten.size());
        rewritten.insert(rewritten.end(), bytes + program_length, bytes + file.length);
        const int new_file_length = int(rewritten.size());
        if (new_file_length > 0xFFFF) {
            refuse(who + "rewritten it would be " + std::to_string(new_file_length) + " bytes, more than a file can have");
            return;
        }
        out.payloads[size_t(index)] = rewritten;
        TapFile& converted = out.files[size_t(index)];
        converted.length = uint16_t(new_file_length);
        converted.parameter_2 = uint16_t(new_program_length);
    }
};

const char* blank_name_for(uint8_t type)
{
    switch (type) {
    case FILE_TYPE_PROGRAM: return "program";
    case FILE_TYPE_CODE: return "bytes";
    default: return "data";
    }
}

}  // namespace

std::vector<uint8_t> microdrive_name_codes(int drive, const uint8_t* name, int length)
{
    std::vector<uint8_t> codes = {'*', '"', 'm', '"', ';'};
    const std::vector<uint8_t> number = number_codes(uint32_t(drive));
    codes.insert(codes.end(), number.begin(), number.end());
    codes.insert(codes.end(), {';', '"'});
    for (int i = 0; i < length; ++i) {
        codes.push_back(name[i]);
        if (name[i] == '"')  // a quote inside a string is written twice
            codes.push_back('"');
    }
    codes.push_back('"');
    return codes;
}

LoaderConversion convert_loaders(const TapFiles& tape, const std::vector<int>& loose_blocks,
                                 const ConvertOptions& options)
{
    LoaderConversion out;
    out.refused = false;
    Converter c{tape, options, out, {}, std::vector<bool>(size_t(tape.count), false)};
    std::vector<SpectrumName> used = options.taken;
    bool booted = false;
    std::vector<std::string> added;  // why each file's name is what it is, when it is not the tape's
    for (int i = 0; i < tape.count; ++i) {
        const TapFile& f = tape.files[i];
        SpectrumName name;
        std::memcpy(name.data(), f.name, SPECTRUM_NAME_LENGTH);
        std::string why;
        if (options.boot && !booted && f.type == FILE_TYPE_PROGRAM) {
            booted = true;
            name = padded({'r', 'u', 'n'});
            why = " (was " + name_text(f.name) + "; RUN starts it)";
        } else {
            if (blank(name)) {
                const char* word = blank_name_for(f.type);
                name = padded(std::vector<uint8_t>(word, word + std::strlen(word)));
                why = " (its name on the tape is blank)";
            }
            const SpectrumName unique = unique_name(name, used);
            if (unique != name && why.empty())
                why = " (was " + name_text(f.name) + ", a name already taken)";
            name = unique;
        }
        used.push_back(name);
        c.names.push_back(name);
        added.push_back(why);
    }
    if (options.boot && !booted)
        c.line(CONVERT_WARNING, "--boot: the tape holds no program to name \"run\"");
    out.files.assign(tape.files, tape.files + tape.count);
    out.payloads.resize(size_t(tape.count));
    for (int i = 0; i < tape.count; ++i) {
        out.payloads[size_t(i)].assign(tape.files[i].payload, tape.files[i].payload + tape.files[i].length);
        std::memcpy(out.files[size_t(i)].name, c.names[size_t(i)].data(), SPECTRUM_NAME_LENGTH);
    }
    for (int i = 0; i < tape.count; ++i)
        if (tape.files[i].type == FILE_TYPE_PROGRAM) {
            c.accounted[size_t(i)] = true;  // a program can be started by LOAD *"m" as it is
            c.convert_program(i);
        }
    std::vector<int> unaccounted = loose_blocks;
    for (int i = 0; i < tape.count; ++i)
        if (!c.accounted[size_t(i)]) {
            if (tape.files[i].header_block)
                unaccounted.push_back(tape.files[i].header_block);
            unaccounted.push_back(tape.files[i].data_block);
        }
    if (!unaccounted.empty())
        c.refuse("this tape loads " + blocks_text(unaccounted) +
                 " with its own machine code; a BASIC loader cannot be pointed at the cartridge");
    for (int i = 0; i < tape.count; ++i) {
        const TapFile& f = tape.files[i];
        int at = 0;
        if ((f.type == FILE_TYPE_CODE || f.type == FILE_TYPE_PROGRAM) && calls_rom_tape_loader(f.payload, f.length, at)) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%04Xh", unsigned(f.payload[at + 1] | f.payload[at + 2] << 8));
            c.refuse(std::string(type_word(f.type)) + " " + name_text(c.names[size_t(i)].data()) + " holds code that calls "
                     "the ROM's tape loading routine (" + (f.payload[at] == 0xCD ? "CALL " : "JP ") + hex +
                     " at offset " + std::to_string(at) + ")");
        }
    }
    std::vector<ConvertLine> report;
    for (int i = 0; i < tape.count; ++i) {
        const TapFile& f = out.files[size_t(i)];
        report.push_back({CONVERT_ADDED,
                          "added " + std::string(type_word(f.type)) + " " + name_text(f.name) + ", " +
                              std::to_string(f.length) + " bytes" + added[size_t(i)],
                          {}, {}});
    }
    report.insert(report.end(), out.lines.begin(), out.lines.end());
    out.lines = report;
    for (int i = 0; i < tape.count; ++i)
        out.files[size_t(i)].payload = out.payloads[size_t(i)].data();
    return out;
}
