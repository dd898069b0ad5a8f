// The command line the program was started with ("Open with", a file dropped on its
// icon, a shortcut): a cartridge to open at start-up, or a box saying how to call it.
#pragma once

// After the main dialog exists, before the message loop.
void act_on_command_line();
