"""gen_common.py -- what the header generators share: write the generated
text, or with --check only compare it with the committed file."""
import sys


def write_or_check(header, text, script):
    """Writes 'text' to 'header'; with the one argument --check, exits with a
    message when the committed header differs instead."""
    if sys.argv[1:] == ["--check"]:
        try:
            current = open(header, encoding="utf-8").read()
        except OSError:
            current = ""
        if current != text:
            sys.exit(f"{header} is stale: run tools/{script}")
        return
    if sys.argv[1:]:
        sys.exit(f"usage: {script} [--check]")
    with open(header, "w", encoding="utf-8") as f:
        f.write(text)
