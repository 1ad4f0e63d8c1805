#!/usr/bin/env bash
# Runs one program on a virtual X server under a real window manager (Xvfb and openbox), as the
# program's windows meet them on a desktop: frames with title bars, maximising done by the window
# manager, focus and stacking. Usage: under-window-manager.sh <program> [arguments...]
# Exit status: the program's; 77 when Xvfb or openbox is missing (setup.sh installs them).
set -u
if ! command -v Xvfb >/dev/null || ! command -v openbox >/dev/null; then
  echo "under-window-manager: Xvfb and openbox are needed (scripts/setup.sh installs them)" >&2
  exit 77
fi

# A display number no other X server holds; Xvfb is up once a client can reach it. A display
# just given up by another run may still be held for a moment: then the next number is tried.
xvfb=""
display=""
for n in $(seq $((100 + RANDOM % 400)) 600); do
  [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 1 100); do
    if DISPLAY=":$n" xprop -root >/dev/null 2>&1; then
      display=$n
      break
    fi
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.05
  done
  [ -n "$display" ] && break
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
done
if [ -z "$display" ]; then
  echo "under-window-manager: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$display"

openbox --sm-disable >/dev/null 2>&1 &
wm=$!
# The window manager is up once it has set its check window on the root window.
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.05
done

export QT_QPA_PLATFORM=xcb
"$@"
status=$?

kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
exit $status
