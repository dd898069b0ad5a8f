// Rewrites a tape's BASIC loaders to load from a Microdrive: which file each
// LOAD "" finds, the names made unique, the edits spliced into the lines and
// the memory an Interface 1 takes, each said in the report.
#include "tape/loader_convert.h"
#include <algorithm>
#include <cstring>
#include "image/file_header.h"
#include "tape/basic_loads.h"
#include "tape/interface1_memory.h"
#include "text/utf8_name.h"
#include "view/program_view.h"

namespace {

constexpr int SCREEN_LENGTH = 6912;

struct Edit {
    int start, end;  // bytes of the program replaced
    std::vector<uint8_t> codes;
};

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

    void memory_checks(const std::string& who, const BasicFind& f, const std::vector<uint8_t>& program, int target,
                       int new_file_length)
    {
        const uint32_t channel_top =
            PROG_WITH_IF1 + uint32_t(new_file_length) + LOAD_CHANNEL_SPACE + TEST_ROOM_MARGIN;
        if (f.kind == FIND_CLEAR && f.value < channel_top + LOAD_STACK_ALLOWANCE)
            line(CONVERT_WARNING, who + line_prefix(f.line_number) + "CLEAR " + std::to_string(f.value) +
                                      " is too low: with the Interface 1's channel and map open while it loads, "
                                      "the program needs RAMTOP at " + std::to_string(channel_top + LOAD_STACK_ALLOWANCE) +
                                      " or more");
        if (f.kind != FIND_TAPE_COMMAND || target < 0 || tape.files[target].type != FILE_TYPE_CODE)
            return;
        uint32_t address = tape.files[target].parameter_1;
        // LOAD ""CODE 24000 puts the bytes where the statement says, not where they were saved from.
        int code = f.name_end;
        while (code < f.statement_end && program[size_t(code)] != TOKEN_CODE)
            ++code;
        uint32_t stated = 0;
        if (code + 1 < f.statement_end && literal_number_at(program.data(), code + 1, f.statement_end, stated))
            address = stated;
        if (address >= PROG_WITHOUT_IF1 && address < channel_top)
            line(CONVERT_WARNING, who + line_prefix(f.line_number) + name_text(names[size_t(target)].data()) +
                                      " loads at " + std::to_string(address) +
                                      ", where the channel and map LOAD *\"m\" opens in front of the program stand "
                                      "while it loads (up to " + std::to_string(channel_top - 1) +
                                      "): it may not load whole; not moved");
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
        std::vector<BasicFind> memory;
        std::vector<int> targets;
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
                memory.push_back(f);
                targets.push_back(target);
                break;
            }
            case FIND_IF1_POKE: {
                const If1Variable* v = if1_variable_at(f.value);
                const std::string what = "POKE " + std::to_string(f.value) + " writes into the Interface 1's " +
                                         v->name + " (" + v->contents + ")";
                if (after_then(bytes, f)) {
                    line(CONVERT_WARNING, who + line_prefix(f.line_number) + what + "; it follows THEN and is kept");
                } else {
                    edits.push_back(removal(bytes, f));
                    line(CONVERT_WARNING, who + line_prefix(f.line_number) + what + ": removed");
                }
                break;
            }
            case FIND_CLEAR:
                memory.push_back(f);
                targets.push_back(-1);
                break;
            case FIND_USR:
                line(CONVERT_WARNING, who + line_prefix(f.line_number) + "calls machine code" +
                                          (f.value_known ? " at " + std::to_string(f.value) : std::string()) +
                                          ", which must not read the tape");
                break;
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
        std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.start < b.start; });
        // Splice the edits in, line by line, mending each line's length.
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
                rewritten.insert(rewritten.end(), bytes + i, bytes + edits[e].start);
                rewritten.insert(rewritten.end(), edits[e].codes.begin(), edits[e].codes.end());
                i = edits[e].end;
                ++e;
                changed = true;
            }
            rewritten.insert(rewritten.end(), bytes + i, bytes + at + length);
            const int new_length = int(rewritten.size() - line_start) - 4;
            rewritten[line_start + 2] = uint8_t(new_length);
            rewritten[line_start + 3] = uint8_t(new_length >> 8);
            if (changed)
                out.lines.push_back({CONVERT_CHANGED, who + "line " + std::to_string(bytes[at] << 8 | bytes[at + 1]),
                                     listed(bytes + at, length), listed(rewritten.data() + line_start, new_length + 4)});
            at += length;
        }
        rewritten.insert(rewritten.end(), bytes + program_length, bytes + file.length);
        const int new_file_length = int(rewritten.size());
        for (size_t k = 0; k < memory.size(); ++k)
            memory_checks(who, memory[k], std::vector<uint8_t>(bytes, bytes + program_length), targets[k],
                          new_file_length);
        if (new_file_length > 0xFFFF) {
            refuse(who + "rewritten it would be " + std::to_string(new_file_length) + " bytes, more than a file can have");
            return;
        }
        out.payloads[size_t(index)] = rewritten;
        TapFile& converted = out.files[size_t(index)];
        converted.length = uint16_t(new_file_length);
        converted.parameter_2 = uint16_t(program_length + int(rewritten.size()) - file.length);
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
    const std::string digits = std::to_string(drive);
    codes.insert(codes.end(), digits.begin(), digits.end());
    // A typed number is followed by its hidden small-integer form.
    codes.insert(codes.end(), {NUMBER_MARK, 0, 0, uint8_t(drive), uint8_t(drive >> 8), 0});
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
