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
  libgcrypt20-dev libgcrypt-mingw-w64-dev
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "setup: installing ${missing[*]}"
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
