// loopcart-cli index: cartridges, archives and folders indexed as one web
// page and as rows of JSON or CSV. Each cartridge is read, written out and
// let go; only a small record of each file stays for the duplicates and the
// summary, and the page's body waits in a temporary until the summary above
// it is known.
#include <chrono>
#include <deque>
#include <CLI/CLI.hpp>
#include "cli/collection_files.h"
#include "cli/each_cartridge.h"
#include "cli/json_output.h"
#include "cli/output_file.h"
#include "export/collection_page.h"
#include "export/index_rows.h"
#include "io/archive_reader.h"
#include "io/console.h"

namespace {

constexpr const char* DEFAULT_PAGE = "index.html";

// A file being written, or standard output for "-", and whether it still
// is: after a failed write (its line given, its temporary gone) nothing more goes to it.
struct Output {
    SafeFile file;
    std::string path;
    bool open;
    bool to_stdout;
};

// The index's own records, static like the CliState: the safe files are large.
struct IndexWork {
    Output spool;  // the page's body, beside the page
    Output page;
    Output json;
    Output csv;
    IndexCartridge cartridge;  // the one being indexed
    ScreensShown screens;
    std::deque<FileRecord> files;  // grows in blocks: a vector's doubling held two copies at once
    std::vector<ContentHash> cartridge_hashes;
    std::vector<std::string> paths;  // of the cartridges indexed, by number
    CollectionTotals totals;
    std::string page_path;  // "-" for standard output
    int json_rows;
    int csv_rows;
    bool write_failed;
};
IndexWork work;

bool open_output(Output& out, const std::string& path)
{
    out.path = path;
    out.to_stdout = path == "-";
    out.open = out.to_stdout || begin_output(out.file, path.c_str(), SAFE_REPLACE_ENTRY);
    work.write_failed |= !out.open;
    return out.open;
}

void put(Output& out, const std::string& text)
{
    if (!out.open)
        return;
    if (out.to_stdout) {
        put_text(stdout, text.data(), text.size());
        return;
    }
    out.open = write_output(out.file, out.path.c_str(), text.data(), int(text.size()));
    work.write_failed |= !out.open;
}

void commit(Output& out, bool replace)
{
    if (!out.open)
        return;
    out.open = false;
    if (!out.to_stdout)
        work.write_failed |= !commit_output(out.file, out.path.c_str(), replace);
}

nlohmann::ordered_json row_json(const IndexRow& row)
{
    nlohmann::ordered_json j;
    for (int i = 0; i < INDEX_COLUMN_COUNT; ++i) {
        if (!row.given[i])
            continue;
        const std::string& v = row.values[i];
        const char* key = INDEX_COLUMNS[i].name;
        switch (INDEX_COLUMNS[i].type) {
        case VALUE_TEXT:
            j[key] = v;
            break;
        case VALUE_NUMBER:
            j[key] = std::stoll(v);
            break;
        case VALUE_BOOL:
            j[key] = v == "true";
            break;
        case VALUE_NUMBERS: {
            nlohmann::ordered_json numbers = nlohmann::ordered_json::array();
            for (size_t at = 0; at < v.size();) {
                size_t end = v.find(' ', at);
                if (end == std::string::npos)
                    end = v.size();
                numbers.push_back(std::stoll(v.substr(at, end - at)));
                at = end + 1;
            }
            j[key] = std::move(numbers);
            break;
        }
        }
    }
    return j;
}

void put_row(const IndexRow& row)
{
    if (work.json.open)
        put(work.json, (work.json_rows++ ? ",\n" : "") + json_line(row_json(row)));
    if (work.csv.open) {
        put(work.csv, csv_line(row));
        ++work.csv_rows;
    }
}

// The cartridge's path as given, and the archive and member it was read from.
void name_cartridge(const char* path, IndexCartridge& c)
{
    c.path = path;
    c.archive.clear();
    c.member.clear();
    if (!split_member_path(path, c.archive, c.member) && archive_kind(path) == ARCHIVE_GZIP)
        c.archive = path;
}

void index_loaded(CliState& state, const char* path)
{
    IndexCartridge& c = work.cartridge;
    name_cartridge(path, c);
    const int number = int(work.paths.size());
    c.number = number;
    index_cartridge(state.image, state.catalogue, state.damage_reasons, work.screens, c);
    work.paths.push_back(c.path);
    work.cartridge_hashes.push_back(c.hash);
    for (const IndexEntry& e : c.entries) {
        FileRecord f = {e.hash, number, e.size, uint16_t(e.index), {}};
        std::copy(e.raw_name, e.raw_name + SPECTRUM_NAME_LENGTH, f.name);
        work.files.push_back(f);
    }
    count_cartridge(c, work.totals);
    if (work.spool.open)
        put(work.spool, page_cartridge(c));
    if (!work.json.open && !work.csv.open)
        return;  // rows are made only for an output that takes them
    put_row(cartridge_row(c));
    for (const IndexEntry& e : c.entries)
        put_row(entry_row(c, e));
}

void index_unreadable(const char* path, const std::string& error)
{
    IndexCartridge& c = work.cartridge;
    name_cartridge(path, c);
    ++work.totals.unreadable;
    if (work.spool.open)
        put(work.spool, page_unreadable(c, error));
    put_row(unreadable_row(c, error));
}

// A line on stderr now and then, only for a person watching a walk that takes a while.
struct Progress {
    std::chrono::steady_clock::time_point start;
    std::chrono::steady_clock::time_point last;
    bool terminal;
    bool shown;
};

void show_progress(Progress& p)
{
    if (!p.terminal)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - p.start < std::chrono::seconds(1) || (p.shown && now - p.last < std::chrono::milliseconds(250)))
        return;
    p.last = now;
    p.shown = true;
    print_text(stderr, "\rindexing: %d cartridges, %d not read", work.totals.cartridges, work.totals.unreadable);
    std::fflush(stderr);
}

void end_progress(const Progress& p)
{
    if (p.shown)
        print_text(stderr, "\r%60s\r", "");
}

void finish_page(bool replace)
{
    const std::vector<std::vector<int>> file_groups =
        find_duplicates(int(work.files.size()), [](int i) -> const ContentHash& { return work.files[size_t(i)].hash; });
    const std::vector<std::vector<int>> cartridge_groups = find_duplicates(
        int(work.cartridge_hashes.size()), [](int i) -> const ContentHash& { return work.cartridge_hashes[size_t(i)]; });
    work.totals.duplicated_files = int(file_groups.size());
    for (const std::vector<int>& g : file_groups)
        work.totals.duplicate_copies += int(g.size());
    work.totals.identical_cartridge_groups = int(cartridge_groups.size());
    if (!work.spool.open)
        return;
    if (!open_output(work.page, work.page_path)) {
        abandon_safe_file(work.spool.file);
        return;
    }
    put(work.page, page_start(work.totals));
    if (work.page.open) {
        const IoResult appended = append_temporary(work.spool.file, work.page.file);
        work.spool.open = false;
        if (appended.status != IO_OK) {
            char reason[ERROR_TEXT_BUFFER];
            print_text(stderr, "%s: cannot write: %s\n", work.page.path.c_str(),
                       system_error_text(appended.error, reason));
            work.page.open = false;
            work.write_failed = true;
        }
    }
    put_page_end(work.files, file_groups, work.paths, cartridge_groups,
                 {[](void*, const std::string& text) { put(work.page, text); }, nullptr});
    commit(work.page, replace);
}

}  // namespace

CLI::App* add_index_options(CLI::App& app, IndexOptions& options)
{
    options = {};
    CLI::App* command = app.add_subcommand(
        "index", "Index cartridges, archives and folders as one web page, and as JSON or CSV rows");
    command->add_option("PATH", options.paths, "Cartridges, archives (.zip, .gz) and folders, walked below")
        ->required();
    command->add_option("-o,--output", options.page, "The web page (index.html unless only --json or --csv is given)")
        ->type_name("PAGE");
    command->add_option("--json", options.json, "A JSON array: a row per cartridge, entry and file not read")
        ->type_name("FILE");
    command->add_option("--csv", options.csv, "The same rows as CSV")->type_name("FILE");
    command->add_flag("--force", options.force, "Replace existing output files");
    command->footer("Exit status: 0 all sound, 1 damage found or a file not read, 2 nothing indexed or an output "
                    "not written.\nExample: loopcart-cli index collection/ -o index.html --csv index.csv");
    return command;
}

int run_index(CliState& state, const IndexOptions& options)
{
    work.totals = {};
    work.write_failed = false;
    work.files.clear();
    work.cartridge_hashes.clear();
    work.paths.clear();
    work.screens = {};
    work.json_rows = 0;
    work.csv_rows = 0;
    std::string page = options.page;
    if (page.empty() && options.json.empty() && options.csv.empty())
        page = DEFAULT_PAGE;
    int to_stdout = 0;
    for (const std::string* path : {static_cast<const std::string*>(&page), &options.json, &options.csv}) {
        to_stdout += *path == "-";
        if (!path->empty() && *path != "-" && !output_free(path->c_str(), options.force))
            return EXIT_TROUBLE;
    }
    if (to_stdout > 1) {
        put_text(stderr, "-: only one of the page, --json and --csv can go to standard output\n");
        return EXIT_TROUBLE;
    }
    work.page_path = page;
    // The body waits beside the page, or in the current folder for a page on standard output.
    if ((!page.empty() && !open_output(work.spool, page == "-" ? DEFAULT_PAGE : page)) ||
        (!options.json.empty() && !open_output(work.json, options.json)) ||
        (!options.csv.empty() && !open_output(work.csv, options.csv))) {
        for (Output* out : {&work.spool, &work.json, &work.csv})
            if (out->open)
                abandon_safe_file(out->file);
        return EXIT_TROUBLE;
    }
    put(work.json, "[\n");
    put(work.csv, csv_heading_line());

    Progress progress = {std::chrono::steady_clock::now(), {}, stream_is_terminal(stderr), false};
    std::vector<std::string> files;
    std::vector<std::pair<std::string, std::string>> folders_not_read;
    for (const std::string& path : options.paths)
        add_collection_files(path, files, &folders_not_read);
    for (const auto& [folder, reason] : folders_not_read)
        index_unreadable(folder.c_str(), reason);
    each_cartridge(
        state, files, false,
        [&](const char* path, JsonArray&) {
            index_loaded(state, path);
            show_progress(progress);
            return EXIT_FINE;
        },
        [&](const char* path, const char* error) {
            index_unreadable(path, error);
            show_progress(progress);
        });
    end_progress(progress);

    put(work.json, "\n]\n");
    finish_page(options.force);
    commit(work.json, options.force);
    commit(work.csv, options.force);
    const CollectionTotals& t = work.totals;
    // The counts go to standard error when an output took standard output.
    FILE* report = to_stdout ? stderr : stdout;
    if (!work.write_failed) {
        if (!page.empty())
            print_text(report, "%s: %d cartridges, %d sound, %d damaged, %d not read\n", page.c_str(), t.cartridges,
                       t.sound, t.damaged, t.unreadable);
        if (!options.json.empty())
            print_text(report, "%s: %d rows\n", options.json.c_str(), work.json_rows);
        if (!options.csv.empty())
            print_text(report, "%s: %d rows\n", options.csv.c_str(), work.csv_rows);
    }
    if (work.write_failed || t.cartridges == 0)
        return EXIT_TROUBLE;
    return t.damaged > 0 || t.unreadable > 0 ? EXIT_DAMAGE : EXIT_FINE;
}
