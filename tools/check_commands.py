#!/usr/bin/env python3
# check_commands.py -- fails when the shipped menu files, keys file or
# Korean glyph list differ from what the command table of commands.py
# writes through make_lang_menus.py and make_keys.py.
#
#   tools/check_commands.py [source root]
#
# Writes nothing: each file is made in memory and compared byte for byte
# with the one under content/ (the glyph list with tools/korean_glyphs.txt).
# Prints one line per file that differs, with its first differing line, and
# exits 1 when there is any.
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # nothing written into the source tree

import make_keys  # noqa: E402
import make_lang_menus  # noqa: E402

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(HERE)
CONTENT = os.path.join(ROOT, "content")


def first_difference(want, have):
    a, b = want.split(b"\n"), have.split(b"\n")
    for n, (x, y) in enumerate(zip(a, b), 1):
        if x != y:
            return "line %d: table gives %r, file has %r" % (n, x, y)
    return "the table gives %d lines, the file has %d" % (len(a), len(b))


def main():
    files, glyphs = make_lang_menus.outputs()
    files[make_keys.KEYS_FILE] = make_keys.keys_bytes()
    expected = {os.path.join(CONTENT, rel): data for rel, data in files.items()}
    expected[os.path.join(ROOT, "tools", "korean_glyphs.txt")] = glyphs.encode("utf-8")
    bad = 0
    for path, want in sorted(expected.items()):
        try:
            with open(path, "rb") as f:
                have = f.read()
        except OSError as e:
            print("%s: cannot be read (%s)" % (path, e))
            bad += 1
            continue
        if have != want:
            print("%s: differs from tools/commands.py, %s" % (path, first_difference(want, have)))
            bad += 1
    if bad:
        print("%d file(s) differ: run tools/make_lang_menus.py and tools/make_keys.py on content/" % bad)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
