#!/usr/bin/env bash
# run-ctest.sh STAGE BUILD_DIR [--retry-silent] -- CTEST_ARGS...
#
# Runs ctest in BUILD_DIR with short per-test lines: nothing for a test that
# passes (a count every 200 tests), one line for each failure (with its
# output) and each skip. Writes the JUnit report BUILD_DIR/ctest-STAGE.xml
# and one line of counts to BUILD_DIR/ctest-STAGE.summary, for example
#   "812 passed, 0 failed, 1 skipped (CharString.FormatIgnoresUserLocale: no locale)".
#
# Whatever ctest says, a test counts as failed when its process printed
# nothing but wine's own messages, and a GoogleTest test when its output has
# no result line ("[  PASSED  ]", "[  SKIPPED ]"): a wine process whose
# wineserver ends or is ended (wineserver -k) stops at once, often with exit
# status 0.
#
# --retry-silent (the Windows build under wine): a failed test whose process
# printed no test output at all (wine did not start it) runs once more, and the
# counts say so; a test that ran and failed is never retried.
# Exit status: 0 when every test passed or was skipped.
set -uo pipefail
stage=$1
dir=$(cd "$2" && pwd)
shift 2
retry=0
if [ "${1:-}" = "--retry-silent" ]; then retry=1; shift; fi
[ "${1:-}" = "--" ] && shift

junit="$dir/ctest-$stage.xml"
summary="$dir/ctest-$stage.summary"
rm -f "$junit" "$summary"

# ctest's lines, shortened: passes are counted, not listed.
shorten() {
  awk -v stage="$stage" '
    /^ +Start +[0-9]+: / { next }
    /^Internal ctest changing into directory/ { next }
    /^Label Time Summary:/ { skip = 1; next }
    skip && /^$/ { skip = 0; next }
    skip { next }
    /^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: / {
      n = $1; sub(/\/.*/, "", n); total = $1; sub(/.*\//, "", total)
      name = $0; sub(/^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: +/, "", name); sub(/ .*/, "", name)
      time = $0; sub(/.* +/, "", time); t = $0; sub(/ sec$/, "", t); sub(/.* /, "", t)
      if ($0 ~ / Passed +[0-9.]+ sec$/) {
        if (n % 200 == 0 || n == total) { printf "%s: %d/%d tests done\n", stage, n, total; fflush() }
        next
      }
      status = $0; sub(/^.*\.\.\.+ */, "", status); sub(/ +[0-9.]+ sec$/, "", status)
      gsub(/\*+/, " ", status); sub(/^ +/, "", status); sub(/ +$/, "", status)
      printf "%s: %s  %s  (%s s)\n", stage, (status ~ /Skipped/ ? "skipped" : "FAILED " status), name, t
      fflush(); next
    }
    { print; fflush() }
  '
}

# Reads a JUnit report: one line per test, "status<TAB>name<TAB>printed<TAB>reason",
# status pass|fail|skip, printed 1 when the test printed anything besides
# wine's own messages.
read_junit() {
  awk '
    function unescape(s) {
      gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s); gsub(/&apos;/, "\047", s)
      gsub(/&amp;/, "\\&", s); return s
    }
    /<testcase / {
      name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name); name = unescape(name)
      st = $0; sub(/.* status="/, "", st); sub(/".*/, "", st)
      printed = 0; gtest = 0; result = 0; reason = ""; message = ""; want = 0; insys = 0
      next
    }
    /<skipped message="/ { message = $0; sub(/.*<skipped message="/, "", message); sub(/".*/, "", message) }
    /<system-out>/ { insys = 1 }
    insys {
      line = $0
      sub(/^[ \t]*<system-out>/, "", line); sub(/<\/system-out>.*$/, "", line)
      # wine: "0024:err:channel:...", the same without a thread number when the
      # process fails before its first thread exists ("err:virtual:... wine:
      # failed to map the shared user data"), "wine: ..." and the wrapper hint
      # about wine32
      if (line !~ /^[ \t]*$/ && line !~ /^([0-9a-f]+:)?(err|fixme|warn|trace):/ && line !~ /^wine: / &&
          line !~ /wine32|multiarch needs|dpkg --add-architecture|apt-get install wine32/) printed = 1
      if (line ~ /Running main\(\)|\[==========\]/) gtest = 1
      if (line ~ /\[  PASSED  \]|\[  SKIPPED \]|\[  FAILED  \]/) result = 1
      if (want && reason == "") { reason = unescape(line); want = 0 }
      if (line ~ /: Skipped$/) want = 1
    }
    /<\/system-out>/ { insys = 0 }
    /<\/testcase>/ {
      if (st == "run" && !printed) { s = "fail"; reason = "passed without printing anything" }
      else if (st == "run" && gtest && !result) { s = "fail"; reason = "ended without a GoogleTest result" }
      else if (st == "run") s = "pass"
      else if (st == "fail") s = "fail"
      else if (st == "disabled") { s = "skip"; reason = "disabled" }
      else if (message == "SKIP_REGULAR_EXPRESSION_MATCHED") s = "skip"
      else { s = "fail"; reason = message }
      gsub(/\t/, " ", reason)
      printf "%s\t%s\t%d\t%s\n", s, name, printed, reason
    }
  ' "$1"
}

# a preset names its own build folder; otherwise ctest runs in BUILD_DIR
where=(--test-dir "$dir")
for a in "$@"; do
  case "$a" in --preset | --preset=*) where=() ;; esac
done

run() {
  # the whole output of passing tests goes into the report (GoogleTest's result line is last)
  ctest "${where[@]}" --output-on-failure --test-output-size-passed 1048576 --output-junit "$1" "${@:2}" 2>&1 | shorten
  return "${PIPESTATUS[0]}"
}

run "$junit" "$@"
status=$?
results=$(read_junit "$junit" 2>/dev/null)
if [ -z "$results" ]; then
  echo "no test ran (ctest exit status $status)" >"$summary"
  echo "$stage: $(cat "$summary")"
  exit 1
fi

retried_text=""
if [ "$retry" = 1 ]; then
  silent=$(printf '%s\n' "$results" | awk -F'\t' '$1 == "fail" && $3 == 0 { print $2 }')
  if [ -n "$silent" ]; then
    count=$(printf '%s\n' "$silent" | wc -l)
    echo "$stage: $count test(s) failed without printing anything (wine did not start the process); running them once more:"
    printf '%s\n' "$silent" | sed 's/^/  /'
    regex=$(printf '%s\n' "$silent" | sed 's/[][\.*^$+?(){}|/]/\\&/g' | paste -sd'|')
    rerun_junit="$dir/ctest-$stage-retry.xml"
    # the original ctest arguments, with this selection instead of theirs
    run "$rerun_junit" "$@" -R "^($regex)\$"
    again=$(read_junit "$rerun_junit" 2>/dev/null)
    # the second run's result replaces the first one's for these tests
    results=$(printf '%s\n' "$again" | awk -F'\t' 'FNR == NR { r[$2] = $0; next } ($2 in r) { print r[$2]; next } { print }' - <(printf '%s\n' "$results"))
    passed_again=$(printf '%s\n' "$again" | awk -F'\t' '$1 == "pass"' | wc -l)
    retried_text=", $count retried after printing nothing ($passed_again passed the second time: $(printf '%s\n' "$silent" | paste -sd' ' | cut -c1-200))"
  fi
fi

printf '%s\n' "$results" | awk -F'\t' -v retried="$retried_text" '
  { n[$1]++ }
  $1 == "skip" {
    why = ($4 == "" ? "no reason given" : $4)
    if (length(why) > 70) why = substr(why, 1, 67) "..."
    reasons = reasons (reasons == "" ? "" : "; ") $2 ": " why
  }
  $1 == "fail" { failed = failed (failed == "" ? "" : " ") $2 ($4 == "" ? "" : " (" $4 ")") }
  END {
    line = sprintf("%d passed, %d failed, %d skipped", n["pass"], n["fail"], n["skip"])
    if (n["skip"] > 0) line = line " (" reasons ")"
    if (n["fail"] > 0) line = line " [failed: " substr(failed, 1, 300) "]"
    print line retried
  }' >"$summary"
fails=$(printf '%s\n' "$results" | awk -F'\t' '$1 == "fail"' | wc -l)
echo "$stage: $(cat "$summary")"
[ "$fails" = 0 ]
