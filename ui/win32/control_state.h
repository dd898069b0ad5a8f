// Enabling and disabling a dialog's controls without losing the keyboard.
#pragma once
#include <windows.h>

// A control that holds the focus when it is disabled would leave the focus with nobody,
// and the dialog's keyboard handling stops until the next click: the focus first moves
// to the next enabled control in tab order.
void enable_control(HWND control, bool enabled);
