// The command line the program was started with ("Open with", a file dropped on its
// icon, a shortcut): a cartridge to open at start-up, or a box saying how to call it.
#pragma once

// After the main dialog exists, before the message loop; the arguments as the runtime
// split them (argv[0] is the program).
void act_on_command_line(int argc, const wchar_t* const* argv);
