#!/usr/bin/env python3
# check_includes.py -- fails on an include of another folder's header that
# the allow-list in docs/ARCHITECTURE.md does not name, on a platform header
# included outside src/platform/, and on a rule that allows nothing.
#
#   tools/check_includes.py [source root]
#
# Reads every .h and .cpp under src/ and resolves each #include to the file
# the compiler would take: a quoted name beside the including file first,
# then under src/ (the include path); an angle-bracket name under src/ only.
# An include that lands in a folder of src/ other than the file's own is
# checked against the rules that name the file's folder or the file, so
# "../shell/EVENT.h" and <shell/EVENT.h> count as "shell/EVENT.h".
#
# A rule reads '<left> -> <right>'. The left names one or more folders, or
# one or more files under src/ ('src/nav/1_map*.cpp': '*' matches within a
# name, so a file family split in several takes one rule). The right names
# folders ('*' any), headers ('shell/texman.h') or a folder's every header
# ('shell/*'). Rules that name the same folder or file add up.
#
# Beside the list, only src/platform/ includes the system's platform headers
# (SDL, OpenGL, OpenAL, speech, POSIX), in any spelling: quoted or angled,
# with or without their folder ("SDL2/SDL_opengl.h", <SDL_opengl.h>,
# "GL/gl.h", <sys/mman.h>, <unistd.h>). A name that is a file of src/ is ours
# whatever it is called.
#
# A rule that allows nothing is reported too, so that the list says what is
# true: a header on the right that no include of the files or folders on
# its left takes, or that their folder's rule allows already. (Folders on
# the right of a folder's rule say what the folder may include; they are
# not checked for use.)
#
# Prints one line per finding and exits 1 when there is any.
import fnmatch
import os
import re
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOC = os.path.join(ROOT, "docs", "ARCHITECTURE.md")
SRC = os.path.join(ROOT, "src")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

# The platform's headers by their first folder ("SDL2/SDL.h", "GL/gl.h",
# "sys/mman.h") and by their bare names ("SDL_opengl.h", "unistd.h", "gl.h"
# where the include path reaches inside the folder).
PLATFORM_FOLDERS = {
    "SDL", "SDL2", "SDL3",                                 # SDL
    "GL", "GLES", "GLES2", "GLES3", "EGL", "KHR", "GLFW",   # OpenGL and its window glue
    "AL", "OpenAL",                                        # OpenAL
    "espeak", "espeak-ng",                                 # speech
    "sys", "netinet", "arpa", "net", "linux",              # POSIX and the kernel's
}
PLATFORM_NAMES = {
    "gl.h", "glext.h", "glu.h", "glx.h", "glxext.h", "egl.h", "eglext.h", "khrplatform.h",
    "al.h", "alc.h", "alext.h", "efx.h", "speak_lib.h", "espeak_ng.h",
    # POSIX headers outside the C and C++ standard libraries.
    "unistd.h", "fcntl.h", "dirent.h", "dlfcn.h", "pthread.h", "poll.h", "netdb.h", "termios.h",
    "semaphore.h", "sched.h", "spawn.h", "glob.h", "fnmatch.h", "pwd.h", "grp.h", "syslog.h",
    "strings.h", "libgen.h", "regex.h", "aio.h", "mqueue.h", "wordexp.h", "utime.h", "ifaddrs.h",
}
PLATFORM_NAME_PREFIXES = ("SDL",)  # SDL.h, SDL_opengl.h, SDL_audio.h, ...


def platform_header(name):
    """True when an include names one of the system's platform headers."""
    parts = name.replace("\\", "/").lstrip("./").split("/")
    if len(parts) > 1 and parts[0] in PLATFORM_FOLDERS:
        return True
    base = parts[-1]
    if len(parts) == 1 and (base in PLATFORM_NAMES or base.startswith(PLATFORM_NAME_PREFIXES)):
        return True
    return False


class Rule:
    def __init__(self, line_no, left, right):
        self.line_no = line_no
        self.left = left    # folders, or file patterns under src/
        self.right = right  # folders, headers, '<folder>/*', '*'
        self.used = set()   # (left entry, right item) pairs an include took


def read_rules():
    rules = []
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
                sys.exit(f"{DOC}:{n}: a rule reads '<folders or files> -> <what they may include>'")
            left, right = (s.split() for s in line.split("->", 1))
            if not left:
                sys.exit(f"{DOC}:{n}: a rule names the folders or files it is for")
            files = [x for x in left if "/" in x]
            if files and len(files) != len(left):
                sys.exit(f"{DOC}:{n}: a rule names folders or files, not both")
            rules.append(Rule(n, left, right))
    if not inside:
        sys.exit(f"{DOC}: no include-allow-list block")
    return rules


def allows(item, target, header):
    return item == "*" or item == target or item == header or item == target + "/*"


def resolve(path, quote, name):
    """The path under src/ an include names ('shell/EVENT.h') and whether that
    file exists, or (None, False) when it names a file outside src/."""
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
            return None, False
        return rel.replace(os.sep, "/"), os.path.isfile(full)
    return None, False


def main():
    rules = read_rules()
    folder_rules = [r for r in rules if "/" not in r.left[0]]
    file_rules = [r for r in rules if "/" in r.left[0]]
    named_folders = {x for r in folder_rules for x in r.left}
    src_folders = {d for d in os.listdir(SRC) if os.path.isdir(os.path.join(SRC, d))}
    bad = []
    for dirpath, _, names in sorted(os.walk(SRC)):
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, ROOT).replace(os.sep, "/")
            inner = os.path.relpath(path, SRC)
            own = inner.split(os.sep)[0] if os.sep in inner else inner
            if own not in named_folders:
                bad.append(f"{rel}: '{own}' has no rule in docs/ARCHITECTURE.md")
                continue
            # The rules for this file: its folder's first, then its own.
            mine = [(r, own) for r in folder_rules if own in r.left]
            mine += [(r, p) for r in file_rules for p in r.left if fnmatch.fnmatchcase(rel, p)]
            with open(path, encoding="utf-8", errors="replace") as f:
                for n, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    quote, name = m.group(1), m.group(2).strip()
                    header, ours = resolve(path, quote, name)
                    if not ours and own not in ("platform", "pluginmgr") and platform_header(name):
                        spelt = f"<{name}>" if quote == "<" else f'"{name}"'
                        bad.append(f"{rel}:{n}: only platform/ includes {spelt}; "
                                   "call the platform layer (platform/sys_gl.h for OpenGL)")
                        continue
                    if not header or "/" not in header:
                        continue
                    target = header.split("/", 1)[0]
                    if target not in src_folders or target == own:
                        continue
                    taken = next(((r, x, item) for r, x in mine for item in r.right
                                  if allows(item, target, header)), None)
                    if taken:
                        r, x, item = taken
                        r.used.add((x, item))
                        continue
                    bad.append(f"{rel}:{n}: {own} may not include {header} (see docs/ARCHITECTURE.md)")
    # Rules that allow nothing: every header they name, and every item of a
    # file's rule, must be what some include of theirs takes.
    for r in rules:
        for x in r.left:
            for item in r.right:
                if item == "*" or ("/" not in item and r in folder_rules):
                    continue
                if (x, item) not in r.used:
                    bad.append(f"docs/ARCHITECTURE.md:{r.line_no}: '{x} -> {item}' allows no include "
                               "(none is made, or the folder's rule allows it already)")
    for b in bad:
        print(b)
    if bad:
        print(f"{len(bad)} forbidden include(s) or idle rule(s)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
