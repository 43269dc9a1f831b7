#!/usr/bin/env bash
# campaign.sh -- long fuzzing by hand: runs fuzz targets of the sanitizer
# build for a given time each, several at once, each from a copy of its kept
# corpus, and prints one line per target as it ends: the inputs it ran, the
# coverage it reached past its kept corpus, the new inputs it kept and the
# crashes it found.
#
#   fuzz/campaign.sh [-t seconds] [-j jobs] [-o folder] [-b kavrel_fuzz] [name...]
#
#   -t  seconds of fuzzing a target (default 600)
#   -j  targets run at once (default 3)
#   -o  where each target's work goes (default build-san/fuzz_campaign):
#       <folder>/<name>/corpus   the kept corpus copied, and what the run added
#       <folder>/<name>/crashes  every crashing, leaking, timing-out or
#                                memory-exhausting input, as libFuzzer writes it
#       <folder>/<name>/log      the fuzzer's output
#       <folder>/table           the lines printed, in the order the targets ended
#   -b  the fuzz executable (default build-san/fuzz/kavrel_fuzz)
#   name...  targets (fuzz/<name>.cpp), in the order to start them; default all
#
# Nothing else writes to a target's work corpus, so the fuzzer does not read
# it again during the run (-reload=0): with the aircraft reader's inputs of
# 1.4 MB, reading back and hashing the folder each second took a sixth of
# its time.
#
# A crash ends a libFuzzer run: the target is started again from its work
# corpus (which holds what the run found) for the rest of its time, so one
# fault does not end the target's campaign. "inputs" adds up the runs;
# "cov" is libFuzzer's count of covered edges once the kept corpus has run
# (its INITED line) and at the end of the last run, and "ft" the same for its
# features. What a run found goes into the kept corpus through a libFuzzer
# merge that counts edges alone, one input for each newly covered edge
# rather than for each new hit count (a text reader's 10 minutes kept 134
# inputs so, 866 with the counts):
#   build-san/fuzz/fuzz_<name> -merge=1 -use_counters=0 fuzz/corpus/<name> <folder>/<name>/corpus
# and each crash goes to a mend, a unit case and the kept corpus.
#
# Exits non-zero when any target crashed.
set -u
cd "$(dirname "$0")/.."

seconds=600
jobs=3
out=build-san/fuzz_campaign
fuzz=build-san/fuzz/kavrel_fuzz
while getopts "t:j:o:b:h" opt; do
  case $opt in
    t) seconds=$OPTARG ;;
    j) jobs=$OPTARG ;;
    o) out=$OPTARG ;;
    b) fuzz=$OPTARG ;;
    *) awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
case "$seconds$jobs" in
  *[!0-9]*) echo "campaign.sh: -t and -j take whole numbers" >&2; exit 2 ;;
esac
if [ "$seconds" -lt 1 ] || [ "$jobs" -lt 1 ]; then
  echo "campaign.sh: -t and -j must be at least 1" >&2
  exit 2
fi
if [ ! -x "$fuzz" ]; then
  echo "campaign.sh: no $fuzz (cmake --build build-san --target kavrel_fuzz)" >&2
  exit 2
fi
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for src in fuzz/*.cpp; do
    names+=("$(basename "$src" .cpp)")
  done
fi
for name in "${names[@]}"; do
  if [ ! -f "fuzz/$name.cpp" ]; then
    echo "campaign.sh: no target $name (fuzz/$name.cpp)" >&2
    exit 2
  fi
done
mkdir -p "$out"
: >"$out/table"

# The options of the ctest entries (fuzz/CMakeLists.txt).
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=32}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
# The software OpenGL driver of the drawing targets rasterises on one thread,
# as the tests run it: each target is one process on one core.
export LP_NUM_THREADS="${LP_NUM_THREADS:-1}"

# One target: runs until its time is used, starting again after each crash.
campaign_one() {
  local name=$1 dir=$out/$1 start now left rc runs=0 inputs=0 n
  rm -rf "$dir"
  mkdir -p "$dir/corpus" "$dir/crashes"
  cp -R "fuzz/corpus/$name/." "$dir/corpus/"
  local kept
  kept=$(find "$dir/corpus" -type f | wc -l)
  : >"$dir/log"
  start=$(date +%s)
  left=$seconds
  while [ "$left" -gt 0 ]; do
    runs=$((runs + 1))
    echo "=== campaign.sh: run $runs" >>"$dir/log"
    "$fuzz" --target="$name" -max_total_time="$left" -print_final_stats=1 -print_funcs=0 -reload=0 \
      -rss_limit_mb=4096 -artifact_prefix="$dir/crashes/" "$dir/corpus" >>"$dir/log" 2>&1
    rc=$?
    now=$(date +%s)
    left=$((seconds - (now - start)))
    # Ended by its time, or by something that is not a found input (a
    # refused option, a missing target): no second start.
    [ "$rc" -eq 0 ] && break
    [ -z "$(ls -A "$dir/crashes")" ] && break
  done
  # Inputs: each run's final statistics, or its last status line where it
  # printed none.
  inputs=$(awk '
    function run_end() { sum += (stat != "" ? stat : last); stat = ""; last = 0 }
    /^=== campaign.sh: run / { run_end(); next }
    /^stat::number_of_executed_units:/ { stat = $2; next }
    /^#[0-9]+/ { last = substr($1, 2) + 0 }
    END { run_end(); print sum }' "$dir/log")
  local inited final
  inited=$(grep -m1 -E '^#[0-9]+[[:space:]]+INITED' "$dir/log" |
    sed -nE 's/.*cov: ([0-9]+) ft: ([0-9]+).*/\1 \2/p')
  final=$(grep -E '^#[0-9]+[[:space:]]+[A-Za-z]+ .*cov: ' "$dir/log" | tail -1 |
    sed -nE 's/.*cov: ([0-9]+) ft: ([0-9]+).*/\1 \2/p')
  local cov0=${inited% *} ft0=${inited#* } cov1=${final% *} ft1=${final#* }
  n=$(find "$dir/corpus" -type f | wc -l)
  local crashes
  crashes=$(find "$dir/crashes" -type f | wc -l)
  local line
  line=$(printf '%-18s %11s inputs  cov %6s -> %-6s ft %6s -> %-6s %6s new inputs  %2s crash%s  %4ss %s' \
    "$name" "$inputs" "${cov0:-?}" "${cov1:-?}" "${ft0:-?}" "${ft1:-?}" "$((n - kept))" "$crashes" \
    "$([ "$crashes" = 1 ] && echo "" || echo es)" "$((now - start))" \
    "$([ "$runs" -gt 1 ] && echo "($runs runs)")")
  [ "$crashes" -gt 0 ] && line="$line  $dir/crashes"
  echo "$line"
  echo "$line" >>"$out/table"
}

running=0
for name in "${names[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
  campaign_one "$name" &
  running=$((running + 1))
done
wait
! grep -qE ' [1-9][0-9]* crash' "$out/table"
