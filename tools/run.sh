#!/usr/bin/env bash
# Builds the Windows program and starts it under Wine, working in samples/ so
# that the sample cartridges are at hand in the Open dialog. Without a DISPLAY
# it runs on a private Xvfb (see cmake/wine-run.sh); LOOPCART_DPI=144 tools/run.sh
# shows it at 144 dots per inch.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/setup.sh

# Its own tree and Wine prefix, apart from the test run's, so that tests can run
# while the program is open.
build=build/windows
configure_log=$(mktemp)
if ! cmake --preset windows >"$configure_log" 2>&1; then
    cat "$configure_log"
    exit 1
fi
rm -f "$configure_log"
cmake --build --preset windows --target loopcart cse_font wine_prefix

mkdir -p samples
cd samples
exec bash "$root/cmake/wine-run.sh" "$root/$build" "$root/$build/loopcart.exe" "$@"
