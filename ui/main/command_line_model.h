// What the program's command line asks for: nothing, a cartridge to open, or how to
// call it. Platform-free; the arguments arrive split, as the runtime splits them.
#pragma once

enum StartRequest {
    START_EMPTY,        // no argument: the window opens empty
    START_OPEN,         // one cartridge to open, as "Open..." would
    START_HELP,         // -h, --help or /?: how to call it
    START_WRONG_CALL,   // an option it does not know, or more than one argument
};

constexpr char USAGE_TEXT[] =
    "Usage: loopcart [CARTRIDGE.mdr]\n\n"
    "Opens the MDR cartridge image, if one is given, as \"Open...\" would. "
    "Without one the window opens empty.";

// argv[0] is the program; the path to open, with START_OPEN, is argv[1].
StartRequest read_start_request(int argc, const wchar_t* const* argv);
