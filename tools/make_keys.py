#!/usr/bin/env python3
"""Writes the keys file "Instructions/keys/Tolvik.txt" from the slot table
of commands.py: the header lines "I" and "2 version", then one line per
slot, its key byte first, a few blanks and the note, CR LF ended.

Usage: make_keys.py APP_CONTENT_FOLDER
"""
import os
import sys

from commands import SLOTS


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    path = os.path.join(sys.argv[1], "Instructions", "keys", "Tolvik.txt")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    lines = ["I", "2 version"] + ["%s    %s" % (key, note) for key, _, note in SLOTS]
    # Latin-1 keeps each key one byte: the quote key's 0xDE among them.
    with open(path, "w", newline="\r\n", encoding="latin-1") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
