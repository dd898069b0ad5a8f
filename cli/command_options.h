// The options that several verbs share on the command line: the cartridges
// read, the cartridge changed with -o and --force, and their help texts.
#pragma once
#include <string>
#include <vector>
#include "cli/commands.h"

constexpr const char* ENTRY_HELP = "The entry by name as listed, or by number: '#3'";
constexpr const char* FORCE_CHANGE = "Write on a write-protected cartridge, and replace an existing OUT.mdr";
constexpr const char* FORCE_OUTPUT = "Replace an existing OUT.mdr";

// The cartridges of list and check.
void add_files(CLI::App& command, std::vector<std::string>& files);
// The cartridge first among the positionals, then the options every change takes.
void add_change(CLI::App& command, ChangeOptions& change, const char* force_help);
