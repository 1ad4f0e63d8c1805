#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
cd build
# Two test processes per core: many tests spend most of their time waiting in real time (the
# simulated acquisition box sends at its sampling rate, windows wait for the window manager,
# servers for their time-outs), so one process per core leaves about half the processors idle.
# QUENTA_TEST_JOBS sets another number.
ctest --output-on-failure -j "${QUENTA_TEST_JOBS:-$(( $(nproc) * 2 ))}" "$@"
