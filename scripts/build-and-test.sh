#!/usr/bin/env bash
# Installs what is missing, builds everything in build/ and runs every test; then builds the
# Debian package (build-deb/), installs it, tries it from its installed paths and purges it; then
# cross-builds the whole program for Windows in build-win/ (Qt for Windows built once per machine),
# runs its tests under Wine, makes the zip and the installer and runs the installer under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Through ccache when it is there. Paths inside the checkout are hashed relative to it, so a fresh
# clone in another folder finds what an earlier build compiled.
launcher=()
if command -v ccache > /dev/null; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
cmake --build build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)"
unset QT_QPA_PLATFORM
deb=$(bash scripts/build-deb.sh | tail -n 1)
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
$SUDO bash scripts/check-installed-package.sh "$deb"
bash scripts/build-and-test-windows.sh
