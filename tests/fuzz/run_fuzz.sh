#!/usr/bin/env bash
# Runs one fuzz target for a bounded time from a fresh set of the seeds it writes
# itself (from the sample and real cartridges); exits non-zero when it finds a
# crash or a broken rule (the input is kept in WORK_DIR/artifacts).
#   run_fuzz.sh FUZZER SECONDS MAX_LEN WORK_DIR   (LOOPCART_FUZZ_SECONDS overrides SECONDS)
set -euo pipefail
fuzzer=$1
seconds=${LOOPCART_FUZZ_SECONDS:-$2}
max_len=$3
work=$4

mkdir -p "$work/artifacts"
# A private corpus: libFuzzer adds what it finds to it.
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
"$fuzzer" --write-seeds "$corpus"
echo "run_fuzz: $(find "$corpus" -type f | wc -l) seed files, $seconds s"

"$fuzzer" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$corpus"
