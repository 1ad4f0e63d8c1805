#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
cd build
# ctest starts the tests it knows to be long first, from the times it keeps of earlier runs. A
# fresh build has none, and the longest tests (minutes each) would often start last and leave
# the other processors idle at the end: the times of the long tests shipped in
# tests/test-costs.txt stand in until this build's first run writes its own.
if [ ! -f Testing/Temporary/CTestCostData.txt ]; then
  mkdir -p Testing/Temporary
  cp ../tests/test-costs.txt Testing/Temporary/CTestCostData.txt
fi
# Two test processes per core: many tests spend most of their time waiting in real time (the
# simulated acquisition box sends at its sampling rate, windows wait for the window manager,
# servers for their time-outs), so one process per core leaves about half the processors idle.
# QUENTA_TEST_JOBS sets another number.
ctest --output-on-failure -j "${QUENTA_TEST_JOBS:-$(( $(nproc) * 2 ))}" "$@"
