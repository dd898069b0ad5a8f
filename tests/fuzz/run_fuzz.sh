#!/usr/bin/env bash
# Runs the MDR fuzzer for a bounded time from a fresh copy of the seed cartridges;
# exits non-zero when it finds a crash or a broken rule (the input is kept in WORK_DIR).
#   run_fuzz.sh FUZZER SECONDS WORK_DIR SEED_DIR...   (LOOPCART_FUZZ_SECONDS overrides SECONDS)
set -euo pipefail
fuzzer=$1
seconds=${LOOPCART_FUZZ_SECONDS:-$2}
work=$3
shift 3

mkdir -p "$work/artifacts"
# A private copy: libFuzzer adds what it finds to the first corpus directory.
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
for dir in "$@"; do
    [ -d "$dir" ] || continue
    find "$dir" -maxdepth 1 -name '*.mdr' -exec cp {} "$corpus/" \;
done
echo "run_fuzz: $(find "$corpus" -type f | wc -l) seed files, $seconds s"

# max_len: one sector beyond the largest image, so "too many sectors" is reached too.
"$fuzzer" -max_total_time="$seconds" -max_len=138466 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$corpus"
