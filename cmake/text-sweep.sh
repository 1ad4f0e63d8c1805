#!/bin/sh
# Runs one window test program under a shipped language file and fails on what the text sweep
# records: every text the program's windows, menus and dialogs look up and do not find, and every
# text whose conversions do not fit its use (LongTermTestLanguage.h, QUENTA_TEXT_SWEEP).
# The program's own checks compare texts of its private language file and are judged by its own
# test run; here only a crash or a recorded text counts.
# Usage: text-sweep.sh <test home launcher> <folder for homes> <language code> <program> [arguments...]
# (the launcher: quenta-test-home of the build's program folder, tests/support/TestHome.cpp).
launcher="$1"
homes="$2"
code="$3"
shift 3
mkdir -p "$homes" || exit 1
out=$(mktemp "$homes/sweep.XXXXXX") || exit 1
QUENTA_TEXT_SWEEP="$code"
QUENTA_TEXT_SWEEP_OUT="$out"
export QUENTA_TEXT_SWEEP QUENTA_TEXT_SWEEP_OUT
"$launcher" "$homes" "$@" >"$out.log" 2>&1
status=$?
result=0
if [ "$status" -ge 128 ]; then
    echo "the program ended by signal $((status - 128)); its output:"
    tail -n 40 "$out.log"
    result=1
fi
if [ -s "$out" ]; then
    echo "texts missing or not fitting their use under language $code:"
    sort -u "$out"
    result=1
fi
if [ "$result" -eq 0 ]; then
    echo "no text missing under language $code ($(grep -c '^\[       OK \]' "$out.log") test cases run)"
fi
rm -f "$out" "$out.log"
exit $result
