#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Equipe Vazevuz
# SPDX-License-Identifier: GPL-3.0-or-later

# Renders the SVG sources in this folder to the bitmaps the program loads.
# The outputs are committed, so the build never needs a renderer; run this after
# editing an SVG. Same tools, same bytes: nothing time- or host-dependent is written.
set -euo pipefail

need=()
command -v rsvg-convert >/dev/null || need+=(librsvg2-bin)
command -v convert >/dev/null || need+=(imagemagick)
if ((${#need[@]})); then
    sudo=; [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -q
    $sudo apt-get install -y -q --no-install-recommends "${need[@]}"
fi

cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The 16 colours of the standard Windows/VGA palette; the small glyph and icon are
# mapped onto exactly these so they look the same on any display depth.
convert xc:'#000000' xc:'#800000' xc:'#008000' xc:'#808000' \
        xc:'#000080' xc:'#800080' xc:'#008080' xc:'#c0c0c0' \
        xc:'#808080' xc:'#ff0000' xc:'#00ff00' xc:'#ffff00' \
        xc:'#0000ff' xc:'#ff00ff' xc:'#00ffff' xc:'#ffffff' +append "$tmp/vga.png"

# Screens scaled to 150 % and more get "name@2x" pictures: the same recipe on the same
# source at twice the pixels (OK glyph: its own source, drawn for that grid).
# render SOURCE.svg [zoom]: the renderer's PNG on standard output.
render() {
    rsvg-convert --zoom "${2:-1}" "$1"
}

# Flattened, metadata-free baseline JPEG.
jpeg() {
    render "$1.svg" "${3:-1}" | convert png:- -background white -flatten -alpha off -strip \
        -interlace none -sampling-factor 2x2 -quality 90 "JPEG:$2.jpg"
}
jpeg sky sky
jpeg about about
jpeg sky sky@2x 2
jpeg about about@2x 2

# White is the transparent key of the crystal: antialiased edge pixels that come out
# almost white would show as a pale fringe once white is keyed out, so make them white.
# At 2x the keyed outline's steps are half a pixel of the 1x picture, fine enough to keep
# the key and the program's one way of drawing a keyed picture.
for zoom in 1 2; do
    out=crystal.bmp; [ "$zoom" = 1 ] || out=crystal@${zoom}x.bmp
    render crystal.svg "$zoom" | convert png:- -background white -flatten -alpha off \
        -fuzz 6% -fill white -opaque white -strip -type truecolor "BMP3:$out"
done

# Palette type with at most 16 colours makes the BMP writer use 4 bits per pixel.
for glyph in okglyph okglyph@2x; do
    render "$glyph.svg" | convert png:- -background '#808000' -flatten -alpha off \
        +dither -remap "$tmp/vga.png" -strip -type palette "BMP3:$glyph.bmp"
done

# Icon: colours remapped with the alpha kept aside (remap would drop it), alpha cut to
# on/off, and every transparent pixel set to one colour so it takes a single palette slot.
rsvg-convert icon.svg | convert png:- \
    \( -clone 0 -alpha off +dither -remap "$tmp/vga.png" \) \
    \( -clone 0 -alpha extract -threshold 50% \) \
    -delete 0 -compose CopyOpacity -composite -background black -alpha background \
    -strip -define png:exclude-chunks=date,time -define png:bit-depth=4 PNG8:icon.png
convert icon.png -strip ICO:icon.ico
for size in 64 128; do
    rsvg-convert -w "$size" -h "$size" icon.svg | convert png:- -strip \
        -define png:exclude-chunks=date,time "PNG32:icon-$size.png"
done

# Guard against a different ImageMagick choosing another layout: the program relies on these.
bmp_layout() {
    local bits comp
    bits=$(od -An -tu2 -j28 -N2 "$1" | tr -d ' ')
    comp=$(od -An -tu4 -j30 -N4 "$1" | tr -d ' ')
    if [ "$bits" != "$2" ] || [ "$comp" != 0 ]; then
        echo "$1: $bits bits per pixel, compression $comp; expected $2, 0" >&2
        exit 1
    fi
}
bmp_layout crystal.bmp 24
bmp_layout crystal@2x.bmp 24
bmp_layout okglyph.bmp 4
bmp_layout okglyph@2x.bmp 4
