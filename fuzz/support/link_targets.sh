#!/bin/sh
# link_targets.sh <executable> <name>...: makes fuzz_<name> in the working
# folder a symbolic link to <executable> for each name, replacing what was
# there, so that a target can be run by its own name.
set -eu
exe=$1
shift
for name in "$@"; do
  ln -sfn "$exe" "fuzz_$name"
done
