#!/usr/bin/env bash
# Cross-builds static Xerces-C, TinyXML, the ANTLR 3 C runtime and GoogleTest
# for x86_64-w64-mingw32 from Debian's source packages into
# build/deps-mingw/prefix. Each library is skipped when already built: its
# stamp file build/deps-mingw/stamp-<library> is written once it is installed
# completely (a folder of the former layout without stamps counts as built
# when its library file is there). A source package is unpacked into a
# temporary folder and moved into place only when complete; any failed step
# (each parallel compile included) stops the script with its output.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deps="$root/build/deps-mingw"
prefix="$deps/prefix"
src="$deps/src"
jobs=${ORVEL_JOBS:-$(nproc)}
mkdir -p "$prefix/include" "$prefix/lib" "$src"

CC=x86_64-w64-mingw32-gcc-posix
CXX=x86_64-w64-mingw32-g++-posix
AR=x86_64-w64-mingw32-ar
toolchain="$root/cmake/mingw-w64-x86_64.cmake"

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi

need_source() {
  # a deb-src entry for the suites of the machine's deb entries
  if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    echo "cross-deps: adding deb-src entries" >&2
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        $SUDO tee /etc/apt/sources.list.d/orvel-deb-src.sources >/dev/null
    fi
    if [ -f /etc/apt/sources.list ] && grep -qE '^deb ' /etc/apt/sources.list; then
      grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
        $SUDO tee /etc/apt/sources.list.d/orvel-deb-src.list >/dev/null
    fi
    $SUDO apt-get update -qq >&2
  fi
}

# fetch <source package> <unpacked dir glob>: prints the unpacked directory.
# Downloads and unpacks in a temporary folder, then moves the unpacked tree
# into place: a tree in $src is always complete.
fetch() {
  local pkg=$1 pattern=$2 dir tmp unpacked
  dir=$(find "$src" -mindepth 1 -maxdepth 1 -type d -name "$pattern" | head -n1)
  if [ -z "$dir" ]; then
    need_source
    tmp=$(mktemp -d "$src/.fetch-$pkg.XXXXXX")
    if ! (cd "$tmp" && apt-get source -qq --download-only "$pkg" >"$tmp.log" 2>&1 &&
          for dsc in "$pkg"_*.dsc; do dpkg-source -q -x "$dsc" >>"$tmp.log" 2>&1 || exit 1; done); then
      echo "cross-deps: could not fetch or unpack $pkg:" >&2
      cat "$tmp.log" >&2
      rm -rf "$tmp" "$tmp.log"
      exit 1
    fi
    unpacked=$(find "$tmp" -mindepth 1 -maxdepth 1 -type d -name "$pattern" | head -n1)
    [ -n "$unpacked" ] || { echo "cross-deps: $pkg unpacked no $pattern folder" >&2; exit 1; }
    mv "$unpacked" "$src/"
    rm -rf "$tmp" "$tmp.log"
    dir="$src/$(basename "$unpacked")"
  fi
  echo "$dir"
}

# a folder built before stamps existed holds none
legacy=1
for f in "$deps"/stamp-*; do [ -e "$f" ] && legacy=0; done

# built <library> <file of the former layout>: whether the library is complete
built() {
  [ -f "$deps/stamp-$1" ] && return 0
  # in a folder of the former layout: complete when its file is there and no
  # build of the library was interrupted since
  [ "$legacy" = 1 ] && [ -e "$2" ] && [ ! -f "$deps/building-$1" ]
}
begin() { touch "$deps/building-$1"; }
finish() { touch "$deps/stamp-$1"; rm -f "$deps/building-$1"; }

# quiet <log> <command...>: runs the command, its output in <log>, shown when it fails
quiet() {
  local log=$1
  shift
  if ! "$@" >"$log" 2>&1; then
    echo "cross-deps: failed: $*" >&2
    tail -n 40 "$log" >&2
    exit 1
  fi
}

# waitall <pids...>: waits on every background job; fails when any failed
waitall() {
  local pid status=0
  for pid in "$@"; do
    wait "$pid" || status=1
  done
  [ "$status" = 0 ] || { echo "cross-deps: a compile failed" >&2; exit 1; }
}

# --- TinyXML ---------------------------------------------------------------
if ! built tinyxml "$prefix/lib/libtinyxml.a"; then
  echo "cross-deps: TinyXML"
  d=$(fetch tinyxml 'tinyxml-*')
  begin tinyxml
  b="$deps/build-tinyxml"; rm -rf "$b"; mkdir -p "$b"
  for f in tinyxml tinyxmlerror tinyxmlparser; do
    $CXX -O2 -DTIXML_USE_STL -c "$d/$f.cpp" -o "$b/$f.o"
  done
  rm -f "$prefix/lib/libtinyxml.a"
  $AR rcs "$prefix/lib/libtinyxml.a" "$b"/*.o
  cp "$d/tinyxml.h" "$d/tinystr.h" "$prefix/include/"
  finish tinyxml
fi

# --- ANTLR 3 C runtime -----------------------------------------------------
if ! built antlr3c "$prefix/lib/libantlr3c.a"; then
  echo "cross-deps: ANTLR 3 C runtime"
  d=$(fetch libantlr3c 'libantlr3c-*')
  begin antlr3c
  # the header hard-codes ANTLR3_API as dllexport on Windows: let us define it
  defs="$d/include/antlr3defs.h"
  if ! grep -q 'ORVEL_GUARDED_ANTLR3_API' "$defs"; then
    # (perl is part of every Debian system; python may not be)
    perl -0pi -e 's/^([ \t]*)#define[ \t]+ANTLR3_API[ \t]+__declspec\((dllexport|dllimport)\)[ \t]*$/$1#ifndef ANTLR3_API \/* ORVEL_GUARDED_ANTLR3_API *\/\n$1#define ANTLR3_API __declspec($2)\n$1#endif/mg' "$defs"
  fi
  b="$deps/build-antlr3c"; rm -rf "$b"; mkdir -p "$b"
  flags=(-O2 -DANTLR3_NODEBUGGER -DANTLR3_API= -I"$d/include" -I"$d")
  pids=()
  for f in "$d"/src/*.c; do
    $CC "${flags[@]}" -w -c "$f" -o "$b/$(basename "$f" .c).o" &
    pids+=($!)
  done
  for f in "$d"/src/*.cc; do
    [ -e "$f" ] || continue
    $CXX "${flags[@]}" -w -c "$f" -o "$b/$(basename "$f" .cc).o" &
    pids+=($!)
  done
  waitall "${pids[@]}"
  rm -f "$prefix/lib/libantlr3c.a"
  $AR rcs "$prefix/lib/libantlr3c.a" "$b"/*.o
  cp "$d"/include/*.h "$prefix/include/"
  finish antlr3c
fi

# --- Xerces-C --------------------------------------------------------------
if ! built xerces "$prefix/cmake/XercesCConfig.cmake"; then
  echo "cross-deps: Xerces-C"
  d=$(fetch xerces-c 'xerces-c-*')
  begin xerces
  b="$deps/build-xerces"; rm -rf "$b"; mkdir -p "$b"
  quiet "$b/configure.log" cmake -S "$d" -B "$b" -G Ninja -Wno-dev -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DORVEL_DEPS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -Dnetwork=OFF -Dtranscoder=windows -Dmessage-loader=inmemory \
    -Dmutex-manager=windows -DCMAKE_CROSSCOMPILING_EMULATOR=
  quiet "$b/build.log" cmake --build "$b" --target xerces-c -j"$jobs"
  quiet "$b/install.log" cmake --install "$b/src"
  finish xerces
fi

# --- GoogleTest --------------------------------------------------------------
if ! built gtest "$prefix/lib/libgtest.a"; then
  echo "cross-deps: GoogleTest"
  begin gtest
  b="$deps/build-gtest"; rm -rf "$b"; mkdir -p "$b"
  quiet "$b/configure.log" cmake -S /usr/src/googletest -B "$b" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DORVEL_DEPS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF \
    -DCMAKE_CROSSCOMPILING_EMULATOR=
  quiet "$b/build.log" cmake --build "$b" -j"$jobs"
  quiet "$b/install.log" cmake --install "$b"
  finish gtest
fi
