#!/usr/bin/env bash
# The released zip as a Windows user gets it: unpacked into a fresh folder whose name has
# a space in it, its programs free of debug information, then started from there under
# Wine by program_tests' ReleaseZip tests.
#   release_zip.sh ZIP BUILD_DIR PROGRAM_TESTS.exe
set -euo pipefail
zip=$1
build=$2
program_tests=$3
if [ ! -f "$zip" ]; then
    echo "release_zip.sh: no $zip; tools/release.sh makes it (tools/test.sh runs it first)" >&2
    exit 1
fi
unpacked="$build/test-output/release/unpacked here"
rm -rf "$build/test-output/release"
mkdir -p "$unpacked"
python3 -m zipfile -e "$zip" "$unpacked"
folder=$(find "$unpacked" -mindepth 1 -maxdepth 1 -type d -name 'loopcart-*')
for program in loopcart.exe loopcart-cli.exe; do
    if x86_64-w64-mingw32-objdump -h "$folder/$program" | grep -q '\.debug'; then
        echo "release_zip.sh: $program carries debug information" >&2
        exit 1
    fi
done
export LOOPCART_RELEASE_DIR=$folder
exec bash "$(dirname "$0")/../../cmake/wine-run.sh" "$build" "$program_tests" --gtest_filter='ReleaseZip.*'
