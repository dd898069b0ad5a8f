#!/usr/bin/env bash
# `loopcart-cli index` over 1,000 full cartridges (bench/make_collection.py's,
# every third one full of screens) beside `check --quiet` of the same files;
# the same cartridges zipped, indexed beside `unzip -p` to /dev/null; and the
# peak memory of index for 10 and for 1,000 cartridges. Prints the best of
# several runs of each and their ratios. Not a test: run it by hand.
#   bench/index_collection.sh [LOOPCART_CLI] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$root/build/native/loopcart-cli}
runs=${2:-5}
[ -x "$cli" ] || { echo "no loopcart-cli at $cli (build the native tree first)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/big" "$work/small"

# A cartridge of 16 screens (224 of its 254 sectors), each its own pattern
# in its own colours, added from a TAP as a user would.
python3 - "$work/screens.tap" <<'PY'
import sys
def block(flag, data):
    body = bytes([flag]) + data
    check = 0
    for b in body:
        check ^= b
    body += bytes([check])
    return len(body).to_bytes(2, "little") + body
tap = b""
for n in range(16):
    name = f"screen{n:<4}".encode()[:10].ljust(10)
    header = bytes([3]) + name + (6912).to_bytes(2, "little") + (16384).to_bytes(2, "little") + (32768).to_bytes(2, "little")
    pixels = bytes(((i * (n + 3)) ^ (i >> 5)) & 0xFF for i in range(6144))
    attributes = bytes(((i + n) % 8) | (((i // 32 + n) % 8) << 3) | (0x40 if i % 3 == 0 else 0) for i in range(768))
    tap += block(0, header) + block(0xFF, pixels + attributes)
open(sys.argv[1], "wb").write(tap)
PY
"$cli" new "$work/screens.mdr" --name SCREENS --sectors 254 >/dev/null
"$cli" add "$work/screens.mdr" "$work/screens.tap" >/dev/null
python3 "$root/bench/make_collection.py" "$root/samples" "$work/big" 1000 "$work/screens.mdr"
python3 "$root/bench/make_collection.py" "$root/samples" "$work/small" 10 "$work/screens.mdr"
(cd "$work/big" && zip -q -r "$work/big.zip" .)

files=("$work"/big/*.mdr)
cat "${files[@]}" "$work/big.zip" >/dev/null  # warm the cache

# The best of `runs` wall-clock times of a command, in microseconds.
best_of() {
    local best=0 start end took
    for _ in $(seq "$runs"); do
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1 || true  # index and check exit 1 when they find damage
        end=$(date +%s%N)
        took=$(((end - start) / 1000))
        if [ "$best" = 0 ] || [ "$took" -lt "$best" ]; then best=$took; fi
    done
    echo "$best"
}
unzip_to_null() { unzip -p "$work/big.zip" >/dev/null; }
# The peak resident memory of a command, in kB.
peak_kb() { { /usr/bin/time -f %M "$@" 2>&1 >/dev/null || true; } | tail -n 1; }

check_time=$(best_of "$cli" check --quiet "${files[@]}")
index_time=$(best_of "$cli" index --force "$work/big" -o "$work/page.html")
unzip_time=$(best_of unzip_to_null)
zip_index_time=$(best_of "$cli" index --force "$work/big.zip" -o "$work/zip.html")
small_kb=$(peak_kb "$cli" index --force "$work/small" -o "$work/small.html")
big_kb=$(peak_kb "$cli" index --force "$work/big" -o "$work/page.html")
ms() { echo "$1 / 1000" | bc -l; }
echo "${#files[@]} images ($(du -sh "$work/big" | cut -f1)), a third of them holding 16 screens; best of $runs runs each"
echo "page: $(du -h "$work/page.html" | cut -f1)"
printf 'check --quiet:            %8.1f ms\n' "$(ms "$check_time")"
printf 'index:                    %8.1f ms\n' "$(ms "$index_time")"
printf 'ratio index / check:      %8.2f   (goal: at most 3)\n' "$(echo "$index_time / $check_time" | bc -l)"
printf 'unzip -p to /dev/null:    %8.1f ms\n' "$(ms "$unzip_time")"
printf 'index of the zip:         %8.1f ms\n' "$(ms "$zip_index_time")"
printf 'ratio index / unzip:      %8.2f\n' "$(echo "$zip_index_time / $unzip_time" | bc -l)"
printf 'peak memory, 10 images:   %8d kB\n' "$small_kb"
printf 'peak memory, 1,000:       %8d kB\n' "$big_kb"
printf 'ratio 1,000 / 10:         %8.2f   (goal: flat)\n' "$(echo "$big_kb / $small_kb" | bc -l)"
