#!/usr/bin/env bash
# `loopcart-cli check --quiet` over 1,000 full cartridges beside `cat` of the
# same files to /dev/null, both with a warm cache; prints the best of several
# runs of each and their ratio. Not a test: run it by hand.
#   bench/check_collection.sh [LOOPCART_CLI] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$root/build/native/loopcart-cli}
runs=${2:-7}
[ -x "$cli" ] || { echo "no loopcart-cli at $cli (build the native tree first)" >&2; exit 2; }

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

# 1,000 images of 254 sectors from full.mdr and crowded.mdr, each a little different.
python3 "$root/bench/make_collection.py" "$root/samples" "$folder" 1000

files=("$folder"/*.mdr)
cat "${files[@]}" >/dev/null  # warm the cache

# The best of `runs` wall-clock times of a command, in microseconds.
best_of() {
    local best=0 start end took
    for _ in $(seq "$runs"); do
        start=$(date +%s%N)
        "$@" >/dev/null || true  # check exits 1 when it finds damage
        end=$(date +%s%N)
        took=$(((end - start) / 1000))
        if [ "$best" = 0 ] || [ "$took" -lt "$best" ]; then best=$took; fi
    done
    echo "$best"
}

cat_time=$(best_of cat "${files[@]}")
check_time=$(best_of "$cli" check --quiet "${files[@]}")
bytes=$(cat "${files[@]}" | wc -c)
echo "${#files[@]} images, $bytes bytes, best of $runs runs each"
printf 'cat:                   %8.1f ms\n' "$(echo "$cat_time / 1000" | bc -l)"
printf 'loopcart-cli check -q: %8.1f ms\n' "$(echo "$check_time / 1000" | bc -l)"
printf 'ratio check / cat:     %8.2f\n' "$(echo "$check_time / $cat_time" | bc -l)"
