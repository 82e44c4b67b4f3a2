#!/usr/bin/env bash
# Runs a command (for ctest and the tests' scripts: Wine with a Windows program) and passes on what
# it printed once it has ended. Wine starts services on the program's behalf (the device manager,
# for a serial port) that inherit its output and outlive it; a caller reading the output through a
# pipe to its end would wait for them. Here they hold files that nobody waits on.
set -u
out="$(mktemp)"
err="$(mktemp)"
trap 'rm -f "$out" "$err"' EXIT
"$@" >"$out" 2>"$err" </dev/null
status=$?
cat "$out"
cat "$err" >&2
exit "$status"
