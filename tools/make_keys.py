#!/usr/bin/env python3
"""Writes the keys file "Instructions/keys/Tolvik.txt" from the slot table
of commands.py: the header lines "I" and "2 version", then one line per
slot, its key byte first, a few blanks and the note, CR LF ended.

Usage: make_keys.py APP_CONTENT_FOLDER
"""
import os
import sys

from commands import SLOTS


KEYS_FILE = os.path.join("Instructions", "keys", "Tolvik.txt")


def keys_bytes():
    """The keys file's bytes: CR LF lines, Latin-1, which keeps each key one
    byte (the quote key's 0xDE among them)."""
    lines = ["I", "2 version"] + ["%s    %s" % (key, note) for key, _, note in SLOTS]
    return ("\r\n".join(lines) + "\r\n").encode("latin-1")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    path = os.path.join(sys.argv[1], KEYS_FILE)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(keys_bytes())


if __name__ == "__main__":
    main()
