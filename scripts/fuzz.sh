#!/usr/bin/env bash
# Fuzzes every entry that takes outside bytes: builds only the libFuzzer targets (and what they
# link) with clang, address and undefined-behaviour sanitizers, in build-fuzz/; writes their seeds
# with the project's own writers; runs the targets from those seeds, one per core (at most six at
# a time: each may take up to 3 GB).
#
# Fails when a run ends in a sanitizer report or a crash (its reproducer is kept in
# build-fuzz/fuzz/findings/), when a target did not run, when it ran fewer inputs than
# QUENTA_FUZZ_MIN_RUNS, and when it did not reach its code: every target names the functions of the
# code under test that a run must enter (REACHES of quenta_add_fuzzer, listed in
# build-fuzz/fuzz-reaches.txt), and each run's coverage report (-print_coverage) must list each of
# them as covered. A target that cannot reach its code (a library it loads by name missing from
# build-fuzz/bin, an entry missing) aborts, and one that does not start runs nothing. A slow input
# (libFuzzer time-out) or one that takes too much memory is listed as a finding but does not fail
# the step. The time the step took is printed at the end.
#
# Settings (environment): QUENTA_FUZZ_SECONDS per target (default 20: every target gets its 20 s
# whatever the machine, the runs taking count x 20 s / jobs), QUENTA_FUZZ_JOBS targets at a time
# (default the number of cores, at most 6), QUENTA_FUZZ_TARGETS (space-separated names; default
# every target),
# QUENTA_FUZZ_MIN_RUNS (default 300; a target may state a lower one, see quenta_add_fuzzer),
# QUENTA_FUZZ_BUILD_JOBS (compile jobs; default every core),
# QUENTA_FUZZ_NO_BUILD=1 runs what build-fuzz/ holds without configuring or building,
# QUENTA_FUZZ_NO_RUN=1 configures and builds only (CI builds beside the tests and runs after them),
# QUENTA_FUZZ_KEEP_SEEDS=1 runs from the seeds already written (the self-test writes them once).
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS

seconds="${QUENTA_FUZZ_SECONDS:-20}"
cores=$(nproc)
jobs="${QUENTA_FUZZ_JOBS:-$(( cores < 6 ? cores : 6 ))}"
min_runs="${QUENTA_FUZZ_MIN_RUNS:-300}"
build_jobs="${QUENTA_FUZZ_BUILD_JOBS:-$(nproc)}"
build=build-fuzz

if [ "${QUENTA_FUZZ_NO_BUILD:-0}" != 1 ]; then
  bash scripts/setup.sh

  source scripts/ccache-env.sh
  launcher=("${QUENTA_LAUNCHER[@]}")
  # -O1: the sanitizers find the same faults, and the instrumented sources compile far faster
  # than at the build's -O2. Line tables are all the debug information a sanitizer report's
  # stack (file and line of each frame) needs; full debug information cost 5 % more compile time. tests/fuzz/CMakeLists.txt builds the libraries no target reaches
  # plainly, and those the targets reach in a small part only without optimisation.
  # No precompiled headers: clang passes them by their absolute path in the build folder, which
  # the compiler cache cannot make relative, and a precompiled header names its input files by
  # absolute path, so one served from another clone's cache entry would name that clone's files
  # (missing once it is gone). Without them a second clone's objects are all cache hits; a cold
  # build compiles about 18 % longer, most of which the plainly built libraries of tests/fuzz win
  # back.
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DQUENTA_FUZZ=ON -DQUENTA_SANITIZE=address,undefined -DQUENTA_PCH=OFF \
    -DQUENTA_BUILD_BENCHMARKS=OFF "${launcher[@]}" >/dev/null
  cmake --build "$build" --target fuzzers -- -j "$build_jobs"
fi
built=$SECONDS
if [ "${QUENTA_FUZZ_NO_RUN:-0}" = 1 ]; then
  echo "fuzz build: $((built - started)) s"
  exit 0
fi

work="$build/fuzz"
rm -rf "$work/logs"
if [ "${QUENTA_FUZZ_KEEP_SEEDS:-0}" != 1 ] || [ ! -d "$work/seeds" ]; then
  rm -rf "$work/seeds"
  mkdir -p "$work/seeds"
  "$build/bin/QuentaFuzzSeeds" "$work/seeds"
fi
mkdir -p "$work/logs" "$work/findings" "$work/corpus"

targets="${QUENTA_FUZZ_TARGETS:-$(cat "$build/fuzzers.txt")}"
count=$(wc -w <<<"$targets")
echo "fuzz runs: $count targets, $jobs at a time, $seconds s each"

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

run_one() {
  local name=$1
  mkdir -p "$work/corpus/$name" "$work/seeds/$name"
  # Inputs may be as long as the longest seed (libFuzzer would cut seeds at 1 MiB).
  local longest
  longest=$(find "$work/seeds/$name" -type f -printf '%s\n' | sort -n | tail -1)
  local max_len=$(( ${longest:-0} > 1048576 ? ${longest:-0} : 1048576 ))
  # The corpus folder (first) takes the new inputs; the seeds are read only.
  # The coverage report at the end lists every function the run entered (the reach check below).
  "$build/bin/$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 -print_final_stats=1 \
    -print_coverage=1 -max_len="$max_len" \
    -artifact_prefix="$work/findings/$name-" "$work/corpus/$name" "$work/seeds/$name" \
    >"$work/logs/$name.log" 2>&1 || true
}

for name in $targets; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_one "$name" &
done
wait

failed=0
for name in $targets; do
  log="$work/logs/$name.log"
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  # A target whose every input is a long analysis may state a lower minimum (MIN_RUNS).
  least=$(awk -v n="$name" '$1 == n { print $2 }' "$build/fuzz-min-runs.txt" 2>/dev/null || true)
  if [ -z "$least" ] || [ "$least" -gt "$min_runs" ]; then least=$min_runs; fi
  if grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer)|runtime error:|libFuzzer: deadly signal' "$log"; then
    echo "FAIL  $name: sanitizer report or crash (log $log)"
    grep -m3 -E 'cannot reach its code|ERROR:|runtime error:|SUMMARY:' "$log" | sed 's/^/      /'
    failed=1
  elif grep -qE 'libFuzzer: (timeout|out-of-memory)' "$log"; then
    echo "SLOW  $name: $(grep -m1 -oE 'libFuzzer: (timeout|out-of-memory)[^=]*' "$log") (log $log)"
  elif [ -z "$runs" ]; then
    echo "FAIL  $name: did not run (log $log)"
    tail -5 "$log" | sed 's/^/      /'
    failed=1
  elif [ "$runs" -lt "$least" ]; then
    echo "FAIL  $name: ran only $runs inputs, fewer than $least (log $log)"
    failed=1
  else
    # Each function the target names must be among those the run covered.
    reached=()
    missed=()
    while IFS=$'\t' read -r target function; do
      [ "$target" = "$name" ] || continue
      # A C function is listed by its bare name, followed by its file: matched with the space after it.
      pattern=" $function"
      [[ "$function" == *"("* ]] || pattern+=" "
      line=$(grep '^COVERED_FUNC: ' "$log" | grep -F -m1 -- "$pattern" || true)
      if [ -n "$line" ]; then
        reached+=("$function $(grep -oE 'edges: [0-9]+/[0-9]+' <<<"$line" | cut -d' ' -f2)")
      else
        missed+=("$function")
      fi
    done <"$build/fuzz-reaches.txt"
    if [ ${#reached[@]} -eq 0 ] && [ ${#missed[@]} -eq 0 ]; then
      echo "FAIL  $name: names no function it must reach (REACHES of quenta_add_fuzzer)"
      failed=1
    elif [ ${#missed[@]} -gt 0 ]; then
      echo "FAIL  $name: $runs inputs, but did not reach: ${missed[*]} (log $log)"
      failed=1
    else
      echo "ok    $name: $runs inputs; reached $(printf '%s edges, ' "${reached[@]}" | sed 's/, $//')"
    fi
  fi
done
echo "fuzz step: $((SECONDS - started)) s (build $((built - started)) s, runs $((SECONDS - built)) s)"
exit $failed
