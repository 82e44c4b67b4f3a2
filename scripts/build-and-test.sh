#!/usr/bin/env bash
# Installs what is missing, builds everything in build/ and runs every test; then cross-builds the
# engine, the archive and zunprog for Windows in build-win/ and runs their tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)"
bash scripts/build-and-test-windows.sh
