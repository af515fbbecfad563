#!/usr/bin/env bash
# wine-session.sh start|stop: warms the wineserver up before a test run (so
# wine's helper processes don't inherit ctest's output pipe) and ends it after.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX="${ORVEL_WINEPREFIX:-$root/build/wine-prefix}"
export WINEDEBUG=-all
case "${1:-start}" in
  start)
    "$root/scripts/wine-run.sh" cmd /c exit </dev/null >/dev/null 2>&1 || true
    wineserver -p 2>/dev/null || true
    "$root/scripts/wine-run.sh" cmd /c exit </dev/null >/dev/null 2>&1 || true
    ;;
  stop)
    wineserver -k 2>/dev/null || true
    ;;
esac
