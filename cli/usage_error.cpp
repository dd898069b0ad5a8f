// A command line CLI11 refused, told in one line on stderr.
#include "cli/usage_error.h"
#include <CLI/CLI.hpp>

namespace {

bool starts_with(const std::string& text, const char* start) { return text.rfind(start, 0) == 0; }

bool ends_with(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string quoted(const char* what, const std::string& argument) { return what + (" '" + argument + "'"); }

// What CLI11 found wrong, in words that fit after "loopcart-cli COMMAND: ".
std::string what_is_wrong(const CLI::App* app, const CLI::App* command, const CLI::Error& error)
{
    const std::vector<std::string> left = app->remaining(true);
    if (!command) {
        if (left.empty())
            return "no command given";
        return quoted(starts_with(left[0], "-") ? "unknown option" : "unknown command", left[0]);
    }
    // By type: CLI11 gives an ExtrasError the name of its command.
    std::string text = error.what();
    if (dynamic_cast<const CLI::ExtrasError*>(&error) && !left.empty())
        return quoted(starts_with(left[0], "-") ? "unknown option" : "unexpected argument", left[0]);
    static const std::string REQUIRED = " is required";
    if (dynamic_cast<const CLI::RequiredError*>(&error) && ends_with(text, REQUIRED))
        return "missing " + text.substr(0, text.size() - REQUIRED.size());
    // "--sort: 1 required ORDER:{catalogue,name,size} missing"
    size_t colon = text.find(':');
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) && colon != std::string::npos && ends_with(text, " missing"))
        return text.substr(0, colon) + " needs a value";
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = char(text[0] - 'A' + 'a');
    return text;
}

}  // namespace

std::string usage_error_line(const CLI::App* app, const CLI::Error& error)
{
    const std::vector<CLI::App*> commands = app->get_subcommands();
    const CLI::App* command = commands.empty() ? nullptr : commands.front();
    std::string program = app->get_name();
    if (command)
        program += " " + command->get_name();
    std::string line = program + ": " + what_is_wrong(app, command, error) + "; run '" + program + " --help'";
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    return line + "\n";
}
