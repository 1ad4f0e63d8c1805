#!/usr/bin/env bash
# Shows on the fuzz build that the fuzz step fails when a library that targets open by name is
# missing from build-fuzz/bin, and passes again once it is back. The record library is moved out
# of the program folder; the programs that link it (the seed writer among them) still find it
# through LD_LIBRARY_PATH, so only the opening by name from the program folder fails, as it does
# when the file is missing. Needs a fuzz build (bash scripts/fuzz.sh, or its build step).
set -euo pipefail
cd "$(dirname "$0")/.."

bin=build-fuzz/bin
lib=libEcgSignal.so
targets="fuzz_dicom_import fuzz_analysis_desk"
[ -e "$bin/$lib" ] || { echo "self-test: no fuzz build with $bin/$lib"; exit 2; }

aside=$(mktemp -d)
put_back() {
  if [ -e "$aside/$lib" ]; then mv "$aside/$lib" "$bin/$lib"; fi
  rm -rf "$aside"
}
trap put_back EXIT
run() { QUENTA_FUZZ_NO_BUILD=1 QUENTA_FUZZ_SECONDS=20 QUENTA_FUZZ_TARGETS="$targets" bash scripts/fuzz.sh; }

mv "$bin/$lib" "$aside/$lib"
if LD_LIBRARY_PATH="$aside" run; then
  echo "self-test: FAILED: the fuzz step passed without $bin/$lib"
  exit 1
fi
echo "self-test: the fuzz step failed without $bin/$lib, as it should"
put_back
if ! run; then
  echo "self-test: FAILED: the fuzz step failed with $bin/$lib in place"
  exit 1
fi
echo "self-test: passed"
