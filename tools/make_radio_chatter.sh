#!/usr/bin/env bash
# make_radio_chatter.sh -- speaks the made-up radio calls of
# radio_chatter.txt into 22050 Hz, 16-bit PCM WAV files with espeak-ng.
# Usage: make_radio_chatter.sh <calls file> <output folder>
set -euo pipefail
calls=$1
out=$2
mkdir -p "$out"
command -v espeak-ng >/dev/null || { echo "make_radio_chatter: espeak-ng is missing (tools/deps.sh installs it)" >&2; exit 1; }

while IFS='|' read -r file voice pitch speed text; do
  case "$file" in ''|'#'*) continue ;; esac
  espeak-ng -v "$voice" -p "$pitch" -s "$speed" -w "$out/$file.tmp" "$text"
  # The program plays only 22050 Hz PCM: check what espeak-ng wrote.
  fmt=$(od -An -tu2 -j20 -N2 "$out/$file.tmp" | tr -d ' ')
  rate=$(od -An -tu4 -j24 -N4 "$out/$file.tmp" | tr -d ' ')
  if [ "$fmt" != 1 ] || [ "$rate" != 22050 ]; then
    echo "make_radio_chatter: $file came out as format $fmt at $rate Hz, not PCM at 22050 Hz" >&2
    rm -f "$out/$file.tmp"
    exit 1
  fi
  mv "$out/$file.tmp" "$out/$file"
done < "$calls"
