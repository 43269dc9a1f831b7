#!/usr/bin/env python3
# test_cases.py -- which GoogleTest cases each build's ctest entries run.
#
#   tools/test_cases.py list BUILD...          one line per case an entry runs:
#                                              "<build>\t<entry>\t<Suite.Case>"
#   tools/test_cases.py compare OLD NEW        two saved listings: the cases
#                                              run in some build, old and new
#   tools/test_cases.py plain-check BUILD      the plain build runs every case
#                                              the sanitizer build cannot
#                                              judge (see below)
#
# Reads each build's entries from `ctest --show-only=json-v1`, lists each
# test executable's cases once (--gtest_list_tests) and applies each entry's
# --gtest_filter to them as GoogleTest does ('*' and '?', positive patterns,
# then '-' and the negative ones). DISABLED_ cases (helpers a test starts in
# a child process) run in no entry and are left out; a build's compiled
# cases that no entry runs are printed as "<build>\t-\t<case>".
#
# compare prints the counts and fails when a case run by the old builds is
# run by none of the new ones, or a compiled case is run by no build.
#
# plain-check fails when a test that counts heap allocations
# (test_alloc_count, which the sanitizers' allocator hides) or draws fewer
# random cases under the sanitizers (TEST_SANITIZED_SHARE) is not run by an
# entry of the plain build: those the ASan+UBSan build cannot judge in full.
import fnmatch
import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def entries(build):
    out = subprocess.run([os.environ.get("CTEST", "ctest"), "--test-dir", build, "--show-only=json-v1"],
                         check=True, capture_output=True, text=True).stdout
    return json.loads(out)["tests"]


def gtest_program(command):
    """The GoogleTest executable and filter of an entry's command, else None."""
    for i, arg in enumerate(command):
        if arg.startswith("--gtest_filter="):
            return command[i - 1], arg[len("--gtest_filter="):]
    return None


def list_cases(program):
    out = subprocess.run([program, "--gtest_list_tests"], check=True, capture_output=True,
                         text=True, cwd=os.path.dirname(program)).stdout
    cases, suite = [], ""
    for line in out.splitlines():
        if not line.strip():
            continue
        name = line.split("#")[0].strip()
        if line.startswith(" "):
            cases.append(suite + name)
        else:
            suite = name
    return [c for c in cases if "DISABLED_" not in c]


def gtest_match(name, flt):
    positive, _, negative = flt.partition("-")
    def any_of(patterns):
        return any(fnmatch.fnmatchcase(name, p) for p in patterns.split(":") if p)
    return any_of(positive or "*") and not any_of(negative)


def build_cases(build):
    """(entry, case) pairs each entry runs, and the compiled cases no entry runs."""
    listed, runs = {}, []
    for e in entries(build):
        pf = gtest_program(e["command"])
        if not pf:
            continue
        program, flt = pf
        if program not in listed:
            listed[program] = list_cases(program)
        runs += [(e["name"], c) for c in listed[program] if gtest_match(c, flt)]
    ran = {c for _, c in runs}
    unrun = sorted({c for cs in listed.values() for c in cs} - ran)
    return runs, unrun


def cmd_list(builds):
    for b in builds:
        tag = os.path.basename(os.path.normpath(b))
        runs, unrun = build_cases(b)
        for entry, case in runs:
            print("%s\t%s\t%s" % (tag, entry, case))
        for case in unrun:
            print("%s\t-\t%s" % (tag, case))
    return 0


def load(path):
    runs, unrun = {}, set()
    with open(path) as f:
        for line in f:
            build, entry, case = line.rstrip("\n").split("\t")
            if entry == "-":
                unrun.add(case)
            else:
                runs.setdefault(build, []).append(case)
    return runs, unrun


def cmd_compare(old_path, new_path):
    bad = 0
    old, old_unrun = load(old_path)
    new, new_unrun = load(new_path)
    for label, runs in (("old", old), ("new", new)):
        for build, cases in sorted(runs.items()):
            print("%s %s: %d case runs, %d distinct cases" % (label, build, len(cases), len(set(cases))))
        every = [set(c) for c in runs.values()]
        print("%s: %d distinct cases in some build, %d in more than one" % (
            label, len(set().union(*every)), sum(1 for c in set().union(*every)
                                                  if sum(c in s for s in every) > 1)))
    old_all = set().union(*[set(c) for c in old.values()])
    new_all = set().union(*[set(c) for c in new.values()])
    for case in sorted(old_all - new_all):
        print("LOST: %s (run by the old builds, by none of the new)" % case)
        bad = 1
    for case in sorted(new_all - old_all):
        print("new: %s (run by none of the old builds)" % case)
    for label, unrun, every in (("old", old_unrun, old_all), ("new", new_unrun, new_all)):
        for case in sorted(unrun - every):
            print("UNRUN (%s): %s is compiled but run by no build" % (label, case))
            bad = 1
    print("the same cases run" if old_all == new_all else "the cases run differ")
    return bad


TEST_MACRO = re.compile(r"^[ \t]*TEST(?:_F|_P)?\(\s*(\w+)\s*,\s*(\w+)", re.M)


def judged_by_plain_only():
    """Suite.Case of every test whose body counts allocations or draws fewer cases under sanitizers."""
    found = []
    tests = os.path.join(ROOT, "tests")
    for folder in sorted(os.listdir(tests)):
        path = os.path.join(tests, folder)
        if not os.path.isdir(path):
            continue
        for name in sorted(os.listdir(path)):
            if not name.endswith(".cpp"):
                continue
            with open(os.path.join(path, name), encoding="utf-8", errors="replace") as f:
                text = f.read()
            heads = list(TEST_MACRO.finditer(text))
            for i, m in enumerate(heads):
                body = text[m.end():heads[i + 1].start() if i + 1 < len(heads) else len(text)]
                if "DISABLED_" in m.group(0):
                    continue
                if "test_alloc_count" in body or "TEST_SANITIZED_SHARE" in body:
                    found.append(("%s/%s" % (folder, name), m.group(1) + "." + m.group(2)))
    return found


def cmd_plain_check(build):
    runs, _ = build_cases(build)
    ran = {c for _, c in runs}
    def run(case):
        whole = re.compile(r"(^|/)%s(/|$)" % re.escape(case))
        return any(whole.search(c) for c in ran)
    bad = 0
    wanted = judged_by_plain_only()
    for source, case in wanted:
        if not run(case):
            print("%s: %s counts allocations or draws fewer cases under the sanitizers, "
                  "and no plain entry runs it (list it in KAVREL_PLAIN_ONLY or "
                  "KAVREL_PLAIN_ALSO in tests/CMakeLists.txt)" % (source, case))
            bad = 1
    print("%d plain entries run %d cases; %d cases the sanitizers cannot judge in full, %s" % (
        len({e for e, _ in runs}), len(ran), len(wanted), "one missing or more" if bad else "all run here"))
    return bad


def main(argv):
    if len(argv) >= 2 and argv[0] == "list":
        return cmd_list(argv[1:])
    if len(argv) == 3 and argv[0] == "compare":
        return cmd_compare(argv[1], argv[2])
    if len(argv) == 2 and argv[0] == "plain-check":
        return cmd_plain_check(argv[1])
    sys.stderr.write("usage: test_cases.py list BUILD... | compare OLD NEW | plain-check BUILD\n")
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
