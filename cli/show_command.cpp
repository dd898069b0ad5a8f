// loopcart-cli show: one entry as a Spectrum shows it (a listing, an array's
// values, a stream's text, a screen, code as a hex dump) on standard output,
// a screen as a PNG file, or the same facts as one JSON object: a program's
// lines and variables and an array's values for scripts.
#include <cstdio>
#include <CLI/CLI.hpp>
#include "io/console.h"
#include "cli/cartridge_input.h"
#include "cli/command_options.h"
#include "cli/commands.h"
#include "cli/entry_output.h"
#include "cli/entry_pick.h"
#include "cli/json_output.h"
#include "cli/output_file.h"
#include "image/catalogue_entry.h"
#include "view/file_view.h"
#include "view/hex_dump.h"
#include "view/png_file.h"

namespace {

const char* kind_name(FileViewKind kind)
{
    switch (kind) {
    case FILE_VIEW_PROGRAM:
        return "program";
    case FILE_VIEW_NUMBER_ARRAY:
        return "number array";
    case FILE_VIEW_CHARACTER_ARRAY:
        return "character array";
    case FILE_VIEW_CODE:
        return "code";
    case FILE_VIEW_SCREEN:
        return "screen";
    case FILE_VIEW_STREAM:
        return "stream";
    }
    return "";
}

std::string shown_text(const SpectrumText& text, bool escapes)
{
    return escapes ? escaped_text(text) : readable_text(text);
}

// Written whole, whatever bytes the text holds.
void put_line(const std::string& text)
{
    put_text(stdout, text.data(), text.size());
    put_text(stdout, "\n");
}

// The hex dump's rows as numbers a script reads: each row's address, bytes and characters.
nlohmann::ordered_json rows_json(const FileView& view, bool escapes)
{
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    const int count = int(view.bytes.size());
    for (int start = 0; start < count; start += HEX_DUMP_ROW) {
        const int row = count - start < HEX_DUMP_ROW ? count - start : HEX_DUMP_ROW;
        const uint8_t* bytes = view.bytes.data() + start;
        rows.push_back({{"address", dump_address(view.address, start, view.dump_column)},
                        {"bytes", std::vector<uint8_t>(bytes, bytes + row)},
                        {"text", shown_text(dump_characters(bytes, row), escapes)}});
    }
    return rows;
}

nlohmann::ordered_json texts_json(const std::vector<SpectrumText>& texts, bool escapes)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const SpectrumText& text : texts)
        out.push_back(shown_text(text, escapes));
    return out;
}

const char* variable_kind_name(VariableKind kind)
{
    switch (kind) {
    case VARIABLE_NUMBER:
        return "number";
    case VARIABLE_STRING:
        return "string";
    case VARIABLE_NUMBER_ARRAY:
        return "number array";
    case VARIABLE_CHARACTER_ARRAY:
        return "character array";
    case VARIABLE_FOR:
        return "for";
    }
    return "";
}

// A program's lines by number, its variables by name and kind, and its autostart line.
void add_program_json(nlohmann::ordered_json& j, const ProgramView& program, bool escapes)
{
    nlohmann::ordered_json listing = nlohmann::ordered_json::array();
    for (const ProgramLine& line : program.lines)
        listing.push_back({{"number", line.number}, {"text", shown_text(line.text, escapes)}});
    nlohmann::ordered_json variables = nlohmann::ordered_json::array();
    for (const Variable& v : program.variables) {
        nlohmann::ordered_json variable = {{"name", v.name}, {"kind", variable_kind_name(v.kind)}};
        if (v.kind == VARIABLE_NUMBER_ARRAY || v.kind == VARIABLE_CHARACTER_ARRAY) {
            variable["dimensions"] = v.array.dimensions;
            variable["values"] = texts_json(v.array.values, escapes);
        } else {
            variable["value"] = shown_text(v.value, escapes);
        }
        if (v.kind == VARIABLE_FOR) {
            variable["limit"] = v.limit;
            variable["step"] = v.step;
            variable["line"] = v.loop_line;
            variable["statement"] = v.loop_statement;
        }
        variables.push_back(variable);
    }
    j["listing"] = listing;
    j["variables"] = variables;
    j["autostart"] = program.autostart >= 0 ? nlohmann::ordered_json(program.autostart) : nullptr;
}

nlohmann::ordered_json view_json(const CliState& state, const char* path, int entry, const FileView& view,
                                 bool escapes)
{
    char name[NAME_UTF8_BUFFER];
    nlohmann::ordered_json j = {
        {"file", path},
        {"index", entry + 1},
        {"name", format_spectrum_name_utf8(entry_name(state.image, state.catalogue, entry), name)},
        {"kind", kind_name(view.kind)},
        {"damaged", damaged(state.image, state.catalogue, entry)},
        {"stop", view.stop.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(view.stop)},
        {"address", view.address},
        {"size", view.bytes.size()},
    };
    if (view.kind == FILE_VIEW_SCREEN) {
        j["width"] = SCREEN_WIDTH;
        j["height"] = SCREEN_HEIGHT;
    }
    if (view.kind == FILE_VIEW_CODE)
        j["rows"] = rows_json(view, escapes);
    if (view.kind == FILE_VIEW_PROGRAM)
        add_program_json(j, view.program, escapes);
    if (view.kind == FILE_VIEW_NUMBER_ARRAY || view.kind == FILE_VIEW_CHARACTER_ARRAY) {
        j["dimensions"] = view.array.dimensions;
        j["values"] = texts_json(view.array.values, escapes);
    }
    j["lines"] = texts_json(view.lines, escapes);
    return j;
}

// The screen's PNG file through the safe writer, after the refusals of any other output.
bool write_png(CliState& state, const ShowOptions& options, const FileView& view)
{
    const char* path = options.png.c_str();
    if (!output_allowed(options.cartridge.c_str(), path, options.force, "shown"))
        return false;
    std::vector<uint8_t> png = png_file(view.pixels, SCREEN_WIDTH, SCREEN_HEIGHT, options.scale);
    if (png.empty()) {
        print_text(stderr, "%s: the PNG encoder failed\n", path);
        return false;
    }
    return begin_output(state.output, path) && write_output(state.output, path, png.data(), int(png.size())) &&
           commit_output(state.output, path, options.force);
}

}  // namespace

CLI::App* add_show_options(CLI::App& app, ShowOptions& options)
{
    options = {{}, {}, false, {}, 1, false, false, false};
    CLI::App* command = app.add_subcommand(
        "show", "Show an entry as a Spectrum does: a listing, an array, a stream's text, a screen, a hex dump");
    command->add_option("CART.mdr", options.cartridge, "MDR cartridge image")->required()->type_name("");
    command->add_option("NAME", options.entry, ENTRY_HELP)->required()->type_name("");
    command->add_flag("--escapes", options.escapes,
                      "Text as the text-BASIC tools write it: \\:: for block graphics, \\a for UDGs, ` for the pound");
    CLI::Option* png =
        command->add_option("--png", options.png, "Write a screen (a Bytes file of 6912 or 6144 bytes) as a PNG")
            ->type_name("OUT.png");
    command->add_option("--scale", options.scale, "Each Spectrum pixel an N x N square of the PNG (1 by default)")
        ->type_name("N")
        ->check(CLI::Range(1, PNG_SCALE_MAX))
        ->needs(png);
    command->add_flag("--hex", options.hex, "Any entry as a hex dump")->excludes(png);
    command->add_flag("--json", options.json,
                      "One JSON object: the kind, the lines, a listing's lines and variables, an array's values, "
                      "a hex dump's rows");
    command->add_flag("--force", options.force, "Replace an existing OUT.png");
    command->footer("Example: loopcart-cli show samples/healthy.mdr screen --png screen.png --scale 2");
    return command;
}

int run_show(CliState& state, const ShowOptions& options)
{
    const char* path = options.cartridge.c_str();
    char error[INPUT_ERROR_BUFFER];
    if (!read_cartridge_for_command(state, path, error))
        return EXIT_TROUBLE;
    const int entry = pick_one_entry(state, path, options.entry.c_str());
    if (entry < 0)
        return EXIT_TROUBLE;
    const FileView view = view_file(state.image, state.catalogue, entry, options.hex);
    const bool png = !options.png.empty();
    if (png && view.kind != FILE_VIEW_SCREEN) {
        print_text(stderr, "%s: ", path);
        put_entry_label(stderr, state, entry);
        put_text(stderr, " is not a screen: --png takes a Bytes file of 6912 bytes, or of 6144 (a bitmap alone)\n");
        return EXIT_TROUBLE;
    }
    if (png && !write_png(state, options, view))
        return EXIT_TROUBLE;
    if (options.json) {
        put_line(json_line(view_json(state, path, entry, view, options.escapes)));
    } else if (png) {
        print_text(stdout, "%s: %d x %d pixels\n", options.png.c_str(), SCREEN_WIDTH * options.scale,
                SCREEN_HEIGHT * options.scale);
    } else {
        for (const SpectrumText& line : view.lines)
            put_line(shown_text(line, options.escapes));
    }
    if (view.stop.empty())
        return EXIT_FINE;
    print_text(stderr, "%s: warning: ", path);
    put_entry_label(stderr, state, entry);
    print_text(stderr, " %s\n", view.stop.c_str());
    // A view that stops on the entry's own bytes (a line number above 16383,
    // machine code hidden in BASIC) shows a sound entry all the same.
    return damaged(state.image, state.catalogue, entry) ? EXIT_DAMAGE : EXIT_FINE;
}
