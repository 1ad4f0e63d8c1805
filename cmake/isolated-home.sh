#!/bin/sh
# Runs one test program with a private, empty home of its own (data, configuration, home and
# temporary folders), so that test cases running side by side never share files and no test
# reaches the real home folder. Usage: isolated-home.sh <folder for homes> <program> [arguments...]
base="$1"
shift
mkdir -p "$base" || exit 1
dir=$(mktemp -d "$base/run.XXXXXX") || exit 1
XDG_DATA_HOME="$dir/data"
XDG_CONFIG_HOME="$dir/config"
HOME="$dir"
# A temporary folder of its own too, removed with the home: what a test leaves there goes. It
# stays short (under /tmp), as record fields and socket names that hold a temporary path expect.
TMPDIR=$(mktemp -d /tmp/quenta-test.XXXXXX) || exit 1
QT_QPA_PLATFORM=offscreen
# The allocator asks for transparent huge pages for its large blocks: report pages drawn at the
# printer's 600 dpi are 140 MB images, and taking them in 4 KB pages cost the report tests a
# third of their processor time (the image-drawn pages) in page faults. Nothing else changes.
GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1"
export XDG_DATA_HOME XDG_CONFIG_HOME HOME TMPDIR QT_QPA_PLATFORM GLIBC_TUNABLES
"$@"
status=$?
rm -rf "$dir" "$TMPDIR"
exit $status
