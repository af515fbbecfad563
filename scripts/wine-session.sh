#!/usr/bin/env bash
# wine-session.sh start|stop: starts a persistent wineserver for the prefix
# before a test run and ends it after.
#
# Without it, the server that the first wine process starts ends 3 seconds
# after the last wine process of the prefix; a process that starts while it
# shuts down can fail before it runs anything. A server left by an
# interrupted run is ended first. The first process also starts wine's helper
# processes (services, devices): started here, they do not inherit the
# output pipe of a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX="${ORVEL_WINEPREFIX:-$root/build/wine-prefix}"
export WINEDEBUG="${WINEDEBUG:-err+all,fixme-all}"
case "${1:-start}" in
  start)
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    "$root/scripts/wine-run.sh" --prepare
    # persistent until "stop"; it must be the prefix's first server to be so
    wineserver -p
    # into a file: the helper processes keep their output open as long as the server runs
    log="$WINEPREFIX.session.log"
    if ! "$root/scripts/wine-run.sh" cmd /c exit </dev/null >"$log" 2>&1; then
      echo "wine-session: wine cannot run a program in $WINEPREFIX:" >&2
      cat "$log" >&2
      exit 1
    fi
    ;;
  stop)
    wineserver -k 2>/dev/null || true
    ;;
esac
