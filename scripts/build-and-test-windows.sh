#!/usr/bin/env bash
# Cross-builds the project for 64-bit Windows with mingw-w64 and runs its tests under Wine.
# With Qt for Windows (built from Debian's qt6-base sources by scripts/build-qt-windows.sh, once per
# machine, then taken from its cache) the whole project goes into build-win/: the window program
# and its tests (offscreen) as well as the core; then the distribution is made
# (scripts/build-windows-dist.sh: deploy folder, zip, installer) and the installer is run, the
# installed program started and uninstalled again under Wine and Xvfb
# (scripts/check-windows-installer.sh).
# Without Qt for Windows (ZUN_WINDOWS_QT=no, or when it cannot be built here) the engine, the code
# pages, the archive and zunprog with their tests go into build-win-core/.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$(date +%s)
# Wine's own folder lives in the build folder (test discovery, when asked for, starts Wine while
# building).
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
launcher=()
if command -v ccache > /dev/null; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

qt=""
if [ "${ZUN_WINDOWS_QT:-yes}" != no ]; then
  if qt=$(bash scripts/build-qt-windows.sh | tail -n 1) && [ -f "$qt/.complete" ]; then
    echo "Qt for Windows: $qt" >&2
  else
    echo "Qt for Windows could not be built: only the core is built for Windows" >&2
    qt=""
  fi
fi

wine_path() {  # the Windows form of a folder, as Wine sees it (Z: is the root)
  printf 'Z:%s' "${1//\//\\}"
}
start_wine() {  # one Wine server for the run, the prefix made before anything runs under Wine
  export WINEPREFIX="$PWD/$1/wineprefix"
  mkdir -p "$WINEPREFIX"
  wineserver -p > /dev/null 2>&1 < /dev/null
  trap 'wineserver -k > /dev/null 2>&1 || true' EXIT
  wine wineboot --init > /dev/null 2>&1 < /dev/null
}

if [ -z "$qt" ]; then
  build=build-win-core
  start_wine "$build"
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
        -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DZUN_WITH_QT=OFF -DZUN_BUILD_BENCHMARKS=OFF
  cmake --build "$build"
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300
  exit 0
fi

build=build-win
gxx=x86_64-w64-mingw32-g++-posix
# The programs and tests load Qt's DLLs and the compiler's runtime DLLs from these folders.
runtime_dirs=("$qt/bin" "$(dirname "$($gxx -print-file-name=libstdc++-6.dll)")"
              "$(dirname "$($gxx -print-file-name=libwinpthread-1.dll)")")
WINEPATH=""
for dir in "${runtime_dirs[@]}"; do WINEPATH+="${WINEPATH:+;}$(wine_path "$dir")"; done
export WINEPATH
start_wine "$build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
      -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
      -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64-qt.cmake" \
      -DCMAKE_CROSSCOMPILING_EMULATOR="$PWD/cmake/run-collecting-output.sh;$(command -v wine)" \
      -DZLIB_USE_STATIC_LIBS=ON -DZUN_BUILD_BENCHMARKS=OFF
cmake --build "$build"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300
setup=$(bash scripts/build-windows-dist.sh "$build" "$qt" | tail -n 1)
bash scripts/check-windows-installer.sh "$setup" "$build/installer-check"
echo "Windows build, tests and installer: $(($(date +%s) - started)) s" >&2
