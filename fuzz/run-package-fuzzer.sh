#!/usr/bin/env bash
# Builds the package reader's libFuzzer target with clang and runs it for SECONDS (default 600).
# Not part of CI. Findings land in fuzz/crash-*; the growing corpus in fuzz/corpus/.
#   fuzz/run-package-fuzzer.sh 600
set -euo pipefail
seconds="${1:-600}"
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(dirname "$here")"
build="${ZUN_FUZZ_BUILD:-$repo/build-fuzz}"
mkdir -p "$build" "$here/corpus"
bash "$repo/scripts/install-deps.sh" fuzz

# The POSIX build of the reader: every source but the Windows layer's.
sources=()
for file in "$repo"/archive/src/*.cpp "$repo"/codepage/src/*.cpp; do
  [[ "$file" == *_win.cpp ]] || sources+=("$file")
done

clang++ -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I "$repo/archive/include" -I "$repo/archive/src" -I "$repo/codepage/include" \
  "$here/package_reader_fuzzer.cpp" "${sources[@]}" \
  -lz -o "$build/package_reader_fuzzer"

# Unpacking writes files; a memory file system keeps that from dominating the run.
export TMPDIR="${TMPDIR:-/dev/shm}"
cd "$here"
exec "$build/package_reader_fuzzer" -max_total_time="$seconds" -max_len=8192 -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$here/crash-" "$here/corpus" "$here/seeds"
