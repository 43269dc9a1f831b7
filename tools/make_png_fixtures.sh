#!/usr/bin/env bash
# Writes the small PNG files of tests/data/textures/ with ImageMagick, from
# pixel values written out here, so that the image tests decode files made
# by a real encoder. The tests hold the same pixel values. Run it by hand
# after changing a picture; the files are committed.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/tests/data/textures"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
# No time stamps, comments or background: the files stay the same run to run.
quiet="-define png:exclude-chunks=date,time,tEXt,zTXt,bKGD"
nogamma="-define png:exclude-chunks=date,time,tEXt,zTXt,bKGD,gAMA,cHRM,sRGB,iCCP"

# 4 x 2 colour picture, top row first.
cat > "$work/rgb.ppm" <<'P'
P3
4 2
255
10 20 30  128 64 200  255 255 255  0 0 0
250 5 100  60 180 90  33 66 99  200 150 100
P
# The same colours with alpha.
cat > "$work/rgba.pam" <<'P'
P7
WIDTH 4
HEIGHT 2
DEPTH 4
MAXVAL 255
TUPLTYPE RGB_ALPHA
ENDHDR
P
printf '\x0a\x14\x1e\xff\x80\x40\xc8\x80\xff\xff\xff\x00\x00\x00\x00\x40' >> "$work/rgba.pam"
printf '\xfa\x05\x64\x0a\x3c\xb4\x5a\xc8\x21\x42\x63\xff\xc8\x96\x64\x01' >> "$work/rgba.pam"
# The colour picture with one transparent pixel (third of the top row, black).
cat > "$work/cutout.pam" <<'P'
P7
WIDTH 4
HEIGHT 2
DEPTH 4
MAXVAL 255
TUPLTYPE RGB_ALPHA
ENDHDR
P
printf '\x0a\x14\x1e\xff\x80\x40\xc8\xff\x00\x00\x00\x00\x00\x00\x00\xff' >> "$work/cutout.pam"
printf '\xfa\x05\x64\xff\x3c\xb4\x5a\xff\x21\x42\x63\xff\xc8\x96\x64\xff' >> "$work/cutout.pam"
# 4 x 2 grey picture.
cat > "$work/grey.pgm" <<'P'
P2
4 2
255
0 50 128 255
17 99 200 240
P
# 4 x 1 grey picture of the four levels of 2 bits.
cat > "$work/grey2.pgm" <<'P'
P2
4 1
255
0 85 170 255
P
# 16 x 16 gradient: red 16 x, green 16 y, blue 8 (x + y), alpha 255 - 15 x.
{
  printf 'P7\nWIDTH 16\nHEIGHT 16\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n'
  for y in $(seq 0 15); do for x in $(seq 0 15); do
    printf "\\x$(printf %02x $((16 * x)))\\x$(printf %02x $((16 * y)))\\x$(printf %02x $((8 * (x + y))))\\x$(printf %02x $((255 - 15 * x)))"
  done; done
} > "$work/gradient.pam"

convert "$work/rgb.ppm" $quiet -define png:color-type=2 -define png:bit-depth=8 "$out/rgb8.png"
convert "$work/rgb.ppm" $nogamma -define png:color-type=2 -define png:bit-depth=8 "$out/rgb8_nogamma.png"
convert "$work/rgba.pam" $quiet -define png:color-type=6 -define png:bit-depth=8 "$out/rgba8.png"
convert "$work/rgb.ppm" $quiet -define png:color-type=2 -define png:bit-depth=16 "$out/rgb16.png"
convert "$work/rgb.ppm" $quiet -define png:color-type=3 "$out/palette.png"
convert "$work/cutout.pam" $quiet -type PaletteAlpha "$out/palette_trns.png"
convert "$work/grey.pgm" $quiet -define png:color-type=0 -define png:bit-depth=8 "$out/grey8.png"
convert "$work/grey.pgm" -set gamma 1.0 -define png:exclude-chunks=date,time,tEXt,zTXt,bKGD,cHRM,sRGB \
  -define png:color-type=0 -define png:bit-depth=8 "$out/grey8_linear.png"
convert "$work/grey2.pgm" $quiet -define png:color-type=0 -define png:bit-depth=2 "$out/grey2.png"
convert "$work/gradient.pam" $quiet -define png:color-type=6 -define png:bit-depth=8 -interlace PNG "$out/interlaced.png"
