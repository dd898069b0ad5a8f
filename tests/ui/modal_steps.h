// Steps taken inside a modal loop (a menu's, the Rename or "Add from tape" dialog's): planned before the
// command that opens it, then run from a thread timer, which fires in whichever loop runs.
#pragma once
#include <windows.h>
#include <cstddef>
#include <functional>
#include <string>

// Plans `action`, tried on every tick until it returns true; the next one waits for it.
// An action whose moment never comes fails the test after 5 s and ends the menu, the
// Rename dialog or the Data window it was waiting in, so that no test hangs.
void then(std::function<bool()> action);
std::size_t steps_pending();
void forget_steps();
// Once the Rename dialog is up: `text` typed over its name, then OK (or Cancel); `shown`
// receives the name it showed.
void answer_rename(const std::string& text, int button = IDOK, std::string* shown = nullptr);
// Once the "Add from tape" dialog is up: `passed_over` and `messages` receive its texts
// (lines apart by "\r\n"), then `button` is clicked (OK only acts while it is enabled).
void answer_add_from_tape(int button = IDOK, std::string* passed_over = nullptr, std::string* messages = nullptr);
