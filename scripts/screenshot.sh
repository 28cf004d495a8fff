#!/usr/bin/env bash
# Takes a picture of the main window with some keywords in it:
#   scripts/screenshot.sh <quorlen binary> <output.png> [scale]
# scale (default 1) is handed to Qt as QT_SCALE_FACTOR, on a screen that
# much larger, to see the window as it looks on a high-density display.
# Runs the program on a private virtual screen (Xvfb), types keywords into
# the first two columns, ticks the third and grabs the window's area of the
# screen. Needs xvfb, xdotool and imagemagick (scripts/debian-packages.txt).
set -euo pipefail

if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: $0 <quorlen binary> <output.png> [scale]" >&2
  exit 2
fi
binary=$(realpath "$1")
output=$2
scale=${3:-1}
mkdir -p "$(dirname "$output")"
output=$(realpath "$output")

if [ -z "${QUORLEN_SCREENSHOT_INNER:-}" ]; then
  # Start again inside a fresh X server of our own.
  export QUORLEN_SCREENSHOT_INNER=1
  screen=$(awk -v s="$scale" 'BEGIN { printf "%dx%d", 1280 * s, 800 * s }')
  exec xvfb-run --auto-servernum --server-args="-screen 0 ${screen}x24 -dpi 96" "$0" "$binary" "$output" "$scale"
fi

QT_SCALE_FACTOR=$scale "$binary" &
app=$!
trap 'kill "$app" 2>/dev/null || true' EXIT

window=$(xdotool search --sync --onlyvisible --name '^Tarnwick Quorlen$' | head -n 1)
# There is no window manager to hand the window the keyboard.
xdotool windowfocus --sync "$window"
sleep 1

type_lines() {
  local first=1
  for line in "$@"; do
    [ $first -eq 1 ] || xdotool key Return
    first=0
    xdotool type --delay 5 -- "$line"
  done
}

# The focus starts in Memo1; Tab goes on to CheckBox1, then Memo2.
type_lines "red" "blue" "green" "white"
xdotool key Tab Tab
type_lines "running shoes" "trainers" "sneakers"
xdotool key Tab Tab
type_lines "for women" "for men"
# Tick slot 3's Use box with the space bar.
xdotool key Tab space
sleep 1

eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$output"
echo "wrote $output (${WIDTH}x${HEIGHT} at ${X},${Y})"
