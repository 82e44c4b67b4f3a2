#!/usr/bin/env bash
# Installs what is missing, builds the program in build/ and starts its window
# (build/app/ZUNProgrammer, its language files beside it in build/app/lang). Arguments are
# handed to the program (for example /i for the compression tab).
# Without a display there is no window to show: the script says so and runs the command-line
# companion's main job instead: a sample remote image written into the virtual programmer,
# verified, and read back as a backup.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target ZUNProgrammer zunprog

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/app/ZUNProgrammer "$@"
fi

echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): the window cannot be shown here."
echo "Start it on a desktop with build/app/ZUNProgrammer, or under Xvfb: xvfb-run build/app/ZUNProgrammer"
echo "Meanwhile, the programming cycle on the virtual programmer:"
demo=build/demo
mkdir -p "$demo"
# A sample image: the TV remote's signature "QXAT1 " followed by 994 bytes of contents.
{ printf 'QXAT1 '; head -c 994 /dev/zero | tr '\0' '\125'; } > "$demo/sample.eep"
build/app/zunprog/zunprog write --port "SIM:$demo/memory.bin" "$demo/sample.eep"
build/app/zunprog/zunprog read --port "SIM:$demo/memory.bin" "$demo/backup.bin"
echo "Backup of the virtual remote's memory: $demo/backup.bin ($(stat -c %s "$demo/backup.bin") bytes)"
