#!/usr/bin/env bash
# Redraws the pictures in resources/: the logo (120x29, 24-bit RGB, a white word
# mark on the window's #2C3E50; 240x58 as logo@2x.png) and the program icon
# rendered from icon.svg (16x16 as icon.png, plus 32, 48 and 128 pixels;
# 32-bit RGBA).
# The results are committed, so the build never runs this.
# Needs: imagemagick, librsvg2-bin, fonts-dejavu-core (scripts/setup.sh).
set -euo pipefail
res=$(cd "$(dirname "$0")/../resources" && pwd)
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

for tool in convert rsvg-convert; do
  command -v "$tool" >/dev/null || { echo "draw_pictures: $tool is missing; run scripts/setup.sh" >&2; exit 1; }
done
[ -r "$font" ] || { echo "draw_pictures: cannot read $font; run scripts/setup.sh" >&2; exit 1; }

# The word mark is trimmed to its ink and centred, so it sits in the middle of
# the frame whatever the font's ascent and descent metrics say. -strip keeps
# time stamps out, so an unchanged picture redraws to the same bytes.
# logo@2x.png is the same mark drawn at twice the size for high-density
# screens, not the small one enlarged.
for scale in 1 2; do
  name=logo.png
  [ "$scale" -eq 1 ] || name=logo@${scale}x.png
  convert -background '#2C3E50' -fill white -font "$font" -pointsize $((19 * scale)) label:Tarnwick \
    -trim +repage -gravity center -extent $((120 * scale))x$((29 * scale)) \
    -alpha off -strip PNG24:"$res/$name"
done

for size in 16 32 48 128; do
  name=icon-$size.png
  [ "$size" -eq 16 ] && name=icon.png
  rsvg-convert -w "$size" -h "$size" "$res/icon.svg" | convert png:- -strip PNG32:"$res/$name"
done
