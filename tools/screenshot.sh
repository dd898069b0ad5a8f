#!/usr/bin/env bash
# Takes the README's pictures of the main window, at 96 and at 144 dots per
# inch: healthy.mdr loaded and one file selected, as PNG files.
#   tools/screenshot.sh [OUTPUT_DIR]      (default build/windows/screenshots)
# The pictures come from the Screenshot tests of ui_tests, which capture the
# window's own pixels, frame included, when LOOPCART_SCREENSHOT names a file.
# They use the build/windows tree and its Wine prefix (as tools/run.sh does):
# do not run it while that tree's programs or tests run, since the resolution
# is a setting of the whole prefix.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/setup.sh

build=build/windows
out=$(mkdir -p "${1:-$build/screenshots}" && cd "${1:-$build/screenshots}" && pwd)
cmake --preset windows >/dev/null
cmake --build --preset windows --target ui_tests wine_prefix

wine_run=(bash "$root/cmake/wine-run.sh" "$root/$build")
# One X server and wineserver for both pictures; stopped however this ends.
"${wine_run[@]}" --start
trap '"${wine_run[@]}" --stop' EXIT

for dpi in 96 144; do
    if [ "$dpi" = 96 ]; then filter='Screenshot.*'; else filter="ScreenshotDpi$dpi.*"; fi
    bmp=$out/loopcart-${dpi}dpi.bmp
    rm -f "$bmp"
    LOOPCART_DPI=$dpi LOOPCART_SCREENSHOT=$bmp \
        "${wine_run[@]}" "$root/$build/ui_tests.exe" --gtest_filter="$filter" >"$out/ui_tests-${dpi}dpi.log" 2>&1 ||
        { echo "screenshot: the $dpi dpi run failed (see $out/ui_tests-${dpi}dpi.log)" >&2; exit 1; }
    [ -s "$bmp" ] || { echo "screenshot: no picture at $dpi dpi (see $out/ui_tests-${dpi}dpi.log)" >&2; exit 1; }
    convert "$bmp" "$out/loopcart-${dpi}dpi.png"
    rm -f "$bmp" "$out/ui_tests-${dpi}dpi.log"
    echo "$out/loopcart-${dpi}dpi.png"
done
