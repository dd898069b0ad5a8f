#!/usr/bin/env bash
# Takes the README's pictures of the window as a new user meets it: loopcart.exe
# from the release zip, started under Wine on healthy.mdr and worked with keys
# typed through the X server (xdotool), at 96 and 144 dots per inch.
#   tools/window_pictures.sh [ZIP] [OUTPUT_DIR]
# ZIP defaults to dist/loopcart-*-windows-x64.zip (tools/release.sh makes it),
# OUTPUT_DIR to build/pictures/out. Pictures: the title bar with the icon, the
# About box, the Rename dialog kept open after a duplicate name, the Data
# window's read-only line and the map with the keyboard's focus.
# It uses its own Wine prefix and X server (build/pictures), so it can run
# beside the tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/setup.sh

zip=${1:-$(ls dist/loopcart-*-windows-x64.zip 2>/dev/null | head -1)}
[ -f "$zip" ] || { echo "window_pictures: no release zip (run tools/release.sh)" >&2; exit 1; }
zip=$(cd "$(dirname "$zip")" && pwd)/$(basename "$zip")
tree=$root/build/pictures
out=$(mkdir -p "${2:-$tree/out}" && cd "${2:-$tree/out}" && pwd)
work=$tree/user
rm -rf "$work"
mkdir -p "$work"
(cd "$work" && python3 -m zipfile -e "$zip" .)
program=$(ls "$work"/loopcart-*/loopcart.exe)
cp samples/healthy.mdr "$work/healthy.mdr"

wine_run=(bash "$root/cmake/wine-run.sh" "$tree")
"${wine_run[@]}" --start
trap 'pkill -f loopcart.exe || true; "${wine_run[@]}" --stop' EXIT
DISPLAY=$(cat "$tree/wine-state/display")
export DISPLAY

# The newest top-level window whose title is exactly `title`, waited for.
window_named() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1) && [ -n "$id" ] && { echo "$id"; return; }
        sleep 0.1
    done
    echo "window_pictures: no window \"$1\"" >&2
    exit 1
}
keys() {
    xdotool key --delay 150 "$@"
    sleep 0.6
}
picture() {
    import -window "$1" "$out/$2"
    echo "$out/$2"
}

for dpi in 96 144; do
    LOOPCART_DPI=$dpi "${wine_run[@]}" "$program" 'Z:'"$(echo "$work/healthy.mdr" | tr / '\\')" &
    main=$(window_named "healthy.mdr - Loopcart")
    xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
    sleep 1

    # The title bar: the window's top, as tall as the frame and caption.
    height=$(( dpi == 96 ? 30 : 44 ))
    import -window "$main" -crop "x$height+0+0" +repage "$out/title_icon-$dpi.png"
    echo "$out/title_icon-$dpi.png"

    # About, the last item of the system menu.
    keys alt+space Up Return
    about=$(window_named "About Loopcart")
    picture "$about" "about-$dpi.png"
    keys Return

    # "Open..." has the focus after loading: Tab past "Save..." and "Write
    # protected" to the list, whose first row is "demo". F2, a duplicate name,
    # the refusal answered: the dialog stays with the name typed.
    keys Tab Tab Tab Home F2
    rename=$(window_named "Rename")
    xdotool type --delay 80 "screen"
    keys Return
    keys Return
    picture "$rename" "rename_duplicate-$dpi.png"
    keys Escape

    # Enter on "demo" opens its File window; Ctrl+F finds a word, and the rows
    # it lands on stay selected.
    keys Return
    file=$(window_named "demo - File")
    keys ctrl+f
    window_named "Find" >/dev/null
    xdotool type --delay 80 "print"
    keys Return
    picture "$file" "file_find-$dpi.png"
    keys Escape

    # Tab from the list past the four buttons below it to the map, then two sectors on.
    keys Tab Tab Tab Tab Tab Right Right
    picture "$main" "map_focus-$dpi.png"

    # The Data window on the selected file's first sector (Alt+V, "View sector").
    keys alt+v
    data=$(window_named "Sector .* - Data window")
    picture "$data" "data_read_only-$dpi.png"
    keys Escape

    # The system menu's "Recent cartridges", open: menus are windows of their
    # own, so the screen is taken round the main window.
    keys alt+space t
    eval "$(xdotool getwindowgeometry --shell "$main")"
    import -window root -crop "$((WIDTH + 40))x$((HEIGHT / 2))+$X+$Y" +repage "$out/recent-$dpi.png"
    echo "$out/recent-$dpi.png"
    keys Escape Escape

    pkill -f loopcart.exe || true
    sleep 1
done
