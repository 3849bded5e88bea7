#!/usr/bin/env bash
# Runs a program with openbox managing the X display in DISPLAY (inside
# xvfb-run), once openbox has announced itself on the root window; openbox
# ends with the program, whose status is the script's.
set -u
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null' EXIT
for _ in $(seq 300); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  kill -0 "$wm" 2>/dev/null || { echo "under_openbox: openbox did not start" >&2; exit 1; }
  sleep 0.1
done
"$@"
