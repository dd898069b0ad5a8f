// loopcart-cli find: entries across cartridges, archives and folders whose
// name matches a pattern, or whose listing or stream text holds it.
#include <CLI/CLI.hpp>
#include <cstdio>
#include "cli/collection_files.h"
#include "cli/each_cartridge.h"
#include "cli/commands.h"
#include "cli/entry_output.h"
#include "cli/json_output.h"
#include "io/console.h"
#include "text/ascii_case.h"
#include "text/utf8_name.h"
#include "view/file_view.h"

namespace {

// `*` any run, `?` any one character; letters regardless of case.
bool matches(const char* pattern, const char* text)
{
    if (*pattern == '\0')
        return *text == '\0';
    if (*pattern == '*')
        return matches(pattern + 1, text) || (*text != '\0' && matches(pattern, text + 1));
    if (*text == '\0')
        return false;
    return (*pattern == '?' || ascii_lower(*pattern) == ascii_lower(*text)) && matches(pattern + 1, text + 1);
}

bool contains(const std::string& text, const std::string& wanted)
{
    if (wanted.empty())
        return true;
    for (size_t at = 0; at + wanted.size() <= text.size(); ++at) {
        size_t i = 0;
        while (i < wanted.size() && ascii_lower(text[at + i]) == ascii_lower(wanted[i]))
            ++i;
        if (i == wanted.size())
            return true;
    }
    return false;
}

// The first line of the entry's own text holding `wanted`, readable; empty when none does.
std::string text_match(const CliState& state, int entry, const std::string& wanted)
{
    const FileView view = view_file(state.image, state.catalogue, entry, false);
    if (view.kind == FILE_VIEW_CODE || view.kind == FILE_VIEW_SCREEN)
        return "";
    for (const SpectrumText& line : view.lines) {
        const std::string text = readable_text(line);
        if (contains(text, wanted))
            return text;
    }
    return "";
}

}  // namespace

CLI::App* add_find_options(CLI::App& app, FindOptions& options)
{
    options = {};
    CLI::App* command = app.add_subcommand(
        "find", "Find entries by name (* and ?), or with --text by the text of their listing or stream");
    command->add_option("PATTERN", options.pattern, "A name with * and ?, or with --text the text to look for")
        ->required();
    command->add_option("PATH", options.paths, "Cartridges, archives (.zip, .gz) and folders, walked below")
        ->required();
    command->add_flag("--text", options.text, "Look in programs' listings, arrays and streams instead of names");
    command->add_flag("--json", options.json, "One JSON array, an element per entry found");
    command->footer("Exit status: 0 when something was found, 1 when nothing was, 2 when a file could not be read.\n"
                    "Example: loopcart-cli find 'scr*' collection/");
    return command;
}

int run_find(CliState& state, const FindOptions& options)
{
    std::vector<std::string> files;
    for (const std::string& path : options.paths)
        add_collection_files(path, files);
    int found = 0;
    // Matches the name's display text, trailing spaces gone.
    const int status = each_cartridge(state, files, options.json, [&](const char* path, JsonArray& array) {
        for (int k = 0; k < state.catalogue.file_count; ++k) {
            char name[NAME_TEXT_BUFFER];
            format_spectrum_name_trimmed(entry_name(state.image, state.catalogue, k), name);
            std::string line;
            if (options.text) {
                line = text_match(state, k, options.pattern);
                if (line.empty())
                    continue;
            } else if (!matches(options.pattern.c_str(), name)) {
                continue;
            }
            ++found;
            char label[ENTRY_LABEL_BUFFER];
            if (options.json) {
                char utf8[NAME_UTF8_BUFFER];
                nlohmann::ordered_json element = {
                    {"file", path},
                    {"index", k + 1},
                    {"name", format_spectrum_name_utf8(entry_name(state.image, state.catalogue, k), utf8)}};
                if (options.text)
                    element["line"] = line;
                put_json_element(array, element);
            } else if (options.text) {
                print_text(stdout, "%s: %s: %s\n", path, entry_label(state, k, label), line.c_str());
            } else {
                print_text(stdout, "%s: %s\n", path, entry_label(state, k, label));
            }
        }
        return EXIT_FINE;
    });
    if (status == EXIT_TROUBLE)
        return EXIT_TROUBLE;
    return found > 0 ? EXIT_FINE : EXIT_DAMAGE;
}
