#!/usr/bin/env bash
# Builds the product: the Windows x64 build (mingw-w64) and the native build
# of the portable core, then renders a generated test signal through the
# mid/side equalizer with the native render tool.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=${ORVEL_JOBS:-$(nproc)}
"$root/scripts/bootstrap.sh"
cmake --preset windows >/dev/null
cmake --build --preset windows -j"$jobs"
cmake --preset native >/dev/null
cmake --build --preset native -j"$jobs"

# The equalizer outside any host: the native render tool runs a generated
# stereo test signal through a non-flat setting.
cmake --build --preset native -j"$jobs" --target tonvar-render tonvar-signal
render_dir="$root/build/native/render"
mkdir -p "$render_dir"
"$root/build/native/tools/tonvar-signal" "$render_dir/test-signal.wav" 4
"$root/build/native/tools/tonvar-render" "$render_dir/test-signal.wav" "$render_dir/test-signal-rendered.wav" \
  --set "Low Active (M)=1" --set "Low Gain (M)=4" \
  --set "Band 3 Active (M)=1" --set "Gain 3 (M)=-6" \
  --set "High Active (S)=1" --set "High Gain (S)=6" \
  --set "Non Linear=40" --set "Limiter=1"
echo "Rendered: $render_dir/test-signal-rendered.wav (from $render_dir/test-signal.wav)."
echo "run-product: built the Orvel framework, the DSP library and the equalizer for Windows x64 (build/windows)" \
  "and Linux (build/native, with the render tool build/native/tools/tonvar-render);" \
  "no plug-in exists yet (no DLL to register or load in a host)."
