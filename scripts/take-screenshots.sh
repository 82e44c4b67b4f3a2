#!/usr/bin/env bash
# Takes the screenshots in docs/: the built program under Xvfb with a window manager, driven
# with xdotool, in Polish and in English. Needs a build (scripts/build-and-run.sh builds one).
#   scripts/take-screenshots.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
build=${1:-build}
needed=(xvfb openbox xdotool imagemagick x11-utils)
missing=()
for p in "${needed[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
cmake --build "$build" --target ZUNProgrammer zunprog

# A program folder as a user has it: the program, its language files, three packages.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
demo="$scratch/Piloty"
mkdir -p "$demo"
cp "$build/app/ZUNProgrammer" "$demo/"
cp -r "$build/app/lang" "$demo/"
image() {  # signature, file
  { printf '%s' "$1"; head -c 2042 /dev/zero | tr '\0' '\132'; } > "$2"
}
mkdir -p "$demo/src"
image 'QXAT1 ' "$demo/src/TV.eep"; image 'QXAT2 ' "$demo/src/TV_2.eep"
printf '%%PDF-1.4\n' > "$demo/src/TV.pdf"
"$build/app/zunprog/zunprog" pack "$demo/src" "$demo/TV.eez" > /dev/null
rm -rf "$demo/src"; mkdir -p "$demo/src"
image 'QXAS1 ' "$demo/src/SAT.eep"; "$build/app/zunprog/zunprog" pack "$demo/src" "$demo/SAT.eez" > /dev/null
rm -rf "$demo/src"; mkdir -p "$demo/src"
image 'QXAD1 ' "$demo/src/DVD.eep"; "$build/app/zunprog/zunprog" pack "$demo/src" "$demo/DVD.eez" > /dev/null
rm -rf "$demo/src"

export DISPLAY=:97
Xvfb "$DISPLAY" -screen 0 900x760x24 > /dev/null 2>&1 &
xvfb=$!
sleep 1
openbox > /dev/null 2>&1 &
wm=$!
sleep 0.5
program=0

# The active window with its frame.
shot() {
  sleep 1.2
  import -frame -window "$(xdotool getactivewindow)" "$repo/docs/$1.png"
  echo "docs/$1.png"
}
start() {  # language file, arguments...
  local language=$1; shift
  printf '[Language]\r\nLang=%s\r\n[Config]\r\nCOM=2\r\n' "$demo/lang/$language.lng" > "$demo/ZUNProgrammer.ini"
  (cd "$demo" && exec ./ZUNProgrammer "$@" > /dev/null 2>&1) &
  program=$!
  xdotool search --sync --onlyvisible --name 'ZUN Programmer' > /dev/null
  sleep 1
}
stop() {
  kill "$program" 2> /dev/null || true
  wait "$program" 2> /dev/null || true
}
# An open menu of the main window: the screen around the window's top left corner, as the menu
# is a window of its own and may reach past the main window's edge.
menu_shot() {
  sleep 1.2
  local id X Y WIDTH HEIGHT SCREEN WINDOW
  id=$(xdotool search --onlyvisible --name 'ZUN Programmer - \[' | head -n 1)
  eval "$(xdotool getwindowgeometry --shell "$id")"
  import -window root -crop "460x290+$((X - 4))+$((Y - 24))" +repage "$repo/docs/$1.png"
  echo "docs/$1.png"
}
# The screen around the main window and its frame, with what opens over it (a box, a list).
screen_shot() {
  sleep 1.2
  local id x y w h
  id=$(xdotool search --onlyvisible --name 'ZUN Programmer - \[' | head -n 1)
  eval "$(xdotool getwindowgeometry --shell "$id" | sed -n 's/^\(X\|Y\|WIDTH\|HEIGHT\)=/G\1=/p')"
  x=$((GX > 60 ? GX - 60 : 0)); y=$((GY > 55 ? GY - 55 : 0)); w=$((GWIDTH + 120)); h=$((GHEIGHT + 70))
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$repo/docs/$1.png"
  echo "docs/$1.png"
}
# Clicks at a point of the main window's client area.
click() {
  local id
  id=$(xdotool search --onlyvisible --name 'ZUN Programmer - \[' | head -n 1)
  xdotool mousemove --window "$id" "$1" "$2" click 1
}

for language in Polski English; do
  suffix=$([ "$language" = Polski ] && echo pl || echo en)
  start "$language"
  shot "main-empty-$suffix"
  click 15 10    # the file menu
  menu_shot "menu-file-$suffix"
  xdotool key Escape
  sleep 0.5
  click 30 226   # the third package of the list: TV.eez
  shot "main-tv-$suffix"
  click 176 34   # the language button of the tool bar
  shot "language-dialog-$suffix"
  xdotool key Escape
  sleep 0.5
  click 206 34   # the about button of the tool bar
  shot "about-$suffix"
  xdotool key Escape
  stop
done
start Polski /i
click 103 10   # the help menu, with its help entry in this mode
sleep 0.5
xdotool key Down Return
shot "help"
xdotool key Escape
sleep 0.5
click 130 345  # the compression tab
shot "main-compression-pl"
# The file-name box still holds the housing list's mask: "Kompresuj" refuses it, writing nothing.
click 69 529   # "Kompresuj"
screen_shot "compression-bad-name-pl"
xdotool key Return
sleep 0.5
click 351 38   # the port box: the system's serial devices are looked for now
screen_shot "port-list-pl"
xdotool key Escape
stop
kill "$wm" "$xvfb" 2> /dev/null || true
