#!/bin/sh
# The first ctest entry of a sanitizer build (<tag>build): builds the
# folder, and every other entry of the folder waits for it (a ctest
# fixture), so that a ctest run over all the builds starts on the plain
# build's entries while a sanitizer build is still going.
#
#   build_entry.sh <cmake> <build folder> [cmake --build arguments]
#
# ./test starts each sanitizer build in the background before ctest,
# holding the folder's lock (build.lock) until that build ends. The entry
# waits for the lock and then builds what is left: nothing when that build
# succeeded, everything in a ctest run by hand. Its output goes after the
# other build's in the folder's build.log, and the whole log is the entry's
# output when the build fails (ctest shows it with --output-on-failure).
set -u
cmake=$1
dir=$2
shift 2
exec 9>>"$dir/build.lock"
flock 9 || exit 1
if "$cmake" --build "$dir" "$@" >>"$dir/build.log" 2>&1; then
  exit 0
fi
cat "$dir/build.log"
echo "the build of $dir failed (its log: $dir/build.log)"
exit 1
