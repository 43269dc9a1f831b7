#!/bin/sh
# check_fuzz_time.sh <kavrel_fuzz> <scratch folder> <corpus>
# Checks the fuzz main's own time limit (--fuzz-ms, fuzz/support/fuzz_main.cpp)
# on the apt_reader target, with a corpus (fuzz/support/time_limit_corpus) of
# two files that each reach code the other does not:
#   - with a limit that is up at the first input, the corpus still runs
#     whole (both files in the fuzzer's corpus when it reports INITED), then
#     the run stops through the stop file, long before -max_total_time, and
#     removes the stop file;
#   - a stop file left by an earlier run does not end the next one early;
#   - a malformed limit, or one without -stop_file, is refused;
#   - the temporary folder a target makes at its start (vrek_api's plug-in
#     folder) is gone once its run has ended.
set -u
fuzz=$1
dir=$2
corpus=$3
failed=0

fail() {
  echo "check_fuzz_time: $*"
  failed=1
}

rm -rf "$dir"
mkdir -p "$dir"

# A limit of 1 ms: up after the first (empty) input.
out=$("$fuzz" --target=apt_reader --fresh-folder="$dir/work" --fuzz-ms=1 -stop_file="$dir/stop" \
  -max_total_time=60 -print_funcs=0 "$dir/work" "$corpus" 2>&1)
rc=$?
[ "$rc" -eq 0 ] || fail "the 1 ms run ended with $rc"
printf '%s\n' "$out" | grep -q 'INITED.* corp: 2/' ||
  fail "the corpus did not run whole before the run stopped"
printf '%s\n' "$out" | grep -qE '^Done [0-9]+ runs in [0-9] second' ||
  fail "the 1 ms run was not stopped by its own limit"
printf '%s\n' "$out" | grep -q '^kavrel_fuzz: ran inputs for .* its time: 0.001 s' ||
  fail "the 1 ms run did not report its time"
[ ! -e "$dir/stop" ] || fail "the stop file was left behind"

# A stale stop file: the run still takes its whole time.
echo stop >"$dir/stop"
out=$("$fuzz" --target=apt_reader --fresh-folder="$dir/work" --fuzz-ms=1500 -stop_file="$dir/stop" \
  -max_total_time=60 -print_funcs=0 "$dir/work" "$corpus" 2>&1)
rc=$?
[ "$rc" -eq 0 ] || fail "the run after a stale stop file ended with $rc"
ran=$(printf '%s\n' "$out" | sed -n 's/^kavrel_fuzz: ran inputs for \([0-9]*\)\..*/\1/p')
[ "${ran:-0}" -ge 1 ] || fail "a stale stop file ended the run early (ran inputs for ${ran:-no} whole seconds)"

# Refused limits.
for args in "--fuzz-ms=1.5 -stop_file=$dir/stop" "--fuzz-ms=0 -stop_file=$dir/stop" "--fuzz-ms=100"; do
  # shellcheck disable=SC2086 # the arguments are split on purpose
  out=$("$fuzz" --target=apt_reader $args -runs=0 "$corpus" 2>&1)
  rc=$?
  [ "$rc" -eq 2 ] || fail "\"$args\" ended with $rc, not 2"
  printf '%s\n' "$out" | grep -q 'kavrel_fuzz: --fuzz-ms=<milliseconds> needs' ||
    fail "\"$args\" was not refused with its reason"
done

# The run's temporary folders go with it.
mkdir -p "$dir/tmp"
out=$(TMPDIR="$dir/tmp" "$fuzz" --target=vrek_api --fresh-folder="$dir/work" --fuzz-ms=1 -stop_file="$dir/stop" \
  -max_total_time=60 -print_funcs=0 "$dir/work" 2>&1)
rc=$?
[ "$rc" -eq 0 ] || fail "the vrek_api run ended with $rc"
left=$(ls -A "$dir/tmp")
[ -z "$left" ] || fail "the vrek_api run left its temporary folder: $left"

rm -rf "$dir"
[ "$failed" -eq 0 ] && echo "check_fuzz_time: passed"
exit "$failed"
