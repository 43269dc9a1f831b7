#!/bin/sh
# Runs one sanitizer-build test entry. When every test of the run passed and
# only the leak checker's own thread-suspending tracer crashed ("Tracer
# caught signal"), the leak check never ran. The known cause is the
# sanitizer runtime's guess at a dynamic thread-local block: a block that
# malloc happens to place 16 bytes past a page boundary is taken for an
# older C library's block with a header before it, and the header it reads
# (the allocator's own chunk header) gives a bogus range that the leak scan
# then reads (seen as a crash at a small address such as 0x1470). Where a
# block lands follows the heap's layout, so the same binary and test crash
# the same way on every run, while another layout does not. So the entry
# runs again, at most twice, with wider allocator redzones (every chunk
# moves) and a padded environment, so that the leak check does run. Any
# other failure, a leak report or a sanitizer error among them, stands as
# it is; if the tracer crashes on every layout the entry fails.
#
# Every sanitizer entry starts here, so the passing path starts nothing but
# the entry itself: its output comes back through a pipe into memory and is
# written out by the shell (a temporary file, its removal and a cat cost
# about 0.1 CPU-s and 600 page faults an entry on a virtual machine); only a
# failed run searches its output. The shell is the system's plain one: bash
# cost about 200 page faults and 20 ms more to start, and its mapfile read a
# pipe one byte a call (100 KB of a fuzz run's output, 101,000 reads).
set -u

# run <command>...: runs the entry, its output into `out`, its exit status
# into `rc`, and writes the output out (the command substitution drops its
# trailing newlines; one is written back).
run() {
  out=$("$@" 2>&1)
  rc=$?
  if [ -n "$out" ]; then printf '%s\n' "$out"; fi
}

# The output of the last run, searched by grep -q <pattern>...
output_has() {
  printf '%s\n' "$out" | grep -q "$@"
}

# A passing run: GoogleTest's "[  PASSED  ]", or libFuzzer's closing
# "Done <n> runs in <s> second(s)" (the fuzz targets run under this script
# too). A fuzz target also checks for leaks while it runs, after an input
# that allocated more than it freed; a tracer crash there ends the run
# before its "Done" line with no error found, and counts the same (its
# inputs are random, so the next run's heap differs anyway).
tracer_crashed_after_pass() {
  output_has -E '^\[  PASSED  \]|^Done [0-9]+ runs in |^INFO: Seed: [0-9]+' &&
    output_has 'Tracer caught signal' &&
    output_has 'LeakSanitizer has encountered a fatal error' &&
    ! output_has -e 'ERROR: AddressSanitizer' -e 'ERROR: LeakSanitizer: detected' \
      -e 'runtime error:' -e '^\[  FAILED  \]' -e 'ERROR: libFuzzer'
}

run "$@"
for redzone in 64 128; do
  if [ "$rc" -eq 0 ] || ! tracer_crashed_after_pass; then
    exit "$rc"
  fi
  echo "leak_check_retry: the leak checker's tracer crashed after a passing run;" \
    "running the entry again with redzone=$redzone"
  pad=$(printf "%0$((redzone * 40))d" 0 | tr 0 x)
  run env "ASAN_OPTIONS=${ASAN_OPTIONS:-}:redzone=$redzone" "KAVREL_LEAK_RETRY_PAD=$pad" "$@"
done
exit "$rc"
