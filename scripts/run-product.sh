#!/usr/bin/env bash
# Builds the product: the Windows x64 build (mingw-w64) and the native build
# of the portable core.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=${ORVEL_JOBS:-$(nproc)}
"$root/scripts/bootstrap.sh"
cmake --preset windows >/dev/null
cmake --build --preset windows -j"$jobs"
cmake --preset native >/dev/null
cmake --build --preset native -j"$jobs"
# until the DLL exists, say so: there is nothing to load in a host yet
echo "run-product: built the Orvel framework and its test programs for Windows x64 (build/windows)" \
  "and Linux (build/native); no plug-in exists yet (no DLL to register or load in a host)."
