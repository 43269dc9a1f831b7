#!/usr/bin/env python3
"""Start-up profile: a first start in a fresh copy of the app folder, step by step.

Each run starts the program headless in a fresh copy (as bench/startup_time.py
does) and stamps every progress line the program prints as it arrives (each is
flushed as it is announced). A step's time is the wall time from its line to
the next line. Then:
  first frame  from the last announced step ("Will init flight vars.") to the
               end of the first drawn frame: a SIGTERM is sent at that line,
               the first frame completes, and the shut-down's first write of a
               file in the copy stamps its end (the earliest change time of a
               file written after the line);
  total        from the start to the end of the first drawn frame;
  peak RSS     the process's peak resident memory (its whole life: start-up,
               the first frame and the shut-down, which allocates little);
  page faults and CPU time (user and kernel), of the whole life as well.
Each step's wall time is split, for the main thread, into its time on a CPU,
its time waiting for a CPU (the machine's load) and the rest ("other": asleep
or blocked: a wait for a worker, a lock, the disk, the driver), from the
scheduler's counts in /proc/<pid>/schedstat at each line.
The table gives the median of the runs for every step, in the order of the
first run. A step's row holds the loads it announces inside it ("Loading
bitmap ...", "Loading sound ..."); the tiles' lines share two rows, summed
over the tiles: their reads (from "Will read scenery file ..." on, with the
images the tile loads) and their finishing ("Will bucket ..." to "Did
bucket ..."). The machine's load average is printed before and after.
Usage: bench/startup_profile.py [--kit-alone] [--each] [app folder (default build/app)] [runs (default 5)]
  --kit-alone  leave out the demo area's tiles (see startup_time.py)
  --each       also print each run's steps, as they came
Run it on two cores with: taskset -c 0,1 nice bench/startup_profile.py
"""
import os
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from startup_time import LAST_STEP, fresh_copy  # noqa: E402

LAST = LAST_STEP.decode().strip()
TILE_LINE = re.compile(r"^(.*?)(?:file )?lat=\s*-?\d+,\s*lon=\s*-?\d+\.$")


TILE_FINISH = ("Will bucket", "Will build NAVAIDs", "Will find tex layers", "Did bucket")


def row_name(line, current):
    """The table row a progress line's time goes to: the lines of a load
    ("Loading bitmap ...", "Loading sound ...") fold into the step they come
    in, and the lines of each tile into two rows for all the tiles."""
    if line.startswith("Loading ") and current is not None:
        return current
    if TILE_LINE.match(line):
        if line.startswith("Will read scenery file"):
            return "first region: the tiles' reads (DSF, their images)"
        if line.startswith(TILE_FINISH):
            return "first region: the tiles' finishing (buckets, layers)"
    return line


def files_after(root, since_ns):
    """Earliest change time, in ns, of a file under root changed after since_ns."""
    best = None
    for r, _, files in os.walk(root):
        for f in files:
            try:
                st = os.stat(os.path.join(r, f))
            except OSError:
                continue
            t = max(st.st_mtime_ns, st.st_ctime_ns)
            if t > since_ns and (best is None or t < best):
                best = t
    return best


def main_thread_times(pid):
    """The main thread's time on a CPU and waiting for one, in ns (the
    scheduler's own counts); zeros when they cannot be read."""
    try:
        with open("/proc/%d/schedstat" % pid) as f:
            on_cpu, queued, _ = f.read().split()
        return int(on_cpu), int(queued)
    except (OSError, ValueError):
        return 0, 0


def one_run(app, kit_alone):
    with tempfile.TemporaryDirectory(prefix="kavrel_profile_") as d:
        fresh_copy(app, d, kit_alone)
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
        t0 = time.time_ns()
        p = subprocess.Popen([os.path.join(d, "Tolvik")], cwd=d, env=env, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL)
        lines = []  # (text, stamp ns, main thread's CPU ns, its run-queue wait ns)
        while True:
            raw = p.stdout.readline()
            if not raw:
                p.wait()
                raise SystemExit("the program ended before its last start-up step:\n" +
                                 "\n".join(l[0] for l in lines))
            lines.append((raw.decode(errors="replace").rstrip("\r\n"), time.time_ns()) + main_thread_times(p.pid))
            if lines[-1][0] == LAST:
                break
        t_last = lines[-1][1]
        p.send_signal(signal.SIGTERM)
        _, status, usage = os.wait4(p.pid, 0)
        p.returncode = os.waitstatus_to_exitcode(status)
        if p.returncode != 0:
            raise SystemExit("exit status %d after SIGTERM" % p.returncode)
        t_frame = files_after(d, t_last)
        if t_frame is None:
            raise SystemExit("the shut-down wrote no file: no end of the first frame to read")
        # (row, wall s, main thread on a CPU s, waiting for a CPU s), in
        # order; the last step's split is not known (the thread has ended).
        steps, raw, current = [], [], None
        ends = [(l[1], l[2], l[3]) for l in lines[1:]] + [(t_frame, None, None)]
        for (text, t, cpu, queued), (t_next, cpu_next, queued_next) in zip(lines, ends):
            current = row_name(text, current) if text != LAST else LAST + " + first frame"
            split = (None, None) if cpu_next is None else ((cpu_next - cpu) / 1e9, (queued_next - queued) / 1e9)
            steps.append((current, (t_next - t) / 1e9) + split)
            raw.append((text, (t_next - t) / 1e9) + split)
        return {
            "steps": steps,
            "raw": raw,
            "launch": (lines[0][1] - t0) / 1e9,
            "launch_split": (lines[0][2] / 1e9, lines[0][3] / 1e9),
            "first_frame": (t_frame - t_last) / 1e9,
            "total": (t_frame - t0) / 1e9,
            "rss_mb": usage.ru_maxrss / 1024.0,
            "faults": usage.ru_minflt + usage.ru_majflt,
            "cpu": usage.ru_utime + usage.ru_stime,
            "sys": usage.ru_stime,
        }


def main():
    args = sys.argv[1:]
    kit_alone = "--kit-alone" in args
    each = "--each" in args
    args = [a for a in args if a not in ("--kit-alone", "--each")]
    app = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "build", "app")
    runs = int(args[1]) if len(args) > 1 else 5
    if not os.path.exists(os.path.join(app, "Tolvik")):
        raise SystemExit("no program at %s: build first (cmake --build build)" % app)
    cores = len(os.sched_getaffinity(0))
    load_before = os.getloadavg()
    results = [one_run(app, kit_alone) for _ in range(runs)]
    load_after = os.getloadavg()

    order, per_row = [], {}  # row -> per run [wall, cpu, queued]
    for r in results:
        sums = {}
        for name, wall, cpu, queued in r["steps"]:
            if name not in sums:
                sums[name] = [0.0, 0.0, 0.0]
                if name not in per_row:
                    order.append(name)
                    per_row[name] = []
            sums[name][0] += wall
            sums[name][1] = None if cpu is None or sums[name][1] is None else sums[name][1] + cpu
            sums[name][2] = None if queued is None or sums[name][2] is None else sums[name][2] + queued
        for name, v in sums.items():
            per_row[name].append(v)

    def row(name, runs):
        wall = [v[0] for v in runs]
        split = ""
        if all(v[1] is not None for v in runs):
            cpu, queued = statistics.median(v[1] for v in runs), statistics.median(v[2] for v in runs)
            blocked = statistics.median(v[0] - v[1] - v[2] for v in runs)
            split = " %7.3f %7.3f %7.3f" % (cpu, queued, blocked)
        print("%-54s %8.3f %7.3f %7.3f%s" % (name[:54], statistics.median(wall), min(wall), max(wall), split))

    if each:
        for i, r in enumerate(results):
            print("run %d: total %.3f s, first frame %.3f s, peak RSS %.0f MB" %
                  (i + 1, r["total"], r["first_frame"], r["rss_mb"]))
            for name, wall, cpu, queued in r["raw"]:
                split = "" if cpu is None else " (on a CPU %.3f, waiting for one %.3f)" % (cpu, queued)
                print("  %8.3f  %s%s" % (wall, name, split))
    print("runs: %d on %d cores%s; load average %.1f before, %.1f after" %
          (runs, cores, " (the kit alone: no demo tiles)" if kit_alone else "", load_before[0], load_after[0]))
    print("%-54s %8s %7s %7s %7s %7s %7s" % ("step (median of the runs; main thread's split)", "wall s", "min",
                                            "max", "cpu s", "queue s", "other s"))
    row("(program launch to its first line)", [[r["launch"], r["launch_split"][0], r["launch_split"][1]]
                                               for r in results])
    for name in order:
        row(name, per_row[name])
    tot = [r["total"] for r in results]
    ff = [r["first_frame"] for r in results]
    rss = [r["rss_mb"] for r in results]
    print("%-54s %8.3f %7.3f %7.3f" % ("of which the first frame", statistics.median(ff), min(ff), max(ff)))
    print("%-54s %8.3f %7.3f %7.3f" % ("TOTAL: start to the first drawn frame", statistics.median(tot), min(tot),
                                       max(tot)))
    print("peak resident memory: median %.0f MB (max %.0f MB)" % (statistics.median(rss), max(rss)))
    print("page faults: median %d; CPU time: median %.2f s, of which the kernel's %.2f s" %
          (statistics.median(r["faults"] for r in results), statistics.median(r["cpu"] for r in results),
           statistics.median(r["sys"] for r in results)))


if __name__ == "__main__":
    main()
