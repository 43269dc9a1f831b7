#!/usr/bin/env python3
# test_check_includes.py -- the include check (tools/check_includes.py) run
# on a small source tree built from the table below: one file per row, each
# with one include, and an allow-list that uses every form of rule. Every
# row's verdict and every idle rule must come out as the table says, and
# nothing else may.
#
#   tests/tools/test_check_includes.py <path of check_includes.py>
import os
import subprocess
import sys
import tempfile

CHECKER = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "tools", "check_includes.py")

# The allow-list of the tree. Lines marked IDLE must be reported as allowing
# nothing (line number, left entry, item), all others must not.
ALLOW_LIST = [
    ("platform ->", None),
    ("core     -> platform", None),
    ("shell    -> *", None),
    ("nav      -> core platform", None),
    ("scenery  -> core platform", None),
    ("# The drawing folders, once.", None),
    ("nav scenery -> shell/texman.h", None),
    ("# A file family: every file of the map, however many.", None),
    ("src/nav/map*.cpp -> shell/EVENT.h", None),
    ("# A header the folder already may include.", None),
    ("src/nav/map*.cpp -> shell/texman.h", ("src/nav/map*.cpp", "shell/texman.h")),
    ("# A file that is gone.", None),
    ("src/scenery/gone.cpp -> shell/MENUS.h", ("src/scenery/gone.cpp", "shell/MENUS.h")),
    ("# A folder given a header no file of it takes.", None),
    ("scenery -> shell/HL_BTN.h", ("scenery", "shell/HL_BTN.h")),
]

# Headers of our own the rows include (each a file of the tree).
OWN_HEADERS = ["shell/EVENT.h", "shell/texman.h", "shell/HL_GRAPH.h", "shell/MENUS.h", "shell/HL_BTN.h",
               "platform/sys_gl.h", "core/gl.h", "scenery/fin_scn.h"]

OK, PLATFORM, FORBIDDEN = "ok", "platform header", "forbidden"

# (file under src/, the include line, verdict, why)
CASES = [
    # The platform's headers, in every spelling, outside platform/.
    ("core/a.cpp", "#include <GL/gl.h>", PLATFORM, "OpenGL, angled"),
    ("core/a.cpp", '#include "GL/gl.h"', PLATFORM, "OpenGL, quoted"),
    ("core/a.cpp", "#include <GL/glext.h>", PLATFORM, "OpenGL's extensions"),
    ("core/a.cpp", "#include <EGL/egl.h>", PLATFORM, "EGL"),
    ("core/a.cpp", '#include "KHR/khrplatform.h"', PLATFORM, "Khronos types, quoted"),
    ("core/a.cpp", "#include <gl.h>", PLATFORM, "OpenGL without its folder"),
    ("core/a.cpp", "#include <SDL2/SDL_opengl.h>", PLATFORM, "SDL's OpenGL header with its folder"),
    ("core/a.cpp", '#include "SDL2/SDL.h"', PLATFORM, "SDL with its folder, quoted"),
    ("core/a.cpp", "#include <SDL.h>", PLATFORM, "SDL without its folder"),
    ("core/a.cpp", '#include "SDL_opengl.h"', PLATFORM, "SDL's OpenGL header without its folder, quoted"),
    ("core/a.cpp", "#include <AL/al.h>", PLATFORM, "OpenAL"),
    ("core/a.cpp", '#include "AL/alc.h"', PLATFORM, "OpenAL's context calls, quoted"),
    ("core/a.cpp", "#include <al.h>", PLATFORM, "OpenAL without its folder"),
    ("core/a.cpp", "#include <espeak-ng/speak_lib.h>", PLATFORM, "speech"),
    ("core/a.cpp", "#include <unistd.h>", PLATFORM, "POSIX"),
    ("core/a.cpp", '#include "unistd.h"', PLATFORM, "POSIX, quoted"),
    ("core/a.cpp", "#include <sys/mman.h>", PLATFORM, "POSIX, in sys/"),
    ("core/a.cpp", "  #  include <sys/stat.h>", PLATFORM, "POSIX, spaced directive"),
    ("core/a.cpp", "#include <pthread.h>", PLATFORM, "POSIX threads"),
    ("core/a.cpp", "#include <dlfcn.h>", PLATFORM, "POSIX dynamic loading"),
    ("core/a.cpp", "#include <fcntl.h>", PLATFORM, "POSIX file control"),
    ("core/a.cpp", "#include <netinet/in.h>", PLATFORM, "POSIX sockets"),
    ("core/a.cpp", "#include <arpa/inet.h>", PLATFORM, "POSIX address conversion"),
    ("shell/a.cpp", '#include "SDL2/SDL_opengl.h"', PLATFORM, "a folder that may include all of ours still may not"),
    ("nav/a.cpp", "#include <dirent.h>", PLATFORM, "any folder but platform/"),
    # The same headers inside platform/.
    ("platform/a.cpp", "#include <SDL2/SDL.h>", OK, "the platform layer"),
    ("platform/a.cpp", '#include "GL/gl.h"', OK, "the platform layer, quoted"),
    ("platform/a.cpp", "#include <unistd.h>", OK, "the platform layer's POSIX"),
    ("platform/a.cpp", "#include <AL/al.h>", OK, "the platform layer's OpenAL"),
    # The standard libraries, and our own headers that sound like a platform one.
    ("core/a.cpp", "#include <cstdio>", OK, "C++ standard"),
    ("core/a.cpp", "#include <stdio.h>", OK, "C standard"),
    ("core/a.cpp", "#include <signal.h>", OK, "C standard, not POSIX alone"),
    ("core/a.cpp", "#include <time.h>", OK, "C standard"),
    ("core/a.cpp", '#include "gl.h"', OK, "core/gl.h beside the file: ours"),
    ("core/a.cpp", '#include "platform/sys_gl.h"', OK, "OpenGL through the platform layer"),
    # Another folder's headers, by every spelling.
    ("core/a.cpp", '#include "../shell/EVENT.h"', FORBIDDEN, "relative path"),
    ("core/a.cpp", "#include <shell/EVENT.h>", FORBIDDEN, "angled"),
    ("core/a.cpp", '#include "shell/EVENT.h"', FORBIDDEN, "from src/"),
    ("core/a.cpp", '#include "../platform/sys_gl.h"', OK, "the folder's rule names platform"),
    # A rule for several folders and one header.
    ("nav/a.cpp", '#include "shell/texman.h"', OK, "nav is on the drawing rule's left"),
    ("scenery/a.cpp", '#include "../shell/texman.h"', OK, "so is scenery, by a relative path"),
    ("nav/a.cpp", "#include <shell/HL_GRAPH.h>", FORBIDDEN, "a header the rule does not name"),
    ("core/a.cpp", '#include "shell/texman.h"', FORBIDDEN, "core is not on the rule's left"),
    ("nav/a.cpp", '#include "../scenery/fin_scn.h"', FORBIDDEN, "another folder nav has no rule for"),
    # A rule for a file family.
    ("nav/map_a.cpp", '#include "shell/EVENT.h"', OK, "the family's first file"),
    ("nav/map_b.cpp", '#include "../shell/EVENT.h"', OK, "a file the family gains by a split"),
    ("nav/map_c.cpp", '#include "shell/texman.h"', OK, "the drawing rule takes it before the family's"),
    ("nav/route.cpp", '#include "shell/EVENT.h"', FORBIDDEN, "a file outside the family"),
]


def build_tree(root, allow_list, cases):
    os.makedirs(os.path.join(root, "docs"))
    with open(os.path.join(root, "docs", "ARCHITECTURE.md"), "w") as f:
        f.write("# Folders of the include check's cases\n\n```include-allow-list\n")
        for line, _ in allow_list:
            f.write(line + "\n")
        f.write("```\n")
    for h in OWN_HEADERS:
        os.makedirs(os.path.join(root, "src", os.path.dirname(h)), exist_ok=True)
        with open(os.path.join(root, "src", h), "w") as f:
            f.write("#pragma once\n")
    # One file per row: a row's file name gets the row's number, so that
    # every finding names its row ('core/a.cpp' of row 7 is core/a_7.cpp;
    # the map family keeps its stem).
    files = []
    for i, (path, line, _, _) in enumerate(cases):
        stem, ext = os.path.splitext(path)
        rel = f"{stem}_{i}{ext}"
        full = os.path.join(root, "src", rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(line + "\n")
        files.append("src/" + rel)
    return files


def run(root):
    out = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
    return out.returncode, out.stdout.splitlines(), out.stderr


def main():
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        files = build_tree(tmp, ALLOW_LIST, CASES)
        code, lines, err = run(tmp)
        if err:
            failures.append(f"the check wrote to stderr: {err.strip()}")
        findings = [l for l in lines if not l.endswith("idle rule(s)")]
        for rel, (path, line, verdict, why) in zip(files, CASES):
            mine = [l for l in findings if l.startswith(rel + ":")]
            got = OK
            if any("only platform/ includes" in l for l in mine):
                got = PLATFORM
            elif any("may not include" in l for l in mine):
                got = FORBIDDEN
            if got != verdict or len(mine) > (verdict != OK):
                failures.append(f"{path}: '{line.strip()}' ({why}): expected {verdict}, got {got}: {mine}")
        # Each idle rule once, by its line of the list (the block starts on
        # the document's fourth line).
        idle = [l for l in findings if l.startswith("docs/")]
        for n, (line, expect) in enumerate(ALLOW_LIST, 4):
            said = [l for l in idle if l.startswith(f"docs/ARCHITECTURE.md:{n}:")]
            want = [f"docs/ARCHITECTURE.md:{n}: '{expect[0]} -> {expect[1]}' allows no include"] if expect else []
            if len(said) != len(want) or any(not s.startswith(w) for s, w in zip(said, want)):
                failures.append(f"rule '{line}': expected {want or 'no finding'}, got {said}")
        row_lines = [l for l in findings if l.startswith("src/")]
        expected_rows = sum(1 for c in CASES if c[2] != OK)
        if len(row_lines) != expected_rows:
            failures.append(f"{len(row_lines)} findings on files, {expected_rows} expected")
        if code != 1:
            failures.append(f"exit status {code} with findings, 1 expected")

    # The allowed rows alone, with no idle rule, pass with nothing said.
    with tempfile.TemporaryDirectory() as tmp:
        build_tree(tmp, [(l, e) for l, e in ALLOW_LIST if e is None], [c for c in CASES if c[2] == OK])
        code, lines, err = run(tmp)
        if code != 0 or lines or err:
            failures.append(f"a clean tree: exit status {code}, said {lines} {err.strip()}")

    for f in failures:
        print(f)
    print(f"{len(CASES)} cases, {len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
