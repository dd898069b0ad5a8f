// The console of a command-line program: arguments in UTF-8 and output that
// is UTF-8 with plain line feeds on every platform.
#pragma once

struct ConsoleArguments {
    int argc;
    char** argv;  // UTF-8; lives until the program ends
};

// Call first in main. Gives stdout one large buffer unless it is a terminal.
// On Windows takes the arguments from the wide command line (main's are in
// the ANSI code page) and sets the console to UTF-8.
ConsoleArguments prepare_console(int argc, char** argv);
