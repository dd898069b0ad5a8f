// The output of an outside tool (tzxlist, listbasic) run through the shell,
// for tests that hold files against an independent reader. POSIX only.
#pragma once
#include <string>

// Standard output of `command`; empty when it cannot be started.
std::string tool_output(const std::string& command);
