#!/usr/bin/env bash
# Builds the program a second time, in a build tree of another name, and packs both builds:
# the two packages must be the same bytes (no time, no path of the build in them).
# Usage: check_reproducible.sh SOURCE_DIR BUILD_DIR SCRATCH_DIR TOOLKIT BUILD_TYPE
set -euo pipefail

source=$1
build=$2
scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch"
tree=$scratch/another-tree
cmake -S "$source" -B "$tree" -DTFD_TOOLKIT="$4" -DCMAKE_BUILD_TYPE="$5" -DTFD_TESTS=OFF \
    >"$scratch/configure.log" || { cat "$scratch/configure.log" >&2; exit 1; }
# A few jobs: the machine may be running other tests meanwhile.
jobs=$(nproc)
cmake --build "$tree" -j $((jobs < 4 ? jobs : 4)) >"$scratch/build.log" 2>&1 ||
    { tail -30 "$scratch/build.log" >&2; exit 1; }
for dir in "$build" "$tree"; do
    out=$scratch/deb-$(basename "$dir")
    cpack -G DEB --config "$dir/CPackConfig.cmake" -B "$out" >"$out.log" 2>&1 ||
        { cat "$out.log" >&2; exit 1; }
done
first=("$scratch/deb-$(basename "$build")"/*.deb)
second=("$scratch/deb-another-tree"/*.deb)
cmp "${first[0]}" "${second[0]}" || {
    echo "FAIL: the packages of two builds differ" >&2
    exit 1
}
