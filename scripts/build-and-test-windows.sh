#!/usr/bin/env bash
# Cross-builds the engine, the code pages, the archive and zunprog for 64-bit Windows with
# mingw-w64 (no Qt there) into build-win/ and runs their tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-win
mkdir -p "$build"
# Wine's own folder lives in the build folder (test discovery, when asked for, starts Wine while
# building).
export WINEPREFIX="$PWD/$build/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
launcher=()
if command -v ccache > /dev/null; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
      -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DZUN_WITH_QT=OFF -DZUN_BUILD_BENCHMARKS=OFF
# One Wine server for the whole run, started before anything runs under Wine, its output kept away;
# the prefix is made once here rather than by the first test.
mkdir -p "$WINEPREFIX"
wineserver -p >/dev/null 2>&1 </dev/null
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
wine wineboot --init >/dev/null 2>&1 </dev/null
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300
