#!/usr/bin/env bash
# Shows on the fuzz build that the fuzz step fails when a library a target opens by name is
# missing from build-fuzz/bin, for every such library and every target that opens it, and passes
# again once the library is back.
#
# Which libraries a target opens by name is read from the dynamic loader (LD_DEBUG=files) on one
# run of the target on its smallest seed: every library it loads from the program folder with
# dlopen (directly or from another library). Each of them is then moved out of the program folder
# in turn, and the targets that open it are run briefly (QUENTA_FUZZ_SELFTEST_SECONDS, default 3 s
# each, with the fuzz step's checks but a minimum of one input). A target that fuzzes code of the
# library (one of the functions it must reach, REACHES of quenta_add_fuzzer, is defined in it)
# must fail, by aborting (quenta::fuzz::Unreachable) or by not reaching its code. A target that
# opens the library only for parts it does not fuzz (a controller that binds every library at its
# construction) must still pass and reach its code without it; one that fails instead depends on
# the library without naming a function of it among those it must reach. The programs that link
# a library still find it through LD_LIBRARY_PATH, so only the opening by name from the program
# folder fails, as it does when the file is missing. With every library back, the same targets
# must pass. Needs a fuzz build (bash scripts/fuzz.sh, or its build step); writes the seeds once.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS

build=build-fuzz
bin=$build/bin
work=$build/fuzz
seconds="${QUENTA_FUZZ_SELFTEST_SECONDS:-3}"
[ -f "$build/fuzzers.txt" ] && [ -x "$bin/QuentaFuzzSeeds" ] || { echo "self-test: no fuzz build in $build"; exit 2; }

rm -rf "$work/seeds"
mkdir -p "$work/seeds"
"$bin/QuentaFuzzSeeds" "$work/seeds" >/dev/null 2>&1 || { echo "self-test: the seeds could not be written"; exit 2; }

declare -A users=()
for target in $(cat "$build/fuzzers.txt"); do
  seed=$(find "$work/seeds/$target" -type f -printf '%s %p\n' 2>/dev/null | sort -n | head -1 | cut -d' ' -f2-)
  [ -n "$seed" ] || { echo "self-test: no seed of $target"; exit 2; }
  opened=$(LD_DEBUG=files ASAN_OPTIONS=detect_leaks=0 "$bin/$target" "$seed" 2>&1 >/dev/null |
             grep 'dynamically loaded by' | grep -o 'file=[^ ]*' | sed 's|^file=||; s|.*/||' | sort -u || true)
  for library in $opened; do
    if [ -e "$bin/$library" ]; then users[$library]+="$target "; fi
  done
done
[ ${#users[@]} -gt 0 ] || { echo "self-test: FAILED: no target opens a library by name (the loader's record was not read)"; exit 1; }

aside=$(mktemp -d)
moved=""
put_back() {
  if [ -n "$moved" ] && [ -e "$aside/$moved" ]; then mv "$aside/$moved" "$bin/$moved"; fi
  moved=""
}
trap 'put_back; rm -rf "$aside"' EXIT
run() {
  QUENTA_FUZZ_NO_BUILD=1 QUENTA_FUZZ_KEEP_SEEDS=1 QUENTA_FUZZ_SECONDS="$seconds" QUENTA_FUZZ_MIN_RUNS=1 \
    QUENTA_FUZZ_TARGETS="$1" bash scripts/fuzz.sh 2>&1 || true
}

failed=0
all=""
for library in $(printf '%s\n' "${!users[@]}" | sort); do
  targets=${users[$library]}
  all+="$targets"
  moved=$library
  mv "$bin/$library" "$aside/$library"
  mkdir -p "$work/findings"
  kept=$(ls -A "$work/findings")
  output=$(LD_LIBRARY_PATH="$aside${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" run "$targets")
  put_back
  # The inputs of the runs that failed as they must are no findings.
  for file in $(ls -A "$work/findings"); do
    grep -qxF -- "$file" <<<"$kept" || rm -f "$work/findings/$file"
  done
  symbols=$(nm -C --defined-only "$bin/$library")
  for target in $targets; do
    # Whether a function the target must reach is defined in the library (its symbol table).
    fuzzes=""
    while IFS=$'\t' read -r name function; do
      [ "$name" = "$target" ] || continue
      if [[ "$function" == *"("* ]]; then
        if grep -qF -- " $function" <<<"$symbols"; then fuzzes="$function"; fi
      else
        if grep -qE -- " $function\$" <<<"$symbols"; then fuzzes="$function"; fi
      fi
      [ -z "$fuzzes" ] || break
    done <"$build/fuzz-reaches.txt"
    result=$(grep -m1 "^[A-Za-z]* *$target:" <<<"$output" || true)
    if [ -n "$fuzzes" ] && [[ "$result" == FAIL* ]]; then
      echo "self-test: without $library, $target (which fuzzes its $fuzzes) fails:$(cut -d: -f2- <<<"$result" | cut -c1-90)"
    elif [ -n "$fuzzes" ]; then
      echo "self-test: FAILED: the fuzz step passed $target without $bin/$library, whose $fuzzes it fuzzes"
      echo "      $result"
      failed=1
    elif [[ "$result" == ok* ]]; then
      echo "self-test: without $library, $target (which opens it for parts it does not fuzz) still reaches its code"
    else
      echo "self-test: FAILED: $target fails without $bin/$library, but names no function of it among those it must reach"
      echo "      $result"
      failed=1
    fi
  done
done

all=$(tr ' ' '\n' <<<"$all" | sort -u | tr '\n' ' ')
output=$(run "$all")
for target in $all; do
  if grep -q "^ok    $target:" <<<"$output"; then
    echo "self-test: with every library in place, $target passes"
  else
    echo "self-test: FAILED: $target fails with every library in place"
    grep "^[A-Za-z]* *$target:" <<<"$output" | sed 's/^/      /' || true
    failed=1
  fi
done
[ "$failed" = 0 ] && echo "self-test: passed ($((SECONDS - started)) s)" || echo "self-test: FAILED ($((SECONDS - started)) s)"
exit "$failed"
