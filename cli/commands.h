// The verbs of loopcart-cli: what main.cpp parses from the command line for
// each, and the functions that run them and return the exit status.
#pragma once
#include <string>
#include <vector>
#include "image/catalogue_entry.h"

// Exit statuses: every file sound (or every export written), damage found,
// a file or an export could not be done. A later file never lowers it.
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

enum ExportKind { EXPORT_TAP, EXPORT_RAW_FILES, EXPORT_PAYLOAD_FILES };

struct ExportOptions {
    std::string cartridge;
    std::vector<std::string> names;  // entry names as listed, or "#N"
    ExportKind kind;
    std::string output;  // the TAP file, or the folder of the raw and payload files; empty for the default TAP
    bool damaged;
    bool force;
};

int run_list(const ListOptions& options);
int run_check(const CheckOptions& options);
int run_export(const ExportOptions& options);
