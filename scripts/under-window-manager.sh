#!/usr/bin/env bash
# Runs one program on a virtual X server under a real window manager (Xvfb and openbox), as the
# program's windows meet them on a desktop: frames with title bars, maximising done by the window
# manager, focus and stacking. Usage: under-window-manager.sh <program> [arguments...]
# Exit status: the program's; 77 when Xvfb or openbox is missing (setup.sh installs them); 1 when
# the X server or the window manager does not come up, or the window manager ends while the
# program runs (its windows were then not managed).
set -u
if ! command -v Xvfb >/dev/null || ! command -v openbox >/dev/null; then
  echo "under-window-manager: Xvfb and openbox are needed (scripts/setup.sh installs them)" >&2
  exit 77
fi

work=$(mktemp -d /tmp/under-window-manager.XXXXXX) || exit 1
xvfb=""
wm=""
finish() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT

# Xvfb picks a display number no other X server holds (it takes the number's lock itself) and
# writes it out once it takes clients: a server that another run is starting or giving up on the
# same number is never taken for this one. On a loaded machine that can take a while.
# -noreset: an X server resets itself when its last client leaves, and refuses connections while it
# does. The probe below for the window manager is such a client: when it came and went before the
# window manager connected, the window manager met a resetting server and could not open the display.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
display=""
for _ in $(seq 1 600); do
  display=$(sed -n '1{/^[0-9][0-9]*$/p}' "$work/display")
  [ -n "$display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$display" ]; then
  echo "under-window-manager: Xvfb did not start: $(head -c 500 "$work/xvfb.log")" >&2
  exit 1
fi
export DISPLAY=":$display"

# The window manager is up once it has set its check window on the root window. A program
# started before that would run without one.
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
up=""
for _ in $(seq 1 600); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
    up=1
    break
  fi
  kill -0 "$wm" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$up" ]; then
  echo "under-window-manager: openbox did not start on $DISPLAY: $(head -c 500 "$work/openbox.log")" >&2
  exit 1
fi

export QT_QPA_PLATFORM=xcb
"$@"
status=$?
if ! kill -0 "$wm" 2>/dev/null; then
  echo "under-window-manager: openbox ended while the program ran: $(head -c 500 "$work/openbox.log")" >&2
  wm=""
  [ "$status" -eq 0 ] && status=1
fi
exit $status
