#!/usr/bin/env bash
# Builds the product: the Windows x64 build (mingw-w64) and the native build
# of the portable core.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)
"$root/scripts/bootstrap.sh"
cmake --preset windows >/dev/null
cmake --build --preset windows -j"$jobs"
cmake --preset native >/dev/null
cmake --build --preset native -j"$jobs"
echo "Built: build/windows (Windows x64) and build/native (Linux, sanitized)."
