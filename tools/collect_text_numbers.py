#!/usr/bin/env python3
"""Collects the language text numbers that the design notes name.

Usage: collect_text_numbers.py NOTES_FOLDER > tools/text_numbers.txt

Reads every .md file of the folder and writes, one a line and in order,
each number that the notes use as an entry of the language text table:
"text 602", "texts 800 to 804 and 44", "entries 385, 406 and 407",
"text number 1200 + w" (with the range the notes give for w), "stl.text[1200]
to stl.text[1255]", and the label column of the data-group table. The
language files must define every one of them (tests/shell checks the
English file against the list).
"""
import os
import re
import sys

NUM = r"\d+"
LIST = r"\d+(?:\s*(?:,|and|to|-|–)\s*\d+)*"


def expand(text):
    """'800 to 804 and 44' -> [800..804, 44]."""
    out = []
    parts = re.split(r"\s*(?:,|and)\s*", text)
    for p in parts:
        m = re.match(r"(\d+)\s*(?:to|-|–)\s*(\d+)$", p.strip())
        if m:
            a, b = int(m.group(1)), int(m.group(2))
            if a <= b and b - a < 400:
                out.extend(range(a, b + 1))
        elif p.strip().isdigit():
            out.append(int(p.strip()))
    return out


def collect(folder):
    found = set()
    pats = [
        r"(?:language |)texts? (?:number |entry |entries |)(" + LIST + ")",
        r"text (?:number|entry) (" + NUM + ")",
        r"entr(?:y|ies) (" + LIST + r")(?: of (?:the language text table|`stl\.text`))",
        r"`stl\.text`(?:\s*\[| entr(?:y|ies) )(" + LIST + ")",
        r"stl\.text\[(" + NUM + r")\]`?\s*(?:to|-)\s*`?stl\.text\[(" + NUM + r")\]",
        r"stl\.text\[(" + NUM + r")\]",
        r"label (?:language |)text (" + NUM + ")",
        r"labels?: language texts? (" + LIST + ")",
    ]
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".md"):
            continue
        for line in open(os.path.join(folder, name), encoding="utf-8"):
            for p in pats:
                for m in re.finditer(p, line):
                    if m.lastindex == 2:
                        found.update(range(int(m.group(1)), int(m.group(2)) + 1))
                    else:
                        found.update(expand(m.group(1)))
            # Names of slots: "text 1200 + n" and "texts 1200 to 1294".
            for m in re.finditer(r"1200 \+ (?:n|w|en|b|`en`)", line):
                found.update(range(1200, 1256))
            # The data-group table: "| group | label | mask | ..."
            m = re.match(r"\| (\d+) \| (\d+) \| \"[.x]{8}\" \|", line)
            if m:
                found.add(int(m.group(2)))
    return sorted(n for n in found if 0 <= n < 1400)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    for n in collect(sys.argv[1]):
        print(n)
