#!/usr/bin/env bash
# The test command. Stages, each run even when an earlier one failed:
#   format     clang-format check of the project's own files
#   generated  the formula lexer and parser match the grammar
#   native     gcc Debug with AddressSanitizer + UBSan, warnings as errors: every
#              test, the replay of the fuzz corpora, the area dependency check
#   tsan       the tests labelled "threads" under ThreadSanitizer
#   windows    the mingw-w64 build, its tests under wine (null display driver)
#   screen     the tests labelled "screen" of the mingw-w64 build (the editor
#              on a real display): wine's X11 driver on a virtual X server
#              (Xvfb) started here, in a wine prefix of their own
# The last line sums up every stage. Exit status 1 when any stage failed.
#
# Environment: ORVEL_JOBS (parallel jobs, default: the number of cores),
# ORVEL_STAGES (the stages to run, default "format generated native tsan windows screen").
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=${ORVEL_JOBS:-$(nproc)}
stages=${ORVEL_STAGES:-format generated native tsan windows screen}

"$root/scripts/bootstrap.sh" || { echo "test-all: bootstrap failed"; exit 1; }

summary=()
failed=0
started=$(date +%s)

elapsed() {
  local s=$(($(date +%s) - $1))
  printf '%dm%02ds' $((s / 60)) $((s % 60))
}

# record <stage> <ok|FAILED|skipped> <text> <start time>
record() {
  summary+=("$1 $2${3:+: $3} ($(elapsed "$4"))")
  [ "$2" = FAILED ] && failed=1
  return 0
}

wanted() { [[ " $stages " == *" $1 "* ]]; }

# build <stage> <preset> [targets...]: configures and builds; false on failure
build() {
  local stage=$1 preset=$2
  shift 2
  echo "=== $stage: configure and build (preset $preset) ==="
  cmake --preset "$preset" >"build/$preset-configure.log" 2>&1 ||
    { cat "build/$preset-configure.log"; return 1; }
  # ninja --quiet: the compilers' messages only, no line per step
  if [ $# -gt 0 ]; then
    cmake --build --preset "$preset" -j"$jobs" --target "$@" -- --quiet
  else
    cmake --build --preset "$preset" -j"$jobs" -- --quiet
  fi
}

mkdir -p build

if wanted format; then
  t=$(date +%s)
  echo "=== format: clang-format check ==="
  if out=$("$root/scripts/check-format.sh" 2>&1); then
    record format ok "${out#format: }" "$t"
  else
    echo "$out"
    record format FAILED "$(echo "$out" | tail -n1 | sed 's/^format: //')" "$t"
  fi
fi

if wanted generated; then
  t=$(date +%s)
  echo "=== generated: formula lexer and parser match the grammar ==="
  if "$root/scripts/generate-formula.sh" --check; then
    record generated ok "" "$t"
  else
    record generated FAILED "out of date" "$t"
  fi
fi

# ctest_stage <stage> <preset> [run-ctest options] -- [ctest args]
ctest_stage() {
  local stage=$1 preset=$2 t=$3
  shift 3
  echo "=== $stage: tests ==="
  # shellcheck disable=SC2086
  if ${ORVEL_CTEST_WRAPPER:-} "$root/scripts/run-ctest.sh" "$stage" "build/$preset" "$@"; then
    record "$stage" ok "$(cat "build/$preset/ctest-$stage.summary")" "$t"
  else
    record "$stage" FAILED "$(cat "build/$preset/ctest-$stage.summary" 2>/dev/null || echo "ctest did not run")" "$t"
  fi
}

if wanted native; then
  t=$(date +%s)
  if build native native; then
    ctest_stage native native "$t" -- --preset native -j"$jobs"
  else
    record native FAILED "build failed" "$t"
  fi
fi

if wanted tsan; then
  t=$(date +%s)
  # only the test executables labelled "threads" are built and run
  if cmake --preset native-tsan >build/native-tsan-configure.log 2>&1 &&
     mapfile -t targets <build/native-tsan/orvel-thread-tests.txt &&
     build tsan native-tsan "${targets[@]}"; then
    # TSan needs a fixed address-space layout on newer kernels
    ORVEL_CTEST_WRAPPER="setarch $(uname -m) -R" ctest_stage tsan native-tsan "$t" -- --preset native-tsan -j"$jobs"
  else
    cat build/native-tsan-configure.log 2>/dev/null | tail -n 20
    record tsan FAILED "build failed" "$t"
  fi
fi

if wanted windows; then
  t=$(date +%s)
  if build windows windows; then
    if "$root/scripts/wine-session.sh" start; then
      trap '"$root/scripts/wine-session.sh" stop' EXIT
      ctest_stage windows windows "$t" --retry-silent -- --preset windows -j"$jobs" -LE '^screen$'
      "$root/scripts/wine-session.sh" stop
      trap - EXIT
    else
      record windows FAILED "wine does not start" "$t"
    fi
  else
    record windows FAILED "build failed" "$t"
  fi
fi

if wanted screen; then
  t=$(date +%s)
  if build windows windows; then
    # its own prefix: a prefix keeps the display driver it was made with
    echo "=== screen: tests (wine's X11 driver on Xvfb) ==="
    if ORVEL_WINEPREFIX="$root/build/wine-x11-prefix" ORVEL_WINE_GRAPHICS=x11 \
      xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
        "$0/scripts/wine-session.sh" start || exit 3
        "$0/scripts/run-ctest.sh" screen build/windows --retry-silent -- --preset windows -j1 -L "^screen$"
        status=$?
        "$0/scripts/wine-session.sh" stop
        exit $status' "$root"; then
      record screen ok "$(cat build/windows/ctest-screen.summary)" "$t"
    else
      record screen FAILED "$(cat build/windows/ctest-screen.summary 2>/dev/null || echo "wine or Xvfb did not start")" "$t"
    fi
  else
    record screen FAILED "build failed" "$t"
  fi
fi

echo
line="summary ($(elapsed "$started"))"
sep=": "
for s in "${summary[@]}"; do line+="$sep$s"; sep=" | "; done
echo "$line"
exit $failed
