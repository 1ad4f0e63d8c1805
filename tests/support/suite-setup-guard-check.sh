#!/bin/sh
# Checks the suite set-up guard through the demo program it is linked into: a test whose suite's
# set-up failed ends its program as failed and is never reported as skipped (ctest would count
# it as a skip), while a test that skips itself still reports the skip and a passing test passes.
# Usage: suite-setup-guard-check.sh <demo program>
demo="$1"
result=0
out=$("$demo" --gtest_filter=BrokenSetUp.IsNotRun 2>&1)
status=$?
if [ "$status" -eq 0 ]; then
    echo "a test whose suite's set-up failed ended its program with status 0"
    result=1
fi
if printf '%s\n' "$out" | grep -q '\[  SKIPPED \]'; then
    echo "a test whose suite's set-up failed was reported as skipped:"
    printf '%s\n' "$out"
    result=1
fi
if ! printf '%s\n' "$out" | grep -q 'the set-up of its test suite failed'; then
    echo "the failed set-up is not named in the output"
    result=1
fi
out=$("$demo" --gtest_filter=GuardDemo.SkipsItself 2>&1)
if [ $? -ne 0 ] || ! printf '%s\n' "$out" | grep -q '\[  SKIPPED \] GuardDemo.SkipsItself'; then
    echo "a test that skips itself is no longer reported as skipped:"
    printf '%s\n' "$out"
    result=1
fi
if ! "$demo" --gtest_filter=GuardDemo.Passes >/dev/null 2>&1; then
    echo "a passing test failed"
    result=1
fi
exit $result
