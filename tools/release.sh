#!/usr/bin/env bash
# Builds the release into dist/: loopcart-VERSION-windows-x64.zip (loopcart.exe,
# loopcart-cli.exe, cse.fon, README.txt, LICENSE.txt, the samples) and
# loopcart-cli-VERSION-linux-x86_64.tar.gz (loopcart-cli, README.md, LICENSE, the
# samples). The programs are optimised builds without debug information, from trees
# of their own (build/release-windows, build/release-linux). The version is CMake's
# project version, as loopcart-cli --version prints it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/setup.sh

build_release() {
    local preset=$1
    shift
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" --target "$@"
}
build_release release-windows loopcart loopcart-cli cse_font
build_release release-linux loopcart-cli

windows=build/release-windows
linux=build/release-linux
version=$("$linux/loopcart-cli" --version)
[ -n "$version" ] || { echo "release.sh: loopcart-cli printed no version" >&2; exit 1; }

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
# Windows users read text files in Notepad: CRLF line ends.
crlf() { sed 's/$/\r/' "$1" >"$2"; }

w=$stage/loopcart-$version
mkdir -p "$w/samples"
cp "$windows/loopcart.exe" "$windows/loopcart-cli.exe" "$windows/cse.fon" "$w/"
sed "s/VERSION/$version/" release/README.txt >"$stage/README.txt"
crlf "$stage/README.txt" "$w/README.txt"
crlf LICENSE "$w/LICENSE.txt"
cp samples/*.mdr samples/README.md "$w/samples/"

l=$stage/loopcart-cli-$version
mkdir -p "$l/samples"
cp "$linux/loopcart-cli" README.md LICENSE "$l/"
cp samples/*.mdr samples/README.md "$l/samples/"

mkdir -p dist
zip=dist/loopcart-$version-windows-x64.zip
tarball=dist/loopcart-cli-$version-linux-x86_64.tar.gz
rm -f "$zip" "$tarball"
(cd "$stage" && python3 -m zipfile -c "$root/$zip" "loopcart-$version")
tar -C "$stage" -czf "$tarball" "loopcart-cli-$version"
echo "release.sh: $zip"
echo "release.sh: $tarball"
