#!/usr/bin/env bash
# Installs what is missing, builds the program in build/ and runs its main job: a sample remote
# image written into the virtual programmer, verified, and read back as a backup.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target zunprog
demo=build/demo
mkdir -p "$demo"
# A sample image: the TV remote's signature "QXAT1 " followed by 994 bytes of contents.
{ printf 'QXAT1 '; head -c 994 /dev/zero | tr '\0' '\125'; } > "$demo/sample.eep"
build/app/zunprog/zunprog write --port "SIM:$demo/memory.bin" "$demo/sample.eep"
build/app/zunprog/zunprog read --port "SIM:$demo/memory.bin" "$demo/backup.bin"
echo "Backup of the virtual remote's memory: $demo/backup.bin ($(stat -c %s "$demo/backup.bin") bytes)"
