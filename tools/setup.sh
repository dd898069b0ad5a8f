#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and test Loopcart.
# Idempotent: asks apt only for packages that are missing.
set -euo pipefail
PACKAGES=(
  cmake g++ make ninja-build clang libclang-rt-14-dev
  libgtest-dev googletest libbenchmark-dev
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64
  wine wine64 fonts-wine xvfb xauth imagemagick
  libcli11-dev nlohmann-json3-dev libstb-dev
  fuse-emulator-utils python3 xdotool libz80ex-dev zlib1g-dev libz-mingw-w64-dev
  libgcrypt20-dev libgcrypt-mingw-w64-dev chromium
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node and npm for the browser test: Debian's, unless a node with its npm is there already
# (a NodeSource nodejs carries npm and conflicts with Debian's npm package).
command -v npm >/dev/null || missing+=(nodejs npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
# The browser test's puppeteer-core, as its lock file pins it; it drives the
# Chromium above and downloads no browser of its own. Again only when missing or changed.
browser=$(cd "$(dirname "$0")/../tests/browser" && pwd)
if ! cmp -s "$browser/package-lock.json" "$browser/node_modules/.installed-lock.json" 2>/dev/null; then
  echo "setup: npm ci in tests/browser"
  (cd "$browser" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null &&
   cp package-lock.json node_modules/.installed-lock.json)
fi
