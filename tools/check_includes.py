#!/usr/bin/env python3
# check_includes.py -- fails on an include of another folder's header that
# the allow-list in docs/ARCHITECTURE.md does not name.
#
#   tools/check_includes.py [source root]
#
# Reads every .h and .cpp under src/ and resolves each #include to the file
# the compiler would take: a quoted name beside the including file first,
# then under src/ (the include path); an angle-bracket name under src/ only.
# An include that lands in a folder of src/ other than the file's own is
# checked against the folder's rule and the file's own line in the list, so
# "../shell/EVENT.h" and <shell/EVENT.h> count as "shell/EVENT.h". Beside the
# list, only src/platform/ may include the system's OpenGL headers (GL/,
# EGL/, KHR/, SDL_opengl*.h); the others include them through
# platform/sys_gl.h. Prints one line per forbidden include and exits 1 when
# there is any.
import os
import re
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOC = os.path.join(ROOT, "docs", "ARCHITECTURE.md")
SRC = os.path.join(ROOT, "src")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SYSTEM_GL = re.compile(r"^(GL|EGL|KHR|GLES[0-9]*)/|^SDL_opengl")


def read_rules():
    folders, files = {}, {}
    inside = False
    with open(DOC, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if line.startswith("```include-allow-list"):
                inside = True
                continue
            if inside and line.startswith("```"):
                break
            if not inside or not line.strip() or line.lstrip().startswith("#"):
                continue
            if "->" not in line:
                sys.exit(f"{DOC}:{n}: a rule reads '<folder or file> -> <what it may include>'")
            left, right = (s.strip() for s in line.split("->", 1))
            (files if "/" in left else folders)[left] = right.split()
    if not inside:
        sys.exit(f"{DOC}: no include-allow-list block")
    return folders, files


def allowed(target, header, rule):
    for item in rule:
        if item == "*" or item == target or item == header or item == target + "/*":
            return True
    return False


def resolve(path, quote, name):
    """The path under src/ an include names ('shell/EVENT.h'), or None when
    it names a file outside src/ (a system or library header)."""
    tries = [os.path.dirname(path)] if quote == '"' else []
    tries.append(SRC)
    for i, base in enumerate(tries):
        full = os.path.normpath(os.path.join(base, name))
        # A quoted name beside the file counts only where that file exists;
        # under src/ it counts whether or not the header exists yet.
        if i + 1 < len(tries) and not os.path.exists(full):
            continue
        rel = os.path.relpath(full, SRC)
        if rel.startswith(".."):
            return None
        return rel.replace(os.sep, "/")
    return None


def main():
    folders, files = read_rules()
    src_folders = {d for d in os.listdir(SRC) if os.path.isdir(os.path.join(SRC, d))}
    bad = []
    for dirpath, _, names in sorted(os.walk(SRC)):
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, ROOT)
            inner = os.path.relpath(path, SRC)
            own = inner.split(os.sep)[0] if os.sep in inner else inner
            if own not in folders:
                bad.append(f"{rel}: '{own}' has no rule in docs/ARCHITECTURE.md")
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for n, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    quote, name = m.group(1), m.group(2).strip()
                    if quote == "<" and SYSTEM_GL.match(name) and own != "platform":
                        bad.append(f"{rel}:{n}: only platform/ includes <{name}>; include platform/sys_gl.h")
                        continue
                    header = resolve(path, quote, name)
                    if not header or "/" not in header:
                        continue
                    target = header.split("/", 1)[0]
                    if target not in src_folders or target == own:
                        continue
                    if allowed(target, header, folders[own]) or allowed(target, header, files.get(rel, [])):
                        continue
                    bad.append(f"{rel}:{n}: {own} may not include {header} (see docs/ARCHITECTURE.md)")
    for b in bad:
        print(b)
    if bad:
        print(f"{len(bad)} forbidden include(s)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
