#!/usr/bin/env python3
"""Start-up time of the program, headless, in a fresh copy of the app folder.

For each run it measures, from the moment the program is started:
  steps   until the last start-up step is announced ("Will init flight vars.");
          the first flying frame begins right after it,
  closed  until the program has ended after a SIGTERM sent at that moment:
          the close is seen in the first frame, which completes, then the
          shut-down writes both preference files; so this bounds the time to
          the first flying frame from above.
Usage: bench/startup_time.py [--kit-alone] [app folder (default build/app)] [runs (default 5)]
  --kit-alone  the copy leaves out the demo area's tiles, so the first region
               is six default tiles: the start-up of the scenery kit alone.
"""
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

LAST_STEP = b"Will init flight vars.\n"
DEMO_TILES = os.path.join("Custom Scenery", "Tolvik Default Demo Area", "Earth nav data", "+30-120")


def fresh_copy(app, dest, kit_alone):
    for root, dirs, files in os.walk(app):
        rel = os.path.relpath(root, app)
        if kit_alone and rel == os.path.dirname(DEMO_TILES) and os.path.basename(DEMO_TILES) in dirs:
            dirs.remove(os.path.basename(DEMO_TILES))
        os.makedirs(os.path.join(dest, rel), exist_ok=True)
        for f in files:
            src, dst = os.path.join(root, f), os.path.join(dest, rel, f)
            try:
                os.link(src, dst)
            except OSError:
                shutil.copy2(src, dst)
    prefs = os.path.join(dest, "Resources", "Preferences")
    os.makedirs(prefs, exist_ok=True)
    body = "%6d%6d%6d%6d%6d%6d%12.6f%12.6f" % (1024, 768, 32, 0, 0, 1, 0.02, 0.02)
    with open(os.path.join(prefs, "Kavrel 8 Resolution.prf"), "wb") as f:
        f.write(b"I\r\n804 version\r\n" + body.encode())


def one_run(app, kit_alone):
    with tempfile.TemporaryDirectory(prefix="kavrel_startup_") as d:
        fresh_copy(app, d, kit_alone)
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
        t0 = time.monotonic()
        p = subprocess.Popen([os.path.join(d, "Tolvik")], cwd=d, env=env, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL)
        seen = b""
        while LAST_STEP not in seen:
            line = p.stdout.readline()
            if not line:
                p.wait()
                raise SystemExit("the program ended before its last start-up step:\n" + seen.decode())
            seen += line
        t1 = time.monotonic()
        p.send_signal(signal.SIGTERM)
        rc = p.wait(timeout=60)
        t2 = time.monotonic()
        if rc != 0:
            raise SystemExit("exit status %d after SIGTERM" % rc)
        return t1 - t0, t2 - t0


def main():
    args = sys.argv[1:]
    kit_alone = "--kit-alone" in args
    args = [a for a in args if a != "--kit-alone"]
    app = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "build", "app")
    runs = int(args[1]) if len(args) > 1 else 5
    if not os.path.exists(os.path.join(app, "Tolvik")):
        raise SystemExit("no program at %s: build first (cmake --build build)" % app)
    steps, closed = [], []
    for _ in range(runs):
        s, c = one_run(app, kit_alone)
        steps.append(s)
        closed.append(c)
    print("runs: %d%s" % (runs, " (the kit alone: no demo tiles)" if kit_alone else ""))
    print("start-up to the last announced step: median %.3f s (min %.3f, max %.3f)"
          % (statistics.median(steps), min(steps), max(steps)))
    print("start-up, first flying frame and shut-down: median %.3f s (min %.3f, max %.3f)"
          % (statistics.median(closed), min(closed), max(closed)))


if __name__ == "__main__":
    main()
