#!/usr/bin/env bash
# Builds and runs every test: the native build (AddressSanitizer + UBSan),
# the thread tests under ThreadSanitizer, and the Windows build under wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)

"$root/scripts/bootstrap.sh"

echo "=== generated formula lexer and parser match the grammar ==="
"$root/scripts/generate-formula.sh" --check

echo "=== native (gcc, AddressSanitizer + UBSan) ==="
cmake --preset native >/dev/null
cmake --build --preset native -j"$jobs"
ctest --preset native

echo "=== native-tsan (ThreadSanitizer: framework threads) ==="
cmake --preset native-tsan >/dev/null
cmake --build --preset native-tsan -j"$jobs"
# TSan needs a fixed address-space layout on newer kernels
setarch "$(uname -m)" -R ctest --preset native-tsan

echo "=== windows (mingw-w64, under wine) ==="
cmake --preset windows >/dev/null
cmake --build --preset windows -j"$jobs"
"$root/scripts/wine-session.sh" start
trap '"$root/scripts/wine-session.sh" stop' EXIT
ctest --preset windows
