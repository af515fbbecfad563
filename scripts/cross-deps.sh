#!/usr/bin/env bash
# Cross-builds static Xerces-C, TinyXML, the ANTLR 3 C runtime and GoogleTest
# for x86_64-w64-mingw32 from Debian's source packages into
# build/deps-mingw/prefix. Each library is skipped when already built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deps="$root/build/deps-mingw"
prefix="$deps/prefix"
src="$deps/src"
jobs=$(nproc)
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

# fetch <source package> <unpacked dir glob>: prints the unpacked directory
fetch() {
  local pkg=$1 pattern=$2 dir
  dir=$(find "$src" -maxdepth 1 -type d -name "$pattern" | head -n1)
  if [ -z "$dir" ]; then
    need_source
    (cd "$src" && apt-get source -qq --download-only "$pkg" >/dev/null 2>&1 &&
       for dsc in "$pkg"_*.dsc; do dpkg-source -q -x "$dsc" >/dev/null 2>&1; done)
    dir=$(find "$src" -maxdepth 1 -type d -name "$pattern" | head -n1)
  fi
  [ -n "$dir" ] || { echo "cross-deps: could not unpack $pkg" >&2; exit 1; }
  echo "$dir"
}

# --- TinyXML ---------------------------------------------------------------
if [ ! -f "$prefix/lib/libtinyxml.a" ]; then
  echo "cross-deps: TinyXML"
  d=$(fetch tinyxml 'tinyxml-*')
  b="$deps/build-tinyxml"; rm -rf "$b"; mkdir -p "$b"
  for f in tinyxml tinyxmlerror tinyxmlparser; do
    $CXX -O2 -DTIXML_USE_STL -c "$d/$f.cpp" -o "$b/$f.o"
  done
  $AR rcs "$prefix/lib/libtinyxml.a" "$b"/*.o
  cp "$d/tinyxml.h" "$d/tinystr.h" "$prefix/include/"
fi

# --- ANTLR 3 C runtime -----------------------------------------------------
if [ ! -f "$prefix/lib/libantlr3c.a" ]; then
  echo "cross-deps: ANTLR 3 C runtime"
  d=$(fetch libantlr3c 'libantlr3c-*')
  # the header hard-codes ANTLR3_API as dllexport on Windows: let us define it
  defs="$d/include/antlr3defs.h"
  if ! grep -q 'ORVEL_GUARDED_ANTLR3_API' "$defs"; then
    # (perl is part of every Debian system; python may not be)
    perl -0pi -e 's/^([ \t]*)#define[ \t]+ANTLR3_API[ \t]+__declspec\((dllexport|dllimport)\)[ \t]*$/$1#ifndef ANTLR3_API \/* ORVEL_GUARDED_ANTLR3_API *\/\n$1#define ANTLR3_API __declspec($2)\n$1#endif/mg' "$defs"
  fi
  b="$deps/build-antlr3c"; rm -rf "$b"; mkdir -p "$b"
  flags=(-O2 -DANTLR3_NODEBUGGER -DANTLR3_API= -I"$d/include" -I"$d")
  for f in "$d"/src/*.c; do
    $CC "${flags[@]}" -w -c "$f" -o "$b/$(basename "$f" .c).o" &
  done
  for f in "$d"/src/*.cc; do
    [ -e "$f" ] && $CXX "${flags[@]}" -w -c "$f" -o "$b/$(basename "$f" .cc).o" &
  done
  wait
  $AR rcs "$prefix/lib/libantlr3c.a" "$b"/*.o
  cp "$d"/include/*.h "$prefix/include/"
fi

# --- Xerces-C --------------------------------------------------------------
if [ ! -f "$prefix/cmake/XercesCConfig.cmake" ]; then
  echo "cross-deps: Xerces-C"
  d=$(fetch xerces-c 'xerces-c-*')
  b="$deps/build-xerces"; rm -rf "$b"
  cmake -S "$d" -B "$b" -G Ninja -Wno-dev -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DORVEL_DEPS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -Dnetwork=OFF -Dtranscoder=windows -Dmessage-loader=inmemory \
    -Dmutex-manager=windows -DCMAKE_CROSSCOMPILING_EMULATOR= >/dev/null
  cmake --build "$b" --target xerces-c -j"$jobs" >/dev/null
  cmake --install "$b/src" >/dev/null
fi

# --- GoogleTest --------------------------------------------------------------
if [ ! -f "$prefix/lib/libgtest.a" ]; then
  echo "cross-deps: GoogleTest"
  b="$deps/build-gtest"; rm -rf "$b"
  cmake -S /usr/src/googletest -B "$b" -G Ninja -Wno-dev -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DORVEL_DEPS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF -DCMAKE_CROSSCOMPILING_EMULATOR= >/dev/null
  cmake --build "$b" -j"$jobs" >/dev/null
  cmake --install "$b" >/dev/null
fi
