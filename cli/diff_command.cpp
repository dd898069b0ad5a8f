// loopcart-cli diff: two images of a cartridge compared, entries by name and
// content, then sector by sector number.
#include <CLI/CLI.hpp>
#include <cstdio>
#include "cli/cartridge_input.h"
#include "cli/commands.h"
#include "cli/entry_output.h"
#include "cli/json_output.h"
#include "io/console.h"
#include "view/cartridge_diff.h"
#include "view/entry_bytes.h"

namespace {

// The second image and its catalogue: far too big for a stack, as the state's own.
CartridgeImage second_image;
Catalogue second_catalogue;

struct Side {
    const char* path;
    const CartridgeImage& image;
    const Catalogue& catalogue;
};

std::string label_text(const Side& side)
{
    if (side.catalogue.name_sector < 0)
        return "no valid header";
    char quoted[QUOTED_NAME_BUFFER];
    return quoted_name(cartridge_name(sector_at(side.image, side.catalogue.name_sector)), quoted);
}

std::string entry_text(const Side& side, int entry)
{
    char quoted[QUOTED_NAME_BUFFER];
    return "#" + std::to_string(entry + 1) + " " + quoted_name(entry_name(side.image, side.catalogue, entry), quoted);
}

int entry_size(const Side& side, int entry) { return side.catalogue.entries[entry].file_size; }

const char* parts_text(uint8_t parts)
{
    static const char* const TEXTS[8] = {"",
                                         "header differs",
                                         "record descriptor differs",
                                         "header and record descriptor differ",
                                         "data differs",
                                         "header and data differ",
                                         "record descriptor and data differ",
                                         "header, record descriptor and data differ"};
    return TEXTS[parts & 7];
}

const char* passes(bool sound) { return sound ? "passes its checksums" : "fails its checksums"; }

void print_sector(const Side& a, const Side& b, const SectorDifference& d)
{
    const std::string what = d.number >= 0 ? "sector number " + std::to_string(d.number)
                                           : "sector " + std::to_string(d.position_a >= 0 ? d.position_a : d.position_b) +
                                                 " (no valid header)";
    if (d.position_b < 0 || d.position_a < 0) {
        const Side& in = d.position_a >= 0 ? a : b;
        const int position = d.position_a >= 0 ? d.position_a : d.position_b;
        print_text(stdout, "%s: only in %s, at sector %d\n", what.c_str(), in.path, position);
        return;
    }
    const std::string copies = d.sound_a == d.sound_b
                                   ? std::string("both copies ") + (d.sound_a ? "pass" : "fail") + " their checksums"
                                   : std::string(a.path) + "'s copy " + passes(d.sound_a) + ", " + b.path + "'s " +
                                         (d.sound_b ? "passes" : "fails");
    print_text(stdout, "%s: %s (sector %d in %s, %d in %s); %s\n", what.c_str(), parts_text(d.parts), d.position_a,
               a.path, d.position_b, b.path, copies.c_str());
}

void print_diff(const Side& a, const Side& b, const CartridgeDiff& diff)
{
    if (diff.label_differs)
        print_text(stdout, "label: %s in %s, %s in %s\n", label_text(a).c_str(), a.path, label_text(b).c_str(), b.path);
    if (diff.protection_differs)
        print_text(stdout, "write protection: %s in %s, %s in %s\n", write_protect(a.image) ? "on" : "off", a.path,
                   write_protect(b.image) ? "on" : "off", b.path);
    for (const EntryDifference& e : diff.entries) {
        if (e.change == ENTRY_CHANGED)
            print_text(stdout, "%s changed: %d bytes in %s, %d bytes in %s (%s)\n", entry_text(a, e.entry_a).c_str(),
                       entry_size(a, e.entry_a), a.path, entry_size(b, e.entry_b), b.path,
                       entry_text(b, e.entry_b).c_str());
        else if (e.change == ENTRY_REMOVED)
            print_text(stdout, "%s: only in %s\n", entry_text(a, e.entry_a).c_str(), a.path);
        else
            print_text(stdout, "%s: only in %s\n", entry_text(b, e.entry_b).c_str(), b.path);
    }
    for (const SectorDifference& d : diff.sectors)
        print_sector(a, b, d);
    if (cartridges_alike(diff))
        print_text(stdout, "%s and %s hold the same sectors alike\n", a.path, b.path);
    else
        print_text(stdout, "%s and %s differ: %d entr%s, %d sector%s\n", a.path, b.path, int(diff.entries.size()),
                   diff.entries.size() == 1 ? "y" : "ies", int(diff.sectors.size()), diff.sectors.size() == 1 ? "" : "s");
}

nlohmann::ordered_json entry_json(const Side& side, int entry)
{
    if (entry < 0)
        return nullptr;
    char name[NAME_UTF8_BUFFER];
    return {{"index", entry + 1},
            {"name", format_spectrum_name_utf8(entry_name(side.image, side.catalogue, entry), name)},
            {"size", entry_size(side, entry)}};
}

nlohmann::ordered_json label_json(const Side& side)
{
    if (side.catalogue.name_sector < 0)
        return nullptr;
    char name[NAME_UTF8_BUFFER];
    return format_spectrum_name_utf8(cartridge_name(sector_at(side.image, side.catalogue.name_sector)), name);
}

nlohmann::ordered_json copy_json(int position, bool sound)
{
    if (position < 0)
        return nullptr;
    return {{"sector", position}, {"sound", sound}};
}

nlohmann::ordered_json diff_json(const Side& a, const Side& b, const CartridgeDiff& diff)
{
    static const char* const CHANGES[] = {"removed", "added", "changed"};
    nlohmann::ordered_json json = {{"a", a.path}, {"b", b.path}, {"alike", cartridges_alike(diff)}};
    json["label"] = {{"a", label_json(a)}, {"b", label_json(b)}, {"differs", diff.label_differs}};
    json["write_protected"] = {{"a", write_protect(a.image) != 0}, {"b", write_protect(b.image) != 0}};
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const EntryDifference& e : diff.entries)
        entries.push_back({{"change", CHANGES[e.change]}, {"a", entry_json(a, e.entry_a)}, {"b", entry_json(b, e.entry_b)}});
    json["entries"] = entries;
    nlohmann::ordered_json sectors = nlohmann::ordered_json::array();
    for (const SectorDifference& d : diff.sectors) {
        nlohmann::ordered_json parts = nlohmann::ordered_json::array();
        for (const auto& [bit, name] : {std::pair{PART_HEADER, "header"}, std::pair{PART_DESCRIPTOR, "descriptor"},
                                        std::pair{PART_DATA, "data"}})
            if (d.parts & bit)
                parts.push_back(name);
        sectors.push_back({{"number", d.number < 0 ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(d.number)},
                           {"a", copy_json(d.position_a, d.sound_a)},
                           {"b", copy_json(d.position_b, d.sound_b)},
                           {"differs", parts}});
    }
    json["sectors"] = sectors;
    return json;
}

}  // namespace

CLI::App* add_diff_options(CLI::App& app, DiffOptions& options)
{
    options = {};
    CLI::App* command = app.add_subcommand("diff", "Compare two images of a cartridge: entries, then sector by sector");
    command->add_option("A", options.first, "The first image")->required();
    command->add_option("B", options.second, "The second image")->required();
    command->add_flag("--json", options.json, "One JSON object");
    command->footer("Exit status: 0 when they hold the same sectors alike, 1 when they differ.\n"
                    "Example: loopcart-cli diff read1.mdr read2.mdr");
    return command;
}

int run_diff(CliState& state, const DiffOptions& options)
{
    char error[INPUT_ERROR_BUFFER];
    if (!read_cartridge_for_command(state, options.first.c_str(), error) ||
        !read_image(options.second.c_str(), second_image, error))
        return EXIT_TROUBLE;
    build_catalogue_tables(second_image, second_catalogue);
    const Side a = {options.first.c_str(), state.image, state.catalogue};
    const Side b = {options.second.c_str(), second_image, second_catalogue};
    const CartridgeDiff diff = diff_cartridges(a.image, a.catalogue, b.image, b.catalogue);
    if (options.json)
        put_text(stdout, (json_line(diff_json(a, b, diff)) + "\n").c_str());
    else
        print_diff(a, b, diff);
    return cartridges_alike(diff) ? EXIT_FINE : EXIT_DAMAGE;
}
