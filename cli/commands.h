// The verbs of loopcart-cli: what each takes from the command line, the
// function in the verb's file that adds its CLI11 command and options, and
// the one that runs it on the state and returns the exit status.
#pragma once
#include <string>
#include <vector>
#include "export/file_export.h"
#include "image/catalogue_entry.h"

namespace CLI {
class App;
}  // namespace CLI

struct CliState;

// Exit statuses: every file sound (or every export or change written), damage
// found, a file, an export or a change could not be done. A later file never
// lowers it.
constexpr int EXIT_FINE = 0;
constexpr int EXIT_DAMAGE = 1;
constexpr int EXIT_TROUBLE = 2;

struct ListOptions {
    std::vector<std::string> files;
    CatalogueSort sort;
    bool json;
};

struct CheckOptions {
    std::vector<std::string> files;
    bool quiet;
    bool json;
};

struct ExportOptions {
    std::string cartridge;
    std::vector<std::string> names;  // entry names as listed, or "#N"
    ExportForm form;  // a TAP, or raw or payload files
    std::string output;  // the TAP file, or the folder of the raw and payload files; empty for the default TAP
    bool damaged;
    bool force;
};

struct ShowOptions {
    std::string cartridge;
    std::string entry;  // a name as listed, or "#N"
    bool escapes;       // text in the escapes of the text-BASIC tools rather than readable UTF-8
    std::string png;    // a screen written there as a PNG file; empty for none
    int scale;          // each Spectrum pixel a scale x scale square of the PNG
    bool hex;           // any entry as a hex dump
    bool json;
    bool force;  // replace an existing PNG file
};

struct FindOptions {
    std::string pattern;
    std::vector<std::string> paths;
    bool text;  // the pattern is text to look for in listings and streams
    bool json;
};

struct IndexOptions {
    std::vector<std::string> paths;
    std::string page;  // -o; empty for index.html, or for none when only --json or --csv is given
    std::string json;
    std::string csv;
    bool force;  // replace existing outputs
};

struct DiffOptions {
    std::string first;
    std::string second;
    bool json;
};

// What every command that changes a cartridge takes besides its own words.
struct ChangeOptions {
    std::string cartridge;
    std::string output;  // -o: written there, the cartridge left as it was; empty to change it in place
    bool force;          // write on a write-protected cartridge, and over an existing output
};

struct NewOptions {
    std::string output;
    std::string name;
    int sectors;
    bool force;  // replace an existing file
};

struct AddTapOptions {
    ChangeOptions change;
    std::vector<std::string> taps;
    bool replace;      // entries of a name being added are replaced
    std::string name;  // the one headerless block's, empty when none is described
    int code_start;    // the headerless block is CODE at this address; -1 when not
    bool program;      // the headerless block is a program
    int line;          // its autostart line; -1 for none
    bool convert;      // the BASIC loaders are rewritten to load from the cartridge
    int drive;         // the drive they load from, 1..8
    bool boot;         // the first program is named "run"
};

struct AddStreamOptions {
    ChangeOptions change;
    std::string name;
    std::string file;  // its bytes become the stream
    bool replace;
};

struct DeleteOptions {
    ChangeOptions change;
    std::string entry;  // a name as listed, or "#N"
};

struct RenameOptions {
    ChangeOptions change;
    std::string entry;  // a name as listed, or "#N"
    std::string name;
};

struct LabelOptions {
    ChangeOptions change;
    std::string name;
};

struct MergeOptions {
    std::string output;
    std::vector<std::string> dumps;  // the one with the most sectors gives the ring order and write protection
    bool force;                      // replace an existing output
};

// Each sets `options` to its defaults and adds the verb's command to `app`,
// parsing into `options`; the command returned tests true once it was given.
// --help lists the commands in the order they were added.
CLI::App* add_list_options(CLI::App& app, ListOptions& options);
CLI::App* add_check_options(CLI::App& app, CheckOptions& options);
CLI::App* add_diff_options(CLI::App& app, DiffOptions& options);
CLI::App* add_find_options(CLI::App& app, FindOptions& options);
CLI::App* add_index_options(CLI::App& app, IndexOptions& options);
CLI::App* add_export_options(CLI::App& app, ExportOptions& options);
CLI::App* add_show_options(CLI::App& app, ShowOptions& options);
CLI::App* add_new_options(CLI::App& app, NewOptions& options);
CLI::App* add_add_options(CLI::App& app, AddTapOptions& options);
CLI::App* add_add_stream_options(CLI::App& app, AddStreamOptions& options);
CLI::App* add_delete_options(CLI::App& app, DeleteOptions& options);
CLI::App* add_rename_options(CLI::App& app, RenameOptions& options);
CLI::App* add_label_options(CLI::App& app, LabelOptions& options);
// protect, or unprotect when not `protect`.
CLI::App* add_protect_options(CLI::App& app, ChangeOptions& options, bool protect);
CLI::App* add_merge_options(CLI::App& app, MergeOptions& options);

int run_list(CliState& state, const ListOptions& options);
int run_check(CliState& state, const CheckOptions& options);
int run_diff(CliState& state, const DiffOptions& options);
int run_find(CliState& state, const FindOptions& options);
int run_index(CliState& state, const IndexOptions& options);
int run_export(CliState& state, const ExportOptions& options);
int run_show(CliState& state, const ShowOptions& options);
int run_new(CliState& state, const NewOptions& options);
int run_add(CliState& state, const AddTapOptions& options);
int run_add_stream(CliState& state, const AddStreamOptions& options);
int run_delete(CliState& state, const DeleteOptions& options);
int run_rename(CliState& state, const RenameOptions& options);
int run_label(CliState& state, const LabelOptions& options);
int run_protect(CliState& state, const ChangeOptions& options, bool protect);
int run_merge(CliState& state, const MergeOptions& options);
