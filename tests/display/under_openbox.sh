#!/usr/bin/env bash
# Runs a program with openbox managing the X display in DISPLAY (inside
# xvfb-run), once openbox has announced itself on the root window; openbox
# ends with the program, whose status is the script's.
set -u
log=$(mktemp)
wm=""
trap 'kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null; rm -f "$log"' EXIT
# openbox now and then ends at its start with "Failed to open the display",
# though the server accepts clients: it is started again, twice at most.
for start in 1 2 3; do
  openbox --sm-disable >"$log" 2>&1 &
  wm=$!
  for _ in $(seq 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break 2
    kill -0 "$wm" 2>/dev/null || break
    sleep 0.1
  done
  echo "under_openbox: openbox did not start: $(cat "$log")" >&2
  kill "$wm" 2>/dev/null
  wait "$wm" 2>/dev/null
  [ "$start" = 3 ] && exit 1
done
"$@"
