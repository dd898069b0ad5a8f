// Safe and unique file names for exports.
#include "export/output_name.h"
#include <cstdio>
#include <cstring>
#include "text/utf8_name.h"
#include "text/ascii_case.h"

namespace {

constexpr const char* DEVICE_NAMES[] = {
    "CON",  "PRN",  "AUX",  "NUL",  "CONIN$", "CONOUT$",
    "COM0", "COM1", "COM2", "COM3", "COM4",   "COM5", "COM6", "COM7", "COM8", "COM9",
    "LPT0", "LPT1", "LPT2", "LPT3", "LPT4",   "LPT5", "LPT6", "LPT7", "LPT8", "LPT9",
};

constexpr char UNNAMED[] = "unnamed";
constexpr char REFUSED_CHARACTERS[] = "<>:\"/\\|?*";

// `a` holds no '\0' in its first a_length characters, so a shorter `b` differs
// at its terminator; no strlen of `b`, as unique_output_name compares a name
// with every one given before it.
bool same_prefix_ignoring_case(const char* a, size_t a_length, const char* b)
{
    for (size_t i = 0; i < a_length; ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i]))
            return false;
    return b[a_length] == '\0';
}

// Windows reserves the device names whatever follows after a dot, and ignores
// spaces before the dot.
size_t device_name_length(const char* name)
{
    size_t stem = std::strcspn(name, ".");
    while (stem > 0 && name[stem - 1] == ' ')
        --stem;
    for (const char* device : DEVICE_NAMES)
        if (same_prefix_ignoring_case(name, stem, device))
            return stem;
    return 0;
}

// FNV-1a over the name's lower case: 254 names alike, each tried as " (2)",
// " (3)"... against all before it, compare whole names only when these agree.
uint32_t folded_hash(const char* name)
{
    uint32_t hash = 2166136261u;
    for (const char* p = name; *p; ++p)
        hash = (hash ^ uint8_t(ascii_lower(*p))) * 16777619u;
    return hash;
}

bool name_taken(const OutputNames& names, const char* name, uint32_t hash)
{
    const size_t length = std::strlen(name);
    for (int i = 0; i < names.count; ++i)
        if (names.folded_hashes[i] == hash && same_prefix_ignoring_case(name, length, names.names[i]))
            return true;
    return false;
}

}  // namespace

const char* safe_file_name(const char* display_text, char (&safe)[OUTPUT_NAME_BUFFER])
{
    size_t n = 0;
    for (const char* p = display_text; *p && n < size_t(NAME_TEXT_MAX); ++p) {
        uint8_t c = uint8_t(*p);
        bool refused = c < 0x20 || c == 0x7F || std::strchr(REFUSED_CHARACTERS, *p) != nullptr;
        safe[n++] = refused ? '_' : *p;
    }
    while (n > 0 && (safe[n - 1] == ' ' || safe[n - 1] == '.'))
        --n;
    safe[n] = '\0';
    if (n == 0) {
        std::memcpy(safe, UNNAMED, sizeof UNNAMED);
        return safe;
    }
    if (size_t device = device_name_length(safe)) {
        std::memmove(safe + device + 1, safe + device, n - device + 1);
        safe[device] = '_';
    }
    return safe;
}

const char* unique_output_name(OutputNames& names, const char* display_text)
{
    char safe[OUTPUT_NAME_BUFFER];
    safe_file_name(display_text, safe);
    char* name = names.names[names.count];
    std::memcpy(name, safe, sizeof safe);
    size_t length = std::strlen(safe);
    uint32_t hash = folded_hash(name);
    for (int copy = 2; name_taken(names, name, hash); ++copy) {
        std::snprintf(name + length, OUTPUT_NAME_BUFFER - length, " (%d)", copy);
        hash = folded_hash(name);
    }
    names.folded_hashes[names.count++] = hash;
    return name;
}

const char* suggested_file_name(const uint8_t* name, const char* extension, char (&utf8)[SUGGESTED_NAME_BUFFER])
{
    char text[NAME_TEXT_BUFFER];
    char safe[OUTPUT_NAME_BUFFER];
    char safe_utf8[OUTPUT_NAME_UTF8_BUFFER];
    display_text_to_utf8(safe_file_name(format_spectrum_name(name, text), safe), safe_utf8, sizeof safe_utf8);
    std::snprintf(utf8, sizeof utf8, "%s%s", safe_utf8, extension);
    return utf8;
}
