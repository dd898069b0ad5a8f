// loopcart-cli list: per cartridge a line of its name and sector counts, then
// a line per catalogue entry; or the same facts as one streamed JSON array.
// The exit status is check's verdict on each cartridge listed.
#include <algorithm>
#include <cstring>
#include <CLI/CLI.hpp>
#include "cli/command_options.h"
#include "cli/each_cartridge.h"
#include "cli/entry_output.h"
#include "image/cartridge_summary.h"
#include "image/file_header.h"
#include "io/console.h"
#include "text/file_header_text.h"
#include "text/utf8_name.h"

namespace {

constexpr int NAME_COLUMNS = SPECTRUM_NAME_LENGTH;  // a plain name's width; longer ones push the rest on

// The entries in the order asked for; ties keep catalogue order.
void order_entries(const CliState& state, CatalogueSort sort, int (&order)[CARTRIDGE_MAX_SECTORS])
{
    for (int k = 0; k < state.catalogue.file_count; ++k)
        order[k] = k;
    std::sort(order, order + state.catalogue.file_count, [&state, sort](int a, int b) {
        int c = compare_catalogue_entries(state.image, state.catalogue, a, b, sort, false);
        return c != 0 ? c < 0 : a < b;
    });
}

const uint8_t* file_header_of(const CliState& state, int entry)
{
    if (!has_file_header(state.image, state.catalogue, entry))
        return nullptr;
    return sector_data(sector_at(state.image, first_sector(state.catalogue, entry)));
}

void print_cartridge_line(const CliState& state, const char* path, const CartridgeSummary& s)
{
    print_text(stdout, "%s: ", path);
    if (s.named)
        put_quoted_name(stdout, cartridge_name(sector_at(state.image, state.catalogue.name_sector)));
    else
        put_text(stdout, "no valid header");
    const char* protection = write_protect(state.image) ? "write-protected" : "not write-protected";
    print_text(stdout, ", %d sectors: %d in use, %d free, %d bad", state.image.sector_count, s.sectors_in_use,
               s.sectors_free, s.sectors_bad);
    put_format_marks(stdout, s.format_marks);
    put_repeated_numbers(stdout, s.repeated_numbers);
    print_text(stdout, ", %s\n", protection);
}

void print_entry_line(const CliState& state, int entry)
{
    char number[16];
    std::snprintf(number, sizeof number, "#%d", entry + 1);
    print_text(stdout, "%6s %c %c ", number, damage_mark(state.image, state.catalogue, entry),
               kind_letter(state.image, state.catalogue, entry));
    const uint8_t* name = entry_name(state.image, state.catalogue, entry);
    put_quoted_name(stdout, name);
    char text[NAME_TEXT_BUFFER];
    int columns = int(std::strlen(format_spectrum_name(name, text)));
    print_text(stdout, "%*s", columns < NAME_COLUMNS ? NAME_COLUMNS - columns : 0, "");
    int records = chain_length(state.catalogue, entry);
    print_text(stdout, " %6d bytes %3d record%s", int(state.catalogue.entries[entry].file_size), records,
               records == 1 ? "" : "s");
    if (const uint8_t* header = file_header_of(state, entry)) {
        char description[FILE_HEADER_TEXT_BUFFER];
        print_text(stdout, "%s%s", records == 1 ? "   " : "  ", describe_file_header(header, description));
    }
    put_text(stdout, "\n");
}

nlohmann::ordered_json file_header_json(const uint8_t* header)
{
    if (!header)
        return nullptr;
    char description[FILE_HEADER_TEXT_BUFFER];
    uint8_t type = file_type(header);
    bool array = type == FILE_TYPE_NUMBER_ARRAY || type == FILE_TYPE_CHARACTER_ARRAY;
    nlohmann::ordered_json j = {
        {"type", type},
        {"description", describe_file_header(header, description)},
        {"length", file_length(header)},
        {"start_address", start_address(header)},
        {"program_length", program_length(header)},
        {"autostart_line", autostart_line(header)},
    };
    j["starts_at_line"] = type == FILE_TYPE_PROGRAM && program_starts_itself(header)
                              ? nlohmann::ordered_json(autostart_line(header))
                              : nlohmann::ordered_json(nullptr);
    j["variable"] = array ? nlohmann::ordered_json(std::string(1, array_variable_letter(header)))
                          : nlohmann::ordered_json(nullptr);
    return j;
}

nlohmann::ordered_json cartridge_json(const CliState& state, const char* path, const CartridgeSummary& s,
                                      const int (&order)[CARTRIDGE_MAX_SECTORS])
{
    const CartridgeImage& image = state.image;
    const Catalogue& catalogue = state.catalogue;
    char utf8[NAME_UTF8_BUFFER];
    nlohmann::ordered_json j = {{"file", path}, {"valid_header", s.named}};
    j["cartridge_name"] = s.named ? nlohmann::ordered_json(format_spectrum_name_utf8(
                                        cartridge_name(sector_at(image, catalogue.name_sector)), utf8))
                                  : nlohmann::ordered_json(nullptr);
    j["sectors"] = image.sector_count;
    j["sectors_in_use"] = s.sectors_in_use;
    j["sectors_free"] = s.sectors_free;
    j["sectors_bad"] = s.sectors_bad;
    j["format_marks"] = s.format_marks;
    j["repeated_numbers"] = s.repeated_numbers;
    j["write_protected"] = write_protect(image) != 0;
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (int i = 0; i < catalogue.file_count; ++i) {
        int entry = order[i];
        entries.push_back({
            {"index", entry + 1},
            {"name", format_spectrum_name_utf8(entry_name(image, catalogue, entry), utf8)},
            {"kind", file_kind_is_file(image, catalogue, entry) ? "file" : "stream"},
            {"damaged", damaged(image, catalogue, entry)},
            {"size", catalogue.entries[entry].file_size},
            {"records", chain_length(catalogue, entry)},
            {"first_record", record_number(sector_at(image, first_sector(catalogue, entry)))},
            {"file_header", file_header_json(file_header_of(state, entry))},
        });
    }
    j["entries"] = std::move(entries);
    return j;
}

}  // namespace

CLI::App* add_list_options(CLI::App& app, ListOptions& options)
{
    options = {{}, SORT_CATALOGUE, false};
    CLI::App* command = app.add_subcommand("list", "List each cartridge and its catalogue entries");
    add_files(*command, options.files);
    command
        ->add_option_function<std::string>(
            "--sort",
            [&options](const std::string& sort) {
                options.sort = sort == "name" ? SORT_NAME : sort == "size" ? SORT_SIZE : SORT_CATALOGUE;
            },
            "Order of the entries, as the window's columns sort them")
        ->type_name("ORDER")
        ->check(CLI::IsMember({"catalogue", "name", "size"}));
    command->add_flag("--json", options.json, "One JSON array, an element per cartridge");
    command->footer("Exit status: 0 every cartridge sound, 1 one damaged (as check finds it), 2 one unreadable.\n"
                    "Example: loopcart-cli list --sort name samples/healthy.mdr");
    return command;
}

int run_list(CliState& state, const ListOptions& options)
{
    return each_cartridge(state, options.files, options.json, [&](const char* path, JsonArray& array) {
        CartridgeSummary summary = summarise_cartridge(state.image, state.catalogue);
        int order[CARTRIDGE_MAX_SECTORS];
        order_entries(state, options.sort, order);
        if (options.json) {
            put_json_element(array, cartridge_json(state, path, summary, order));
        } else {
            print_cartridge_line(state, path, summary);
            for (int i = 0; i < state.catalogue.file_count; ++i)
                print_entry_line(state, order[i]);
        }
        return cartridge_sound(summary) ? EXIT_FINE : EXIT_DAMAGE;
    });
}
