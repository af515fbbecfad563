#!/usr/bin/env bash
# Runs a Windows executable under wine with the project's own prefix
# (build/wine-prefix, or ORVEL_WINEPREFIX), creating the prefix on first use.
# "wine-run.sh --prepare" only creates the prefix.
#
# Wine's error channel stays on and its fixme channel off, so that a process
# that wine cannot start says why. Wine's menu builder is disabled: nothing is
# written into the user's home folder (desktop entries, menus, icons, file
# types), and the .NET and HTML engines are not installed into the prefix.
#
# Wine's crash debugger is turned off in the prefix (AeDebug).
#
# A prefix is complete once it holds .orvel-ready. One that this script began
# to create (.orvel-creating) and did not finish is removed and created
# again; an existing prefix made otherwise is used as it is.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX="${ORVEL_WINEPREFIX:-$root/build/wine-prefix}"
export WINEDEBUG="${WINEDEBUG:-err+all,fixme-all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
# the 64-bit loader itself: Debian's wine wrapper only adds a hint about wine32
wine=wine
if [ -x /usr/lib/wine/wine64 ]; then
  wine=/usr/lib/wine/wine64
  export WINELOADER="${WINELOADER:-$wine}"
fi

if [ ! -f "$WINEPREFIX/.orvel-ready" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.orvel-ready" ] && [ -f "$WINEPREFIX/system.reg" ] &&
       [ ! -f "$WINEPREFIX/.orvel-creating" ]; then
      touch "$WINEPREFIX/.orvel-ready"
    fi
    if [ ! -f "$WINEPREFIX/.orvel-ready" ]; then
      if [ -f "$WINEPREFIX/.orvel-creating" ]; then
        wineserver -k 2>/dev/null || true
        rm -rf "$WINEPREFIX"
      fi
      mkdir -p "$WINEPREFIX"
      touch "$WINEPREFIX/.orvel-creating"
      {
        wineboot -i </dev/null &&
          # the menu builder is disabled: keep wine from trying it at every start
          "$wine" reg delete 'HKLM\Software\Microsoft\Windows\CurrentVersion\RunServices' \
            /v winemenubuilder /f </dev/null &&
          wineserver -w
      } >"$WINEPREFIX.log" 2>&1 && touch "$WINEPREFIX/.orvel-ready" && rm -f "$WINEPREFIX/.orvel-creating"
    fi
  ) 9>"$WINEPREFIX.lock"
  if [ ! -f "$WINEPREFIX/.orvel-ready" ]; then
    echo "wine-run: could not create the wine prefix $WINEPREFIX:" >&2
    cat "$WINEPREFIX.log" >&2
    exit 1
  fi
fi
# Windows are made by wine's null display driver: the tests create windows,
# message boxes and timers without an X display (once per prefix). A prefix
# made with ORVEL_WINE_GRAPHICS=x11 uses wine's X11 driver instead (real
# pixels, on the display in DISPLAY, e.g. Xvfb's); a prefix keeps the driver
# it was made with.
graphics=${ORVEL_WINE_GRAPHICS:-null}
case "$graphics" in
  null | x11) ;;
  *) echo "wine-run: ORVEL_WINE_GRAPHICS must be null or x11, not \"$graphics\"" >&2; exit 2 ;;
esac
if [ ! -f "$WINEPREFIX/.orvel-null-display" ] && [ ! -f "$WINEPREFIX/.orvel-x11-display" ]; then
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.orvel-null-display" ] && [ ! -f "$WINEPREFIX/.orvel-x11-display" ]; then
      "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d "$graphics" /f </dev/null >>"$WINEPREFIX.log" 2>&1 &&
        touch "$WINEPREFIX/.orvel-$graphics-display"
      # before a session starts its persistent server, the server of this
      # call must be gone
      if [ "${1:-}" = "--prepare" ]; then
        wineserver -w
      fi
    fi
  ) 9>"$WINEPREFIX.lock"
fi
# Wine's crash debugger never starts: a test that crashes ends at once
# instead of waiting in the debugger until its timeout (once per prefix; an
# empty "Debugger" value makes wine end the crashed process).
if [ ! -f "$WINEPREFIX/.orvel-no-debugger" ]; then
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.orvel-no-debugger" ]; then
      "$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d '' /f \
        </dev/null >>"$WINEPREFIX.log" 2>&1 &&
        "$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Auto /d 1 /f \
          </dev/null >>"$WINEPREFIX.log" 2>&1 &&
        touch "$WINEPREFIX/.orvel-no-debugger"
      if [ "${1:-}" = "--prepare" ]; then
        wineserver -w
      fi
    fi
  ) 9>"$WINEPREFIX.lock"
fi
[ "${1:-}" = "--prepare" ] && exit 0
exec "$wine" "$@"
