#!/bin/sh
# Remakes the preview's fixtures beside this script with ImageMagick and
# gifsicle (the "fixtures" list of scripts/packages): animations with
# offsets, transparency and disposals 2 and 3, and the frames ImageMagick
# composes from them with -coalesce. The results are committed.
#
#   make-corpus.sh              the committed fixtures
#   make-corpus.sh --large DIR  also a 300-frame 640 x 480 animation in DIR
#                               (not committed: for trying Esc while it opens)
set -eu

large=""
if [ "${1:-}" = "--large" ]; then
    large=$(cd "${2:?folder for the large animation}" && pwd)
fi

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
"$root/scripts/packages" fixtures >/dev/null

convert=/usr/bin/convert
[ -x "$convert" ] || convert=convert

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# A full-screen first frame, then smaller ones at offsets; the second and
# the fourth have a transparent hole.
$convert -size 30x20 xc:'#204080' -fill '#ffffff' -draw 'rectangle 0 0 4 4' f1.gif
$convert -size 10x8 xc:'#e02020' -fill '#00ff00' -draw 'rectangle 3 2 6 5' -transparent '#00ff00' f2.gif
$convert -size 12x6 xc:'#20c040' f3.gif
$convert -size 8x8 xc:'#f0e000' -fill '#000000' -draw 'rectangle 2 2 4 4' -transparent '#000000' f4.gif
$convert -size 6x6 xc:'#a000a0' f5.gif

out=$here
gifsicle --delay 10 --loopcount=0 \
    --disposal=none f1.gif \
    --disposal=background --position 5,4 f2.gif \
    --disposal=previous --position 14,10 f3.gif \
    --disposal=background --position 20,2 f4.gif \
    --disposal=none --position 0,14 f5.gif > "$out/compose.gif"
rm -f "$out"/compose-*.png
$convert "$out/compose.gif" -coalesce PNG32:"$out/compose-%d.png"

if [ -n "$large" ]; then
    i=0
    while [ $i -lt 300 ]; do
        $convert -size 640x480 -seed $i plasma:fractal -colors 256 "frame-$i.gif"
        i=$((i + 1))
    done
    gifsicle --delay 4 --loopcount=0 $(i=0; while [ $i -lt 300 ]; do echo "frame-$i.gif"; i=$((i + 1)); done) \
        > "$large/anim-300x640x480.gif"
fi

{
    echo "Made by make-corpus.sh with:"
    $convert -version | head -1
    gifsicle --version | head -1
} > "$out/VERSIONS.txt"
