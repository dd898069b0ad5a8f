// The window's paths come from ANSI dialogs, drops and its command line; io/ takes
// UTF-8 on every platform. The one conversion between them, made at each call into io/.
#pragma once
#include "io/file_io.h"

// False when `ansi` has no UTF-8 form that fits.
bool ansi_to_utf8(const char* ansi, char (&utf8)[FILE_PATH_MAX]);
