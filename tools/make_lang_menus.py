#!/usr/bin/env python3
"""Writes the menu files "Tolvik.txt" of the seven languages and the glyph
list of the Korean menu, from the command table of commands.py: each label
says what its command id does, and the key hint after it is the key that
the keys file gives that command.

Usage: make_lang_menus.py APP_CONTENT_FOLDER

A menu file is CR LF text: "I", the version line "1 ...", one line of notes,
then one block per menu in menu-index order: the menu line "<parent code>
<title>" (0 for a menu on the bar, else 300 x parent menu + parent item),
the item lines "<command id> <label>", and an empty line. "-" makes a
separator, "[" starts the key hint drawn at the right edge. Menus 7 to 13
hold the run-time lists of the scenery region (airport maps, ramp starts,
take-offs, visual and instrument approaches, VOR and NDB starts); the
program fills their items.

The Korean menu gives every title and label as glyph numbers into the
glyph sheet "korean/menu_text.png" (13 x 13 cells, 40 a row; column 39 is
never used, since its cell would run past the sheet's 512 texels). This
script numbers the distinct syllables of KOREAN below and writes them, one
"<number> <syllable>" a line, to tools/korean_glyphs.txt, from which
gen_korean_glyphs draws the sheet at build time.
"""
import os
import sys

from commands import COMMANDS, MENUS, hint

HERE = os.path.dirname(os.path.abspath(__file__))
COPIES = ["french", "german", "italian", "spanish", "portugese"]
MAX_GLYPHS = 19     # a label is shorter than 40 bytes: 19 glyph pairs
GLYPHS_PER_ROW = 40


def english_label(code):
    """A menu item's English label: what the command does, then the key
    that runs it, taken from the keys table."""
    label = COMMANDS[code][1]
    key = hint(code)
    return label + "  " + key if key else label


def item_pairs(items, label_of):
    pairs = []
    for item in items:
        if isinstance(item, tuple):
            pairs.append(item)
        else:
            pairs.append((item, label_of(item)))
    return pairs


ENGLISH = [(parent, title, item_pairs(items, english_label)) for parent, title, _, items in MENUS]
KOREAN = [(title, [label for _, label in item_pairs(items, lambda c: COMMANDS[c][2])])
          for _, _, title, items in MENUS]


def text_bytes(lines):
    """A menu file's bytes: ASCII lines, each CR LF ended."""
    return ("\r\n".join(lines) + "\r\n").encode("ascii")


def menu_lines(menus):
    lines = ["I", "1 version of the menus", "menus of the bar, then the run-time lists 7 to 13"]
    for parent, title, items in menus:
        lines.append("%d %s" % (parent, title))
        for code, label in items:
            if len(label) >= 40:
                sys.exit("make_lang_menus: label too long: %s" % label)
            lines.append("%d %s" % (code, label))
        lines.append("")
    return lines


class Glyphs:
    def __init__(self):
        self.number = {}

    def of(self, ch):
        if ch not in self.number:
            n = len(self.number)
            n += n // (GLYPHS_PER_ROW - 1)  # skip every column 39
            self.number[ch] = n
        return self.number[ch]

    def label(self, text):
        if text in ("-", "="):
            return text
        nums = [str(self.of(ch)) for ch in text]
        if len(nums) > MAX_GLYPHS:
            sys.exit("make_lang_menus: Korean label too long: %s" % text)
        return " ".join(nums)


GLYPHS_FILE = os.path.join(HERE, "korean_glyphs.txt")


def outputs():
    """What the writer makes: a map from each menu file's path below the
    content folder to its bytes, and the glyph list's text."""
    english = text_bytes(menu_lines(ENGLISH))
    files = {}
    for lang in ["english"] + COPIES:
        files[os.path.join("Resources", "menus", lang, "Tolvik.txt")] = english

    g = Glyphs()
    korean = []
    assert len(KOREAN) == len(ENGLISH)
    for (parent, _, items), (title, labels) in zip(ENGLISH, KOREAN):
        assert len(items) == len(labels), title
        korean.append((parent, g.label(title), [(code, g.label(l)) for (code, _), l in zip(items, labels)]))
    files[os.path.join("Resources", "menus", "korean", "Tolvik.txt")] = text_bytes(menu_lines(korean))
    glyphs = "# glyph number and character of the Korean menu sheet; written by make_lang_menus.py\n"
    for ch, n in sorted(g.number.items(), key=lambda kv: kv[1]):
        glyphs += "%d %s\n" % (n, "space" if ch == " " else ch)
    return files, glyphs


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    files, glyphs = outputs()
    for rel, data in files.items():
        path = os.path.join(sys.argv[1], rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    with open(GLYPHS_FILE, "w", encoding="utf-8") as f:
        f.write(glyphs)


if __name__ == "__main__":
    main()
