#!/usr/bin/env bash
# Installs everything a fresh Debian 12 machine lacks to build and test the
# project, natively and for Windows (mingw-w64 + wine), and cross-builds the
# third-party libraries for mingw into build/deps-mingw (skipped when built).
# Idempotent; quiet when everything is there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  cmake ninja-build g++ gcc make pkg-config git ca-certificates
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine64 xvfb xauth
  libgl1-mesa-dri libglx-mesa0
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libxerces-c-dev libtinyxml-dev libantlr3c-dev antlr3
  dpkg-dev clang-format libxml2-utils
  libsndfile1-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "bootstrap: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi

"$root/scripts/cross-deps.sh"
