// The tapes read as they stand or converted, the dialog's rows and lines, the
// addition tried on a copy of the cartridge; the label of a cartridge a tape makes.
#include "ui/main/tape_add_model.h"
#include <algorithm>
#include <cstring>
#include "image/blank_cartridge.h"
#include "tape/conversion_input.h"
#include "tape/tape_reader.h"
#include "text/file_header_text.h"
#include "text/file_path.h"
#include "text/utf8_name.h"
#include "ui/main/cartridge_change_model.h"
#include "view/spectrum_text.h"

namespace {

constexpr char UNTITLED_LABEL[] = "Untitled";

// What heads a tape's lines: its file name without the folder.
std::string tape_name(const std::string& path)
{
    return path.substr(folder_part_length(path.c_str(), path.size()));
}

void add_line(std::string& text, const std::string& line)
{
    if (!text.empty())
        text += '\n';
    text += line;
}

TapeAddRow row_of(const TapFile& file)
{
    TapeAddRow row;
    char name[NAME_UTF8_BUFFER];
    row.name = format_spectrum_name_utf8(file.name, name);
    uint8_t header[FILE_HEADER_SIZE];
    tap_file_header(file, header);
    char kind[FILE_HEADER_TEXT_BUFFER];
    row.kind = describe_file_header(header, kind);
    row.size = std::to_string(file.length);
    return row;
}

// The conversion's report as the command line gives it, a refused one's refusals alone.
void report_conversion(const std::string& tape, const LoaderConversion& conversion, std::string& text)
{
    for (const ConvertLine& line : conversion.lines) {
        if (conversion.refused && line.kind != CONVERT_REFUSAL)
            continue;
        if (line.kind == CONVERT_CHANGED)
            add_line(text, tape + ": " + line.text + "\n  before: " + readable_text(line.before) +
                               "\n  after:  " + readable_text(line.after));
        else if (line.kind == CONVERT_WARNING)
            add_line(text, tape + ": warning: " + line.text);
        else
            add_line(text, tape + ": " + line.text);
    }
}

bool blank_name(const uint8_t* name)
{
    return std::all_of(name, name + SPECTRUM_NAME_LENGTH, [](uint8_t c) { return c == ' '; });
}

}  // namespace

std::string tape_unreadable_text(const TapeSource& tape)
{
    auto reading = std::make_unique<TapeReading>();
    auto files = std::make_unique<TapFiles>();
    const TapeReadResult read = read_tape_files(tape.bytes.data(), tape.bytes.size(), nullptr, *reading, *files);
    char text[CHANGE_TEXT_BUFFER];
    if (read.tzx.verdict != TZX_DONE)
        return tzx_refusal_text(tape.path.c_str(), read.tzx, reading->report, text);
    switch (read.files.verdict) {
    case TAP_NO_BLOCKS:
    case TAP_BLOCK_PAST_END:
    case TAP_BLOCK_TOO_SHORT:
        return tap_refusal_text(tape.path.c_str(), read.files, text);
    default:
        return std::string();
    }
}

std::unique_ptr<TapeAddition> plan_tape_addition(const std::vector<TapeSource>& tapes, const CartridgeImage& image,
                                                 const Catalogue& catalogue, TapeAddChoice choice)
{
    auto addition = std::make_unique<TapeAddition>();
    TapeAddition& a = *addition;
    a.refused = false;
    std::string refusals;
    bool programs = false;
    ConvertOptions options{1, choice.boot, names_on_cartridge(image, catalogue)};
    const HeaderlessAs blank = blank_names_kept();
    auto reading = std::make_unique<TapeReading>();
    auto files = std::make_unique<TapFiles>();
    char text[CHANGE_TEXT_BUFFER];
    for (const TapeSource& tape : tapes) {
        const std::string name = tape_name(tape.path);
        const TapeReadResult read = read_tape_files(tape.bytes.data(), tape.bytes.size(),
                                                    choice.convert ? &blank : nullptr, *reading, *files);
        tape_notes_text(name.c_str(), reading->report, a.passed_over);
        if (read.tzx.verdict != TZX_DONE) {
            add_line(refusals, tzx_refusal_text(name.c_str(), read.tzx, reading->report, text));
            continue;
        }
        std::vector<int> loose;
        if (choice.convert ? !files_to_convert(*reading, read.files, *files, loose) : read.files.verdict != TAP_DONE) {
            add_line(refusals, tap_refusal_text(name.c_str(), read.files, text));
            continue;
        }
        const TapFile* added = files->files;
        int count = files->count;
        if (choice.convert) {
            a.conversions.push_back(convert_loaders(*files, loose, options));
            const LoaderConversion& conversion = a.conversions.back();
            report_conversion(name, conversion, conversion.refused ? refusals : a.messages);
            added = conversion.files.data();
            count = int(conversion.files.size());
        }
        for (int i = 0; i < count; ++i) {
            const TapFile& file = added[i];
            a.rows.push_back(row_of(file));
            a.entries.emplace_back();
            new_entry_from_tap_file(file, a.entries.back());
            programs = programs || file.type == FILE_TYPE_PROGRAM;
            SpectrumName taken;
            std::copy_n(file.name, SPECTRUM_NAME_LENGTH, taken.begin());
            options.taken.push_back(taken);
        }
    }
    if (refusals.empty()) {
        // Tried on a copy: a cartridge's refusal leaves it as it was, and so does success here.
        auto copy = std::make_unique<CartridgeImage>(image);
        const AddResult tried = add_entries(*copy, catalogue, a.entries.data(), int(a.entries.size()), {false, false});
        if (tried.verdict != ADD_DONE) {
            char utf8[3 * CHANGE_TEXT_BUFFER];
            add_line(refusals, display_text_to_utf8(add_refusal_text(tried, a.entries.data(), image, catalogue, text),
                                                    utf8, int(sizeof utf8)));
        }
    }
    if (!refusals.empty()) {
        a.refused = true;
        a.messages = std::string(NOTHING_ADDED_TEXT) + "\n" + refusals;
    } else if (!choice.convert && programs) {
        a.messages = LOADERS_AS_THEY_ARE_TEXT;
    }
    return addition;
}

void untitled_cartridge_label(const std::vector<TapeSource>& tapes, uint8_t (&label)[SPECTRUM_NAME_LENGTH])
{
    std::memset(label, ' ', SPECTRUM_NAME_LENGTH);
    std::memcpy(label, UNTITLED_LABEL, std::strlen(UNTITLED_LABEL));
    bool named = false;
    const HeaderlessAs blank = blank_names_kept();
    auto reading = std::make_unique<TapeReading>();
    auto files = std::make_unique<TapFiles>();
    for (const TapeSource& tape : tapes) {
        const TapeReadResult read = read_tape_files(tape.bytes.data(), tape.bytes.size(), &blank, *reading, *files);
        std::vector<int> loose;
        if (read.tzx.verdict != TZX_DONE || !files_to_convert(*reading, read.files, *files, loose))
            continue;
        for (int i = 0; i < files->count; ++i) {
            const TapFile& file = files->files[i];
            if (blank_name(file.name) || (named && file.type != FILE_TYPE_PROGRAM))
                continue;
            std::memcpy(label, file.name, SPECTRUM_NAME_LENGTH);
            if (file.type == FILE_TYPE_PROGRAM)
                return;
            named = true;
        }
    }
}

void make_untitled_cartridge(const std::vector<TapeSource>& tapes, CartridgeImage& image)
{
    uint8_t label[SPECTRUM_NAME_LENGTH];
    untitled_cartridge_label(tapes, label);
    format_blank_cartridge(image, CARTRIDGE_MAX_SECTORS, label);
}
