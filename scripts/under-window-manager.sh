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

# A free display number: Xvfb picks one and writes it to the descriptor given.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
display=""
for _ in $(seq 1 100); do
  read -r -t 0.1 display <&"$display_fd" && break
done
exec {display_fd}<&-
if [ -z "$display" ]; then
  echo "under-window-manager: Xvfb did not start" >&2
  kill "$xvfb" 2>/dev/null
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
