#!/usr/bin/env bash
# Configures and builds the whole tree into build/ (the program folder is build/bin).
set -euo pipefail
cd "$(dirname "$0")/.."
build_type="${QUENTA_BUILD_TYPE:-RelWithDebInfo}"
source scripts/ccache-env.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$build_type" "${QUENTA_LAUNCHER[@]}" "$@"
cmake --build build -j "$(nproc)"
