#!/bin/sh
# ccache_launch.sh: the compiler launcher of the builds (CMakeLists.txt sets
# it when ccache is installed).
#   ccache_launch.sh <ccache> <compiler> <arguments>...
# Runs the compile through ccache with paths taken relative to this checkout,
# so that a fresh clone elsewhere on the same machine reuses the objects of
# the last build of the same sources.
#
# Precompiled headers: clang's are made relocatable (CMakeLists.txt) and
# cached as any other compile; any other (gcc's) is compiled in every
# checkout (a cached one names another checkout's files, and the compiler
# would read this checkout's headers as other files). Neither gcc's header
# nor clang's is the same byte for byte from one checkout to the next, and
# ccache keys every file that uses one by that header: every such file would
# be compiled again in a fresh clone. So beside each header this writes "<header>.sum",
# a digest of what the header was made from (the command with this
# checkout's folder left out, and the name and contents of every file it
# read, from the compiler's dependency list), and ccache keys the files that
# use the header by that digest instead (pch_external_checksum).
# Reads: the dependency file the compile writes (-MF). Writes: <header>.sum.
set -eu
# The checkout is the folder above this script's. The build names the
# script by its absolute path: taken from that, without a subshell and a
# start of dirname, which cost each compile about 28 ms and 200 page faults
# (a quiet machine), 5.5 CPU-s over the three builds' 200 compiles.
case $0 in
  /*/cmake/ccache_launch.sh) root=${0%/cmake/ccache_launch.sh} ;;
  *) root=$(cd "$(dirname "$0")/.." && pwd) ;;
esac
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1 CCACHE_PCH_EXTSUM=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# Depend mode: on a miss ccache takes the headers a compile read from the
# compiler's own dependency list (-MD, which every compile of these builds
# writes) instead of running the preprocessor first to key the result. A
# hit is found the same way as before (direct mode). A first build on a
# machine with an empty cache paid that run on every file: on a test batch
# 1.5 s before a 7.9 s compile. Three batches compiled in turn (four
# rounds, a loaded machine) took 15.7 CPU-s through ccache as it was, 14.3
# in depend mode and 14.5 without ccache.
export CCACHE_DEPEND=1
# Objects are cached uncompressed and a hit is a hard link to the cached
# file instead of a copy written anew: the three builds of a fresh clone on
# a warm cache took 193 and 200 CPU-s against 214 and 232 (two rounds
# alternated, load 23-31; an ASan test batch's object is 22 MB). ccache
# writes a missed object as a new file, so an object another checkout links
# is never written into. The cache folder is one of this project's own
# (CCACHE_DIR names another): in ccache's default folder the compressed
# entries of earlier builds would be found first and copied as before.
export CCACHE_HARDLINK=1 CCACHE_NOCOMPRESS=1
if [ -z "${CCACHE_DIR:-}" ]; then
  cache_home=${XDG_CACHE_HOME:-${HOME:+$HOME/.cache}}
  [ -z "$cache_home" ] || export CCACHE_DIR="$cache_home/kavrel/ccache"
fi

out="" dep="" prev=""
for a in "$@"; do
  case $prev in
    -o) out=$a ;;
    -MF) dep=$a ;;
  esac
  prev=$a
done
case $out in
  *.gch|*.pch) ;;
  *) exec "$@" ;;
esac

case " $* " in
  *" -relocatable-pch "*)
    # A relocatable header (clang; CMakeLists.txt): it names this
    # checkout's files relative to the checkout, so it is cached as any
    # other compile. The header it is made from is named behind -Xclang,
    # which ccache leaves as it is: named here relative to the build folder
    # the compile runs in, the same in every checkout. The header names
    # that file relative to the checkout, build folder included: one made
    # in build/ and taken from the cache in build-x/ named a file that is
    # not there, and every compile that used it failed. So the cache keeps
    # the headers of each build folder name apart (its namespace), and a
    # fresh clone's build/ still takes the one made in another's build/.
    n=$# prev="" prev2=""
    while [ "$n" -gt 0 ]; do
      a=$1
      shift
      n=$((n - 1))
      if [ "$prev" = "-include" ] || { [ "$prev" = "-Xclang" ] && [ "$prev2" = "-include" ]; }; then
        case $a in
          "$PWD"/*) a=${a#"$PWD"/} ;;
        esac
      fi
      set -- "$@" "$a"
      prev2=$prev prev=$a
    done
    CCACHE_NAMESPACE="pch:${PWD#"$root"/}" "$@"
    ;;
  *)
    # Any other precompiled header: cached for this checkout only.
    CCACHE_NAMESPACE="$root" "$@"
    ;;
esac
[ -n "$dep" ] && [ -f "$dep" ] || { rm -f "$out.sum"; exit 0; }
{
  printf '%s\n' "$*" | sed "s|$root|@ROOT@|g"
  # The dependency list: "target: file file \<newline> file ..."; names are
  # taken relative to the checkout, contents by their digest.
  sed -e '1s/^[^:]*://' -e 's/\\$//' -e 's/\\ /\x01/g' "$dep" | tr -s ' \t' '\n\n' | sed '/^$/d' |
    tr '\001' ' ' | xargs -r -d '\n' sha256sum -- | sed "s|$root|@ROOT@|"
} | sha256sum | cut -c1-64 > "$out.sum.tmp"
mv -f "$out.sum.tmp" "$out.sum"
