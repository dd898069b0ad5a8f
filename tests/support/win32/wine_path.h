// Unix paths of the build in the form the Windows programs under Wine see.
// Windows test programs only.
#pragma once
#include <string>

// `path` in its DOS form when it is a Unix path (Wine names the drive that
// maps the Unix root); anything else, or a failed conversion, widened as it is.
std::wstring wine_dos_path(const std::string& path);
