// The loop of the verbs that read many cartridges: each file loaded in turn
// into the state's image, a file that cannot be read reported and passed over.
#pragma once
#include <string>
#include <vector>
#include "cli/cartridge_input.h"
#include "cli/commands.h"
#include "cli/file_arguments.h"
#include "cli/json_output.h"

// Calls visit(path, array) for every file the arguments name that loads (a
// zip's cartridges each as "games.zip/NAME.mdr"),
// which returns an exit status. With `json` the output is one array: visit
// puts one element in it, and a file that does not load, or a pattern that
// names none, gets its error element. Returns the highest status,
// EXIT_TROUBLE when some file did not load. `failed(path, reason)` hears of
// every file and argument that did not, after its line on stderr.
template <typename Visit, typename Failed>
int each_cartridge(CliState& state, const std::vector<std::string>& arguments, bool json, Visit visit, Failed failed)
{
    int status = EXIT_FINE;
    JsonArray array = {true};
    if (json)
        begin_json_array(array);
    std::vector<std::string> files;
    for (const std::string& argument : arguments) {
        char error[INPUT_ERROR_BUFFER];
        if (!named_files(argument, files, error)) {
            status = EXIT_TROUBLE;
            failed(argument.c_str(), error);
            if (json)
                put_json_element(array, json_file_error(argument.c_str(), error));
            continue;
        }
        for (const std::string& file : files) {
            for (const CartridgeSource& source : cartridge_sources(file)) {
                const char* path = source.path.c_str();
                int result = EXIT_TROUBLE;
                if (read_source_for_command(state, source, error))
                    result = visit(path, array);
                else {
                    failed(path, error);
                    if (json)
                        put_json_element(array, json_file_error(path, error));
                }
                if (result > status)
                    status = result;
            }
        }
    }
    if (json)
        end_json_array(array);
    return status;
}

template <typename Visit>
int each_cartridge(CliState& state, const std::vector<std::string>& arguments, bool json, Visit visit)
{
    return each_cartridge(state, arguments, json, visit, [](const char*, const char*) {});
}
