#!/usr/bin/env bash
# Runs one sanitizer-build test entry. When every test of the run passed and
# only the leak checker's own thread-suspending tracer crashed while
# stopping the process's threads at exit ("Tracer caught signal"), the leak
# check never ran: the entry runs once more so that it does. Any other
# failure, a leak report or a sanitizer error among them, stands as it is.
set -u
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$@" >"$out" 2>&1
rc=$?
cat "$out"
if [ "$rc" -ne 0 ] &&
   grep -q '^\[  PASSED  \]' "$out" &&
   grep -q 'Tracer caught signal' "$out" &&
   grep -q 'LeakSanitizer has encountered a fatal error' "$out" &&
   ! grep -q -e 'ERROR: AddressSanitizer' -e 'ERROR: LeakSanitizer: detected' -e 'runtime error:' -e '^\[  FAILED  \]' "$out"; then
  echo "leak_check_retry: the leak checker's tracer crashed after a passing run; running the entry again"
  "$@"
  exit $?
fi
exit "$rc"
