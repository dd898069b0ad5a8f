#!/usr/bin/env bash
# The one test command: installs what is missing, builds every tree (native,
# sanitizer, MinGW under Wine, fuzzer) and the release archives, and runs all their
# tests in one ctest run.
# Arguments go to ctest (tools/test.sh -L core). The last line is "N passed, M failed".
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit 1

build=build/native
logs=$build/logs
started=$SECONDS

say() { printf 'test.sh [%3ds] %s\n' $((SECONDS - started)) "$*"; }

# A failure before any test ran: show the end of its log and count it as one failure.
give_up() {
    say "$1 failed; the end of $2:"
    tail -n 150 "$2"
    echo "0 passed, 1 failed"
    exit 1
}

mkdir -p "$logs"
setup_log=$(mktemp)
bash tools/setup.sh >"$setup_log" 2>&1 || give_up "tools/setup.sh" "$setup_log"
rm -f "$setup_log"

# Two runs in one tree would stop each other's Wine; the second waits. Commands
# below get 9>&- so that nothing they leave running (a wineserver) keeps the lock.
exec 9>"$build/.test.lock"
if ! flock -n 9; then
    say "another test run uses $build; waiting for it"
    flock 9
fi

say "configuring"
cmake --preset native >"$logs/configure.log" 2>&1 9>&- || give_up "configuring" "$logs/configure.log"

say "building (log: $logs/build.log)"
build_failed=0
# -k 0: build whatever still builds, so the tests that can run do run.
if ! cmake --build --preset native -- -k 0 >"$logs/build.log" 2>&1 9>&-; then
    build_failed=1
    say "the build failed; its errors:"
    grep -E -B2 -A12 'error:|FAILED:|CMake Error' "$logs/build.log" | head -n 200
fi

# The release archives: a test unpacks the zip and starts its programs.
say "releasing (log: $logs/release.log)"
if ! bash tools/release.sh >"$logs/release.log" 2>&1 9>&-; then
    build_failed=1
    say "tools/release.sh failed; the end of its log:"
    tail -n 40 "$logs/release.log"
fi

say "testing"
jobs=$(nproc)
[ "$jobs" -lt 3 ] && jobs=3
ctest --preset native -j "$jobs" "$@" 9>&- 2>&1 | tee "$logs/ctest.log"
ctest_status=${PIPESTATUS[0]}

# A clone without ../shared beside it skips the cases that read its real
# cartridges: each test program that did says so on one line, shown here.
awk '/^[0-9]+\/[0-9]+ Test: / { name = $3 }
     / is not there: its real cartridges left out of / { line = name ": " $0; if (!seen[line]++) print line }' \
    "$build/Testing/Temporary/LastTest.log" 2>/dev/null |
    while IFS= read -r line; do say "$line"; done

summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$logs/ctest.log" | tail -n 1)
if [ -z "$summary" ]; then
    say "ctest ran no tests (exit $ctest_status)"
    echo "0 passed, $((1 + build_failed)) failed"
    exit 1
fi
failed=$(sed -E 's/.* ([0-9]+) tests? failed out of.*/\1/' <<<"$summary")
total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$summary")
passed=$((total - failed))
failed=$((failed + build_failed))
[ "$build_failed" = 1 ] && say "counting the failed build as one failure"
[ "$ctest_status" != 0 ] && [ "$failed" = 0 ] && failed=1
say "done"
echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
