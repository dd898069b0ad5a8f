// loopcart-cli check: each bad sector with the checks it fails, each repeated
// sector number with its positions, each damaged entry with its reasons, and
// one summary line per cartridge; or JSON.
#include <vector>
#include <CLI/CLI.hpp>
#include "cli/command_options.h"
#include "cli/each_cartridge.h"
#include "cli/entry_output.h"
#include "image/cartridge_summary.h"
#include "image/damage.h"
#include "image/repeated_numbers.h"
#include "io/console.h"
#include "text/damage_text.h"
#include "text/utf8_name.h"
#include "text/verdict_text.h"

namespace {

// The JSON names of the DamageKinds, in their order.
constexpr const char* DAMAGE_KIND_KEYS[] = {
    "bad_sector", "records_missing", "no_end_of_file", "duplicate", "continues_elsewhere", "starts_late",
};
static_assert(sizeof DAMAGE_KIND_KEYS / sizeof DAMAGE_KIND_KEYS[0] == DAMAGE_STARTS_LATE + 1);

bool is_mark(const CliState& state, int sector) { return is_format_mark(sector_at(state.image, sector)); }
// Bad and worth reporting as damage: the FORMAT mark fails its data checksum by design.
bool is_bad(const CliState& state, int sector)
{
    return (state.catalogue.sector_status[sector] & SECTOR_BAD) != 0 && !is_mark(state, sector);
}

void print_format_mark(const CliState& state, const char* path, int sector)
{
    print_text(stdout, "%s: sector %d (number %d): the mark FORMAT leaves, not damage\n", path, sector,
               sector_number(sector_at(state.image, sector)));
}

void print_bad_sector(const CliState& state, const char* path, int sector)
{
    const uint8_t* s = sector_at(state.image, sector);
    print_text(stdout, "%s: sector %d (number %d) fails:", path, sector, sector_number(s));
    uint8_t faults = sector_faults(s);
    const char* separator = " ";
    for (int bit = 0; bit < SECTOR_FAULT_COUNT; ++bit) {
        if (faults & (1 << bit)) {
            print_text(stdout, "%s%s", separator, SECTOR_FAULT_NAMES[bit]);
            separator = ", ";
        }
    }
    put_text(stdout, "\n");
}

void print_repeated_number(const RepeatedNumbers& repeats, const char* path, const RepeatedNumber& r)
{
    print_text(stdout, "%s: number %d at sectors", path, r.number);
    for (int k = 0; k < r.sector_count; ++k) {
        const char* separator = k == 0 ? " " : k == r.sector_count - 1 ? " and " : ", ";
        print_text(stdout, "%s%d", separator, repeats.sectors[r.first + k]);
    }
    put_text(stdout, ": a cartridge carries each number once; a dump that read past one turn repeats them\n");
}

void print_damaged_entry(CliState& state, const char* path, int entry)
{
    print_text(stdout, "%s: ", path);
    put_entry_label(stdout, state, entry);
    put_text(stdout, " damaged: ");
    put_damage_reasons(stdout, state, entry);
    put_text(stdout, "\n");
}

void print_summary(const CliState& state, const char* path, const CartridgeSummary& s)
{
    print_text(stdout, "%s: %s\n", path,
               cartridge_verdict_text(s, state.image.sector_count, state.catalogue.file_count).c_str());
}

nlohmann::ordered_json or_null(bool present, int value)
{
    return present ? nlohmann::ordered_json(value) : nlohmann::ordered_json(nullptr);
}

nlohmann::ordered_json reason_json(const DamageReason& r)
{
    char text[DAMAGE_TEXT_BUFFER];
    return {
        {"reason", DAMAGE_KIND_KEYS[r.kind]},
        {"text", damage_reason_text(r, text)},
        {"record", or_null(r.kind != DAMAGE_NO_END, r.record)},
        {"last_record", or_null(r.kind == DAMAGE_RECORDS_MISSING, r.last_record)},
        {"sector", or_null(r.kind == DAMAGE_BAD_SECTOR, r.sector)},
        {"entry", or_null(r.kind == DAMAGE_DUPLICATE || r.kind == DAMAGE_CONTINUES_ELSEWHERE, r.entry + 1)},
    };
}

nlohmann::ordered_json bad_sectors_json(const CliState& state)
{
    nlohmann::ordered_json bad = nlohmann::ordered_json::array();
    for (int i = 0; i < state.image.sector_count; ++i) {
        if (!is_bad(state, i))
            continue;
        const uint8_t* sector = sector_at(state.image, i);
        nlohmann::ordered_json faults = nlohmann::ordered_json::array();
        for (int bit = 0; bit < SECTOR_FAULT_COUNT; ++bit)
            if (sector_faults(sector) & (1 << bit))
                faults.push_back(SECTOR_FAULT_NAMES[bit]);
        bad.push_back({{"sector", i}, {"number", sector_number(sector)}, {"faults", std::move(faults)}});
    }
    return bad;
}

nlohmann::ordered_json damaged_entries_json(CliState& state)
{
    const CartridgeImage& image = state.image;
    const Catalogue& catalogue = state.catalogue;
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (int k = 0; k < catalogue.file_count; ++k) {
        if (!damaged(image, catalogue, k))
            continue;
        find_damage_reasons(image, catalogue, k, state.damage_reasons);
        nlohmann::ordered_json reasons = nlohmann::ordered_json::array();
        for (int i = 0; i < state.damage_reasons.count; ++i)
            reasons.push_back(reason_json(state.damage_reasons.reasons[i]));
        char utf8[NAME_UTF8_BUFFER];
        entries.push_back({
            {"index", k + 1},
            {"name", format_spectrum_name_utf8(entry_name(image, catalogue, k), utf8)},
            {"kind", file_kind_is_file(image, catalogue, k) ? "file" : "stream"},
            {"reasons", std::move(reasons)},
        });
    }
    return entries;
}

nlohmann::ordered_json repeated_numbers_json(const CliState& state)
{
    RepeatedNumbers repeats;
    find_repeated_numbers(state.image, repeats);
    nlohmann::ordered_json numbers = nlohmann::ordered_json::array();
    for (int k = 0; k < repeats.count; ++k) {
        const RepeatedNumber& r = repeats.numbers[k];
        const int* first = repeats.sectors + r.first;
        numbers.push_back({{"number", r.number}, {"sectors", std::vector<int>(first, first + r.sector_count)}});
    }
    return numbers;
}

nlohmann::ordered_json cartridge_json(CliState& state, const char* path, const CartridgeSummary& s)
{
    nlohmann::ordered_json marks = nlohmann::ordered_json::array();
    for (int i = 0; i < state.image.sector_count; ++i)
        if (is_mark(state, i))
            marks.push_back({{"sector", i}, {"number", sector_number(sector_at(state.image, i))}});
    return {
        {"file", path},
        {"sound", cartridge_sound(s)},
        {"valid_header", s.named},
        {"sectors", state.image.sector_count},
        {"sectors_bad", s.sectors_bad},
        {"format_marks", s.format_marks},
        {"repeated_numbers", s.repeated_numbers},
        {"entry_count", state.catalogue.file_count},
        {"damaged_entry_count", s.damaged_entries},
        {"bad_sectors", bad_sectors_json(state)},
        {"format_mark_sectors", std::move(marks)},
        {"repeated_number_sectors", repeated_numbers_json(state)},
        {"damaged_entries", damaged_entries_json(state)},
    };
}

// Without --quiet: every FORMAT mark, bad sector, repeated number and damaged entry, a line each.
void print_findings(CliState& state, const char* path)
{
    for (int i = 0; i < state.image.sector_count; ++i) {
        if (is_mark(state, i))
            print_format_mark(state, path, i);
        else if (is_bad(state, i))
            print_bad_sector(state, path, i);
    }
    RepeatedNumbers repeats;
    find_repeated_numbers(state.image, repeats);
    for (int k = 0; k < repeats.count; ++k)
        print_repeated_number(repeats, path, repeats.numbers[k]);
    for (int k = 0; k < state.catalogue.file_count; ++k)
        if (damaged(state.image, state.catalogue, k))
            print_damaged_entry(state, path, k);
}

}  // namespace

CLI::App* add_check_options(CLI::App& app, CheckOptions& options)
{
    options = {{}, false, false};
    CLI::App* command = app.add_subcommand("check", "Report bad sectors, repeated sector numbers and damaged entries");
    add_files(*command, options.files);
    CLI::Option* quiet = command->add_flag("-q,--quiet", options.quiet, "Only one summary line per cartridge");
    command->add_flag("--json", options.json, "One JSON array, an element per cartridge")->excludes(quiet);
    command->footer("Example: loopcart-cli check --quiet collection/*.mdr");
    return command;
}

int run_check(CliState& state, const CheckOptions& options)
{
    return each_cartridge(state, options.files, options.json, [&](const char* path, JsonArray& array) {
        CartridgeSummary summary = summarise_cartridge(state.image, state.catalogue);
        if (options.json) {
            put_json_element(array, cartridge_json(state, path, summary));
        } else {
            if (!options.quiet)
                print_findings(state, path);
            print_summary(state, path, summary);
        }
        return cartridge_sound(summary) ? EXIT_FINE : EXIT_DAMAGE;
    });
}
