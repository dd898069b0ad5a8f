// The FileHeader's description for lists.
#include "text/file_header_text.h"
#include <cstdio>
#include "image/file_header.h"

const char* describe_file_header(const uint8_t* header, char (&text)[FILE_HEADER_TEXT_BUFFER])
{
    switch (file_type(header)) {
    case FILE_TYPE_PROGRAM:
        if (program_starts_itself(header))
            std::snprintf(text, sizeof text, "Program LINE %u", unsigned(autostart_line(header)));
        else
            std::snprintf(text, sizeof text, "Program");
        break;
    case FILE_TYPE_NUMBER_ARRAY:
        std::snprintf(text, sizeof text, "Number array %c()", array_variable_letter(header));
        break;
    case FILE_TYPE_CHARACTER_ARRAY:
        std::snprintf(text, sizeof text, "Character array %c$()", array_variable_letter(header));
        break;
    case FILE_TYPE_CODE:
        std::snprintf(text, sizeof text, "Bytes %u,%u", unsigned(start_address(header)), unsigned(file_length(header)));
        break;
    default:
        std::snprintf(text, sizeof text, "type %u", unsigned(file_type(header)));
        break;
    }
    return text;
}
