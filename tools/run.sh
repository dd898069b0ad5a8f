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
known=$(ninja -C "$build" -t targets all)
if ! grep -q '^loopcart:' <<<"$known"; then
    echo "run.sh: there is no loopcart target yet (it needs ui/main/win_main.cpp and resources/loopcart.rc)" >&2
    exit 1
fi
targets=(loopcart wine_prefix)
if grep -q '^cse_font:' <<<"$known"; then
    targets+=(cse_font)
fi
cmake --build --preset windows --target "${targets[@]}"

mkdir -p samples
cd samples
exec bash "$root/cmake/wine-run.sh" "$root/$build" "$root/$build/loopcart.exe" "$@"
