// The streamed JSON array.
#include "cli/json_output.h"
#include <cstdio>

namespace {
bool first_element = true;
}

void begin_json_array()
{
    first_element = true;
    std::fputs("[\n", stdout);
}

void put_json_element(const nlohmann::ordered_json& element)
{
    if (!first_element)
        std::fputs(",\n", stdout);
    first_element = false;
    // A file name on Linux may be any bytes; the replacement keeps the rest readable.
    std::string text = element.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void end_json_array()
{
    std::fputs(first_element ? "]\n" : "\n]\n", stdout);
}

nlohmann::ordered_json json_file_error(const char* path, const char* error)
{
    return {{"file", path}, {"error", error}};
}
