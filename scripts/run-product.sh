#!/usr/bin/env bash
# Builds what the product's main job runs and runs it as a host would: the
# Windows x64 build (mingw-w64) of the plug-in DLL build/windows/WideningTonvar.dll
# and of the graph tool build/windows/tools/tonvar-graph.exe, and the native
# release build of the render tool and its signal generator
# (build/native-release/tools); then, in a wine prefix of its own
# (build/product-wine-prefix), registers the DLL with regsvr32 and streams a
# generated stereo WAV file through the filter in wine's DirectShow filter
# graph (file source, WAVE parser, the filter, a sink that writes a WAV file),
# with the filter's editor open in its property page as a host shows it; wine
# draws on a virtual X display (Xvfb) started here, and the editor's window is
# captured into build/product-run/editor.png after the run. The render tool stays the quick path: it renders the same signal through
# the equalizer alone and prints its real-time factor. The test programs are
# built by scripts/test-all.sh, not here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
out="$root/build/product-run"
dll="$root/build/windows/WideningTonvar.dll"
graph="$root/build/windows/tools/tonvar-graph.exe"
export ORVEL_WINEPREFIX="$root/build/product-wine-prefix"
# wine's X11 driver on a virtual display of our own (Xvfb, started below):
# the editor's window has real pixels to capture
export ORVEL_WINE_GRAPHICS=x11
# wine's own paths: the unix root is drive Z:
winpath() { printf 'Z:%s' "${1//\//\\}"; }

# The main job's wine part, run by this script on the virtual display: the DLL
# registered in a private wine prefix and run in a filter graph with its
# editor open in the filter's property page.
if [ "${1:-}" = "--wine-part" ]; then
  "$root/scripts/wine-session.sh" start
  trap '"$root/scripts/wine-session.sh" stop' EXIT
  WINEDEBUG=-all "$root/scripts/wine-run.sh" regsvr32 /s "$(winpath "$dll")" ||
    { echo "run-product: regsvr32 could not register $dll in $ORVEL_WINEPREFIX" >&2; exit 1; }
  echo "Registered: $dll (wine prefix $ORVEL_WINEPREFIX)"
  # the graph tool's own messages only (wine's channels off)
  WINEDEBUG=-all "$root/scripts/wine-run.sh" "$graph" "$(winpath "$out/test-signal.wav")" \
    "$(winpath "$out/test-signal-graph.wav")" --state-out "$(winpath "$out/test-signal-graph.state")" \
    --editor-png "$(winpath "$out/editor.png")"
  exit 0
fi

jobs=${ORVEL_JOBS:-$(nproc)}
"$root/scripts/bootstrap.sh"
cmake --preset windows >/dev/null
cmake --build --preset windows -j"$jobs" --target WideningTonvar tonvar-graph
cmake --preset native-release >/dev/null
cmake --build --preset native-release -j"$jobs" --target tonvar-render tonvar-signal

# The test signal: stereo 16-bit PCM (what the filter takes: 8 or 16-bit PCM, 32-bit float).
tools="$root/build/native-release/tools"
mkdir -p "$out"
"$tools/tonvar-signal" "$out/test-signal.wav" 4 44100 pcm16

# The quick path: the equalizer outside any host, through a non-flat setting.
render_log="$out/render.log"
"$tools/tonvar-render" "$out/test-signal.wav" "$out/test-signal-rendered.wav" \
  --set "Low Active (M)=1" --set "Low Gain (M)=4" \
  --set "Band 3 Active (M)=1" --set "Gain 3 (M)=-6" \
  --set "High Active (S)=1" --set "High Gain (S)=6" \
  --set "Non Linear=40" --set "Limiter=1" | tee "$render_log"
factor=$(grep -o '[0-9.]*x real time' "$render_log" | tail -n 1)
echo "Rendered (render tool, release build): $out/test-signal-rendered.wav, ${factor:-real-time factor not reported}"

# The main job: the DLL registered in a private wine prefix and run in a filter graph.
for file in "$dll" "$graph"; do
  [ -f "$file" ] || { echo "run-product: $file was not built" >&2; exit 1; }
done
# a prefix made for the null display driver keeps it: make it again
if [ -f "$ORVEL_WINEPREFIX/.orvel-null-display" ]; then
  rm -rf "$ORVEL_WINEPREFIX"
fi
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --wine-part
echo "Processed through the DirectShow graph: $out/test-signal-graph.wav (from $out/test-signal.wav;" \
  "the filter's saved state: $out/test-signal-graph.state)."
echo "The editor as the filter's property page showed it after the run: $out/editor.png"
echo "run-product: built the product for Windows x64 (build/windows, the DLL $dll and the graph tool) and the" \
  "render tool for Linux (build/native-release/tools/tonvar-render, ${factor:-?}); the DLL registers and" \
  "streams in wine's filter graph, and its editor opens in the property page."
