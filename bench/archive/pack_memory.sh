#!/bin/sh
# Peak memory of `zunprog pack` beside `tar czf` on the same folders, in one run: folders of 10 and
# 100 documents of 1 MB (compressed streams and page text, as PDF files hold) and 40 images of
# 2 KiB each. Packing writes each record into the package's file as it goes, so its peak should
# not grow with the package.
#
#   bench/archive/pack_memory.sh build/app/zunprog/zunprog [WORK_FOLDER]
set -eu
zunprog=$(realpath "$1")
work=${2:-$(mktemp -d)}
mkdir -p "$work"
cd "$work"

make_folder() {  # folder documents
    mkdir -p "$1"
    i=0
    while [ "$i" -lt "$2" ]; do
        {
            printf '%%PDF-1.4\n'
            while :; do
                printf 'stream\n'
                head -c 16384 /dev/urandom
                printf '\nendstream\n'
                yes 'BT /F1 12 Tf 72 712 Td (instrukcja obslugi pilota TV SAT DVD) Tj ET' | head -c 16384
            done
        } 2>/dev/null | head -c 1000000 >"$1/doc$i.pdf"
        i=$((i + 1))
    done
    i=0
    while [ "$i" -lt 40 ]; do
        head -c 2048 /dev/urandom >"$1/remote$i.eep"
        i=$((i + 1))
    done
}

peak() {  # command...: the peak resident memory in KiB
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1
}

[ -d f10 ] || make_folder f10 10
[ -d f100 ] || make_folder f100 100
startup=$(peak "$zunprog" --help)
printf '| folder | zunprog pack | tar czf | zunprog start-up |\n|---|---|---|---|\n'
for folder in f10 f100; do
    rm -f "$folder.eez" "$folder.tgz"
    packed=$(peak "$zunprog" pack "$folder" "$work/$folder.eez")
    tarred=$(peak tar czf "$folder.tgz" "$folder")
    printf '| %s (%s) | %s KiB | %s KiB | %s KiB |\n' "$folder" "$(du -sh "$folder" | cut -f1)" "$packed" "$tarred" "$startup"
done
