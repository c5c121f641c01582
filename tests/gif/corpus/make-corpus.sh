#!/bin/sh
# Remakes the GIF test corpus beside this script with ImageMagick, gifsicle
# and netpbm (the "fixtures" list of scripts/packages). The results are
# committed, so the tests need none of these tools.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
"$root/scripts/packages" fixtures

# /usr/bin/convert by name: a wrapper earlier on PATH may stand in for it.
convert=/usr/bin/convert
[ -x "$convert" ] || convert=convert

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Source pictures drawn here.
$convert -size 40x30 xc:'#d02020' -fill '#2040e0' -draw 'circle 20 15 20 4' f1.png
$convert -size 40x30 xc:'#d02020' -fill '#20c040' -draw 'rectangle 8 6 32 24' f2.png
$convert -size 40x30 xc:'#d02020' -fill '#f0f0f0' -draw 'polygon 20,3 37,27 3,27' f3.png
$convert -size 40x30 xc:'#102030' -fill '#ffcc00' -draw 'circle 12 12 12 3' g1.png
$convert -size 40x30 xc:'#304050' -fill '#00ccff' -draw 'circle 28 18 28 8' g2.png
$convert -size 48x32 gradient:'#ff0000-#0000ff' grad.png

out=$here
# 87a, one frame, global table only.
$convert rose: -colors 64 "GIF87:$out/87a-rose.gif"
pngtopam f1.png | pnmquant 16 2>/dev/null | pamtogif > "$out/87a-pamtogif.gif"

# Animations: one shared table, then local tables per frame.
$convert -delay 10 -loop 0 f1.png f2.png f3.png +map "$out/anim-global.gif"
$convert -delay 25 g1.png g2.png f1.png "$out/anim-local.gif"

# Loop counts.
gifsicle --loopcount=3 "$out/anim-global.gif" > "$out/loop-3.gif"
gifsicle --loopcount=65535 "$out/anim-global.gif" > "$out/loop-65535.gif"
gifsicle --no-loopcount "$out/anim-global.gif" > "$out/loop-none.gif"

# Interlaced pictures of the heights where the passes begin and end.
for h in 1 2 3 4 5 9 17; do
    $convert -size 13x$h gradient:'#000000-#ffffff' -colors 16 g.gif
    gifsicle --interlace g.gif > "$out/interlaced-h$h.gif"
done
$convert grad.png -colors 32 -interlace GIF "$out/interlaced-convert.gif"

# Transparency.
gifsicle --transparent=0 "$out/anim-local.gif" > "$out/transparent-index0.gif"
$convert f3.png -transparent '#f0f0f0' "$out/transparent-white.gif"

# Disposal methods on separate frames.
$convert g1.png g1.gif
$convert g2.png g2.gif
$convert f1.png ff1.gif
$convert f2.png ff2.gif
gifsicle --delay 5 --disposal=none g1.gif --disposal=asis g2.gif \
    --disposal=background ff1.gif --disposal=previous ff2.gif > "$out/disposal.gif"

# Comments: before an image (a frame's) and ImageMagick's own.
gifsicle --comment "a comment before the image" "$out/anim-global.gif" > "$out/comment-frame.gif"
$convert -comment "written by convert -comment" f1.png "$out/comment-convert.gif"

# Uncompressed data: frequent clear codes.
pngtopam f2.png | pnmquant 8 2>/dev/null | pamtogif -nolzw > "$out/nolzw.gif"

# Minimum code sizes 2, 4 and 8.
$convert grad.png -colors 2 "$out/colors-2.gif"
$convert grad.png -colors 16 "$out/colors-16.gif"
$convert logo: -resize 120x90 -colors 256 "$out/colors-256.gif"

# Noise: the code table passes 4094 many times.
$convert -size 200x200 xc: +noise Random -colors 256 "$out/noise-200.gif"

# Pictures to insert (true colour, palette bitmaps, alpha).
$convert rose: -resize 40x26 -quality 85 "$out/insert-true.jpg"
$convert rose: -resize 40x26 -colors 200 -type Palette BMP3:"$out/insert-8bit.bmp"
$convert rose: -resize 40x26 -colors 16 -type Palette BMP3:"$out/insert-4bit.bmp"
$convert rose: -resize 40x26 -monochrome BMP3:"$out/insert-mono.bmp"
$convert rose: -resize 40x26 -type TrueColor BMP3:"$out/insert-24bit.bmp"
$convert -size 32x24 xc:none -fill '#20a020' -draw 'circle 16 12 16 2' "$out/insert-alpha.png"
$convert -size 16x16 xc:none -fill '#a02020' -draw 'rectangle 3 3 12 12' "$out/insert-icon.ico"

{
    echo "Made by make-corpus.sh with:"
    $convert -version | head -1
    gifsicle --version | head -1
    pamtogif -version 2>&1 | grep -i 'netpbm' | head -1 || true
} > "$out/VERSIONS.txt"
du -ch "$out"/*.gif "$out"/*.jpg "$out"/*.bmp "$out"/*.png "$out"/*.ico | tail -1
