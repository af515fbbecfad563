#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang and runs each for a while.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# SECONDS: how long each target runs (default 60). TARGET: fuzz_xml_document,
# fuzz_function_xml, fuzz_data_buffer_xml, fuzz_base64, fuzz_number_text,
# fuzz_formula, fuzz_skin_parser (default: all). Environment:
#   FUZZ_BUILD_DIR  build folder (default build/fuzz)
#   FUZZ_PARALLEL   targets run at once, one core each (default 6)
#   FUZZ_ARGS       more libFuzzer options for every target
#
# New inputs are kept in $FUZZ_BUILD_DIR/corpus/<target> (the seeds in
# fuzz/corpus/<target> are only read), faults in
# $FUZZ_BUILD_DIR/artifacts/<target>/, each run's output in
# $FUZZ_BUILD_DIR/logs/<target>.log. A fault's input is replayed with
#   $FUZZ_BUILD_DIR/fuzz/<target> <file>
# A developer tool; the exit status is 1 when any target found a fault.
set -u
cd "$(dirname "$0")/.."

seconds=${1:-60}
if [ $# -gt 0 ]; then shift; fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_xml_document fuzz_function_xml fuzz_data_buffer_xml fuzz_base64 fuzz_number_text fuzz_formula fuzz_skin_parser)
fi
build=${FUZZ_BUILD_DIR:-build/fuzz}
parallel=${FUZZ_PARALLEL:-6}

cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DORVEL_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null || exit 2
cmake --build "$build" --target "${targets[@]}" || exit 2

dictionary() {
  case "$1" in
    fuzz_xml_document | fuzz_function_xml | fuzz_data_buffer_xml) echo fuzz/dict/xml.dict ;;
    fuzz_formula) echo fuzz/dict/formula.dict ;;
    fuzz_number_text) echo fuzz/dict/number.dict ;;
    fuzz_base64) echo fuzz/dict/base64.dict ;;
    fuzz_skin_parser) echo fuzz/dict/skin.dict ;;
  esac
}

run() {
  local target=$1
  local work="$build/corpus/$target" artifacts="$build/artifacts/$target/"
  mkdir -p "$work" "$artifacts" "$build/logs"
  local extra=()
  local dict
  dict=$(dictionary "$target")
  [ -n "$dict" ] && extra+=("-dict=$dict")
  # the formula parser reports syntax errors on stderr
  [ "$target" = fuzz_formula ] && extra+=(-close_fd_mask=2)
  [ "$target" = fuzz_skin_parser ] && extra+=(-close_fd_mask=2)
  # shellcheck disable=SC2086
  "$build/fuzz/$target" "$work" "fuzz/corpus/$target" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -malloc_limit_mb=512 -print_final_stats=1 -artifact_prefix="$artifacts" \
    "${extra[@]}" ${FUZZ_ARGS:-} >"$build/logs/$target.log" 2>&1
}

pids=()
names=()
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do sleep 1; done
  echo "fuzzing $target for ${seconds}s"
  run "$target" &
  pids+=($!)
  names+=("$target")
done

status=0
for i in "${!pids[@]}"; do
  target=${names[$i]}
  if wait "${pids[$i]}"; then result=ok; else result=FAULT; status=1; fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$target.log" | grep -o '[0-9]*$' | tail -1)
  printf '%-22s %-6s %s executions\n' "$target" "$result" "${runs:-?}"
  if [ "$result" = FAULT ]; then
    ls "$build/artifacts/$target/" 2>/dev/null | sed 's/^/    /'
  fi
done
exit $status
