#!/usr/bin/env bash
# Runs the Windows loopcart-cli.exe under Wine and the native loopcart-cli on
# the same cartridges with the same commands, each in a folder of its own, and
# fails when their standard output, standard error, exit status or written
# files differ in a single byte.
#   compare_with_windows.sh WINDOWS_BUILD_DIR CLI.exe NATIVE_CLI SAMPLES_DIR CARTRIDGES_DIR
set -uo pipefail
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
build=$(absolute "$1") exe=$(absolute "$2") native=$(absolute "$3") samples=$(absolute "$4") shared=$5
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Wine turns the arguments into a wide command line through the locale's character set.
export LC_ALL=C.UTF-8
failures=0
cases=0

# A name beyond ASCII, as a cartridge and in what the exports write.
unusual="s\u00e4mple \u00a3"
unusual=$(printf "$unusual")
# Pound and copyright: the two characters beyond ASCII that a Spectrum name holds.
pound=$(printf "\u00a3")
copyright=$(printf "\u00a9")
greek=$(printf "\u0395\u03bb\u03bb\u03ac\u03b4\u03b1")

run_side() {
    local side=$1
    shift
    if [ "$side" = native ] && [ -n "${expand_native:-}" ]; then
        # What a POSIX shell hands the native program: each pattern's matches, sorted
        # (IFS empty: the pattern is expanded, not split).
        local words=() matches IFS=
        for word in "$@"; do
            matches=()
            [[ $word == *[*?]* ]] && shopt -s nullglob && matches=($word) && shopt -u nullglob
            if [ ${#matches[@]} -gt 0 ]; then
                words+=("${matches[@]}")
            else
                words+=("$word")
            fi
        done
        "$native" "${words[@]}"
    elif [ "$side" = native ]; then
        "$native" "$@"
    else
        bash "$root/cmake/wine-run.sh" "$build" "$exe" "$@"
    fi
}

# compare NAME ARGUMENTS...: runs both sides in NAME's folders, where a copy of
# healthy.mdr named "$unusual.mdr" lies ready, and compares everything.
compare() {
    local name=$1
    shift
    cases=$((cases + 1))
    for side in native windows; do
        local folder=$scratch/$side/$name
        mkdir -p "$folder"
        cp "$samples/healthy.mdr" "$folder/$unusual.mdr"
        (cd "$folder" && run_side "$side" "$@" >"$scratch/$side/$name.out" 2>"$scratch/$side/$name.err"
         echo $? >"$scratch/$side/$name.status")
    done
    local differs=""
    for part in out err status; do
        cmp -s "$scratch/native/$name.$part" "$scratch/windows/$name.$part" || differs="$differs $part"
    done
    diff -r "$scratch/native/$name" "$scratch/windows/$name" >/dev/null || differs="$differs files"
    if [ -n "$differs" ]; then
        failures=$((failures + 1))
        echo "DIFFERS ($differs ): $name: $*"
        for part in out err status; do
            diff "$scratch/native/$name.$part" "$scratch/windows/$name.$part" | head -n 20
        done
        diff -r "$scratch/native/$name" "$scratch/windows/$name" | head -n 20
    else
        echo "same: $name ($(cat "$scratch/native/$name.status")): $*"
    fi
}

# compare_patterns NAME ARGUMENTS...: as compare, with the samples in a Greek
# folder besides; the Windows side gets the patterns among the arguments as
# cmd.exe passes them, to expand itself, the native side its shell's expansion.
compare_patterns() {
    for side in native windows; do
        mkdir -p "$scratch/$side/$1/$greek"
        cp "$samples"/*.mdr "$scratch/$side/$1/$greek/"
    done
    expand_native=1 compare "$@"
}

# The real cartridges of ../shared/cartridges: a clone without ../shared
# compares the samples alone and says so; a ../shared without them fails.
real_cartridges=() real_pattern=()
if [ -d "$(dirname "$shared")" ]; then
    real_cartridges=("$shared"/*.mdr)
    real_pattern=("$shared/*.mdr")
    if [ ! -f "${real_cartridges[0]}" ]; then
        failures=$((failures + 1))
        echo "FAILS: no cartridges in $shared"
    fi
else
    echo "$(dirname "$shared") is not there: its real cartridges left out of the cases that list them"
fi
all_cartridges=("$samples"/*.mdr "${real_cartridges[@]}")
head -c 545 /dev/zero >"$scratch/545.mdr"
# Files to add, made once by the native side: both sides read the same bytes.
"$native" export "$samples/healthy.mdr" -o "$scratch/healthy.tap" >/dev/null 2>&1

compare list list "${all_cartridges[@]}"
compare list-sorted list --sort name "$samples/damaged.mdr" "$samples/healthy.mdr"
compare list-json list --json "${all_cartridges[@]}" "$scratch/545.mdr"
compare check check "${all_cartridges[@]}"
compare check-quiet check --quiet "${all_cartridges[@]}"
compare check-json check --json "${all_cartridges[@]}"
compare bad-size check "$scratch/545.mdr" "$samples/healthy.mdr"
compare tap export "$samples/healthy.mdr" -o healthy.tap
compare tap-damaged export "$samples/damaged.mdr" --damaged -o damaged.tap
compare tap-picked export "$samples/full.mdr" loader '#6' -o picked.tap
compare raw export "$samples/damaged.mdr" --damaged --raw raw
compare payload export "$samples/healthy.mdr" --payload payload
compare refused export "$samples/healthy.mdr" log -o refused.tap
compare tap-stdout export "$samples/healthy.mdr" -o -
compare payload-stdout export "$samples/healthy.mdr" screen --payload -
compare deep-folder export "$samples/healthy.mdr" --raw deep/er/raw
compare nothing export "$samples/empty.mdr"
compare usage frob "$samples/healthy.mdr"
compare unusual-list list "$unusual.mdr"
compare unusual-tap export "$unusual.mdr"
compare help --help
compare new new made.mdr --name "${pound}5 $copyright" --sectors 30
compare new-refused new made.mdr --name "$unusual"
compare add add "$unusual.mdr" "$scratch/healthy.tap" --replace
compare add-stream add-stream "$unusual.mdr" notes "$samples/README.md" -o streamed.mdr
compare add-refused add "$samples/protected.mdr" "$scratch/healthy.tap" -o refused.mdr
compare delete delete "$unusual.mdr" '#5'
compare rename rename "$unusual.mdr" demo "intro $pound"
compare label label "$unusual.mdr" "GAMES $copyright" -o labelled.mdr
compare protect protect "$unusual.mdr"
compare merge merge -o merged.mdr "$unusual.mdr" "$samples/healthy.mdr"
compare merge-refused merge -o merged.mdr "$samples/healthy.mdr" "$samples/damaged.mdr"
compare add-help add --help
compare_patterns patterns check --quiet "$samples/*.mdr" "${real_pattern[@]}"
compare_patterns patterns-greek list "$greek/*.mdr" "s?mple*"
compare_patterns patterns-add add "s*.mdr" "$scratch/*.tap" --replace -o added.mdr
compare_patterns patterns-merge merge -o merged.mdr "$greek/h*.mdr" "$greek/?ealthy.mdr"
compare index index "$samples" "${real_cartridges[@]}" -o page.html --json rows.json --csv rows.csv
compare index-here index . --csv -
compare show-screen show "$unusual.mdr" screen
compare show-hex show "$samples/healthy.mdr" '#2' --hex --escapes
compare show-json show "$samples/full.mdr" picture --json
compare show-png show "$unusual.mdr" screen --png "screen $pound.png" --scale 2
compare show-damaged show "$samples/damaged.mdr" noflag --json
compare show-refused show "$samples/healthy.mdr" demo --png demo.png

echo "$((cases - failures)) of $cases the same"
[ "$failures" = 0 ]
