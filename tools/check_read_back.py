#!/usr/bin/env python3
# check_read_back.py -- fails on a read of drawn pixels in the program or the
# tests that is not refused under Mesa's no-op driver first.
#
#   tools/check_read_back.py [source root]     the check over src/ and tests/
#   tools/check_read_back.py --cases           the check's verdicts on a table
#
# Most test entries run under the no-op driver (GALLIUM_NOOP), which keeps
# OpenGL's state and errors but draws nothing. A read of a framebuffer, a
# texture or a buffer there returns what nobody drew, so each such call
# (glReadPixels, glReadnPixels, glGetTexImage, glGetnTexImage,
# glGetTextureImage, glGetTextureSubImage, glGetCompressedTexImage,
# glGetBufferSubData, glMapBuffer, glMapBufferRange, with or without ARB),
# and each switch to the feedback or selection mode (glRenderMode with
# GL_FEEDBACK or GL_SELECT: the no-op driver emits no vertex there), must
# follow a call of SYS_gl_require_drawn_pixels within the three lines
# before it, which ends the process there. Comments are not calls.
import os
import re
import sys

CALL = re.compile(r"\bgl(ReadPixels|ReadnPixels|GetTexImage|GetnTexImage|GetTextureImage|GetTextureSubImage|"
                  r"GetCompressedTexImage|GetBufferSubData|MapBuffer|MapBufferRange)(ARB)?\s*\(|"
                  r"\bglRenderMode\s*\(\s*GL_(FEEDBACK|SELECT)\b")
GUARD = "SYS_gl_require_drawn_pixels("
REACH = 3


def code_of(line):
    return line.split("//", 1)[0]


def unguarded(lines):
    """The 1-based numbers of the lines that read back without a guard."""
    out = []
    for i, line in enumerate(lines):
        if CALL.search(code_of(line)) and not any(
                GUARD in code_of(lines[j]) for j in range(max(0, i - REACH), i)):
            out.append(i + 1)
    return out


def check(root):
    bad = 0
    for top in ("src", "tests"):
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    lines = f.read().split("\n")
                for n in unguarded(lines):
                    print(f"{os.path.relpath(path, root)}:{n}: reads pixels back without "
                          f"SYS_gl_require_drawn_pixels before it (tests/support/gl_read_back.h)")
                    bad += 1
    print(f"{bad} unguarded read-back" + ("" if bad == 1 else "s"))
    return 1 if bad else 0


CASES = [
    # (lines, the unguarded line numbers)
    (["glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);"], [1]),
    (["SYS_gl_require_drawn_pixels(\"x\");", "glReadPixels(0, 0, 1, 1, f, t, p);"], []),
    (["SYS_gl_require_drawn_pixels(\"x\");", "a();", "b();", "c();", "glGetTexImage(t, 0, f, y, p);"], [5]),
    (["// glReadPixels(0, 0, 1, 1, f, t, p) in a comment"], []),
    (["// SYS_gl_require_drawn_pixels(\"x\");", "glGetBufferSubDataARB(t, 0, 4, p);"], [2]),
    (["void* m = glMapBufferARB(GL_ARRAY_BUFFER_ARB, GL_READ_ONLY_ARB);"], [1]),
    (["glGetnTexImage (t, 0, f, y, n, p);", "glGetTextureSubImage(t, 0, 0, 0, 0, 1, 1, 1, f, y, n, p);"], [1, 2]),
    # Names and table entries are not calls.
    (["X(glMapBufferARB, PFNGLMAPBUFFERARBPROC, \"GL_ARB_vertex_buffer_object\")",
      "#define glGetBufferSubDataARB SYS_gl.glGetBufferSubDataARB", "if (glGetBufferSubDataARB && ok) {}"], []),
    (["test_gl_read_pixels(0, 0, 1, 1, f, t, p);"], []),
    (["glRenderMode(GL_FEEDBACK);", "glRenderMode( GL_SELECT );", "int n = glRenderMode(GL_RENDER);"], [1, 2]),
]


def cases():
    failed = 0
    for lines, want in CASES:
        got = unguarded(lines)
        if got != want:
            print(f"FAILED: {lines!r}: unguarded {got}, expected {want}")
            failed += 1
    print(f"{len(CASES) - failed} of {len(CASES)} cases")
    return 1 if failed else 0


if __name__ == "__main__":
    if sys.argv[1:] == ["--cases"]:
        sys.exit(cases())
    sys.exit(check(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")))
