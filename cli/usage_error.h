// CLI11's refusals of a command line in one line of the program's own:
// what is wrong, and the --help that says more.
#pragma once
#include <string>

namespace CLI {
class App;
class Error;
}  // namespace CLI

// "loopcart-cli export: unknown option '--frob'; run 'loopcart-cli export --help'"
// and its line feed; CLI11's failure_message for the program's app.
std::string usage_error_line(const CLI::App* app, const CLI::Error& error);
