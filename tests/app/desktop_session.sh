#!/usr/bin/env bash
# The program on a real X display of its own (Xvfb; bare, or with openbox
# managing it), against a simulated instrument, driven with xdotool as a
# person would drive it: what its windows declare to the window manager
# (xprop), where the keyboard goes as message boxes and the about box come
# and go, the system menu and its Move.
#   desktop_session.sh BUILD_DIR [--openbox]
set -u
build=$(cd "$1" && pwd)
work=$(mktemp -d)
children=()
app=""
cleanup() {
  for pid in $app "${children[@]}"; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a display number it could take and says which once it accepts
# clients: no race with other servers for a number.
exec {xfd}< <(exec Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null)
children+=($!)
read -r -u "$xfd" display
exec {xfd}<&-
[ -n "$display" ] || { echo "desktop_session: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# Waits until the command succeeds: thirty seconds at most, for a busy machine.
wait_for() {
  local what=$1
  shift
  for _ in $(seq 300); do
    "$@" && return 0
    sleep 0.1
  done
  fail "$what"
  local w
  for w in $(ours); do
    echo "  window $w \"$(xdotool getwindowname "$w")\" $(xwininfo -id "$w" | grep -o 'Override Redirect State: ..*')" >&2
  done
  echo "  keyboard on $(xdotool getwindowfocus 2>/dev/null)" >&2
  kill -0 "$app" 2>/dev/null || echo "  the program has ended: $(cat "$work/app.err")" >&2
  return 1
}

ours() { xdotool search --onlyvisible --classname fieldbus-configurator 2>/dev/null; }

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
# openbox now and then ends at its start with "Failed to open the display",
# though Xvfb has said it accepts clients: what it said is shown, and it is
# started again, twice at most.
wm_starts=0
start_wm() {
  wm_starts=$((wm_starts + 1))
  openbox --sm-disable >"$work/openbox.$wm_starts.log" 2>&1 &
  wm_pid=$!
  children+=($wm_pid)
}
wm_up() {
  wm_running && return 0
  if ! kill -0 "$wm_pid" 2>/dev/null && [ "$wm_starts" -lt 3 ]; then
    echo "desktop_session: openbox ended at its start: $(cat "$work/openbox.$wm_starts.log")" >&2
    start_wm
  fi
  return 1
}
wm=false
if [ "${2:-}" = --openbox ]; then
  start_wm
  wait_for "openbox starts" wm_up || { cat "$work"/openbox.*.log >&2; exit 1; }
  wm=true
fi
echo "desktop_session: window manager: $wm"

titled() { xdotool search --onlyvisible --name "^VORN Fieldbus Configurator" 2>/dev/null; }
focus_is() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
popup_open() {
  local w
  for w in $(ours); do
    xwininfo -id "$w" 2>/dev/null | grep -q "Override Redirect State: yes" && return 0
  done
  return 1
}
# The visible window that stays with $1 (WM_TRANSIENT_FOR), if any.
dialog_of() {
  local w
  for w in $(ours); do
    xprop -id "$w" WM_TRANSIENT_FOR 2>/dev/null | grep -qi "$(printf '0x%x' "$1")\$" && echo "$w"
  done
}
declares() { xprop -id "$1" "$2" 2>/dev/null | grep -q "$3"; }
# The Motif hints' minimise (8) and maximise (16) functions the frame asks for.
frame_asks() {
  local functions
  functions=$(xprop -id "$1" _MOTIF_WM_HINTS 2>/dev/null | sed -n 's/.*= 0x[0-9a-f]*, \(0x[0-9a-f]*\),.*/\1/p')
  [ -n "$functions" ] && [ $((functions & 24)) -eq "$2" ]
}
origin() { xdotool getwindowgeometry "$1" 2>/dev/null | sed -n 's/.*Position: \([0-9-]*\),\([0-9-]*\).*/\1 \2/p'; }
# Front to back on bare X, as the server stacks them.
above() {
  local list
  if $wm; then
    list=$(xprop -root _NET_CLIENT_LIST_STACKING | tr -c '0-9a-fx\n' ' ' | tr ' ' '\n' | grep 0x | tac)
  else
    list=$(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p')
  fi
  local first
  first=$(echo "$list" | grep -n -i -x -e "$(printf '0x%x' "$1")" -e "$(printf '0x%x' "$2")" | head -n 1)
  [[ $first == *"$(printf '0x%x' "$1")" ]]
}

"$build/sim/fieldbus-sim" --link "$work/COM1" --kind 1 >"$work/sim.out" &
children+=($!)
wait_for "the simulated instrument starts" test -s "$work/sim.out" || exit 1
export FIELDBUS_COM1
FIELDBUS_COM1=$(head -n 1 "$work/sim.out")
(cd "$work" && exec "$build/app/fieldbus-configurator" 2>"$work/app.err") &
app=$!

# The generation dialog, with the keyboard: Enter is OK.
if ! wait_for "the generation dialog shows" titled >/dev/null; then
  kill -0 "$app" 2>/dev/null && echo "the program runs; its windows: $(xdotool search --classname fieldbus-configurator)" >&2
  cat "$work/app.err" >&2
  exit 1
fi
generation=$(titled | head -n 1)
wait_for "the generation dialog has the keyboard" focus_is "$generation"
xdotool key Return
main_shown() { main=$(titled | head -n 1); [ -n "$main" ] && [ "$main" != "$generation" ]; }
wait_for "the main dialog shows" main_shown || exit 1
wait_for "the main dialog has the keyboard" focus_is "$main"
frame_asks "$main" 8 || fail "the main dialog asks for more or less than minimise"
if $wm; then
  declares "$main" _NET_WM_ALLOWED_ACTIONS _NET_WM_ACTION_MINIMIZE || fail "the main dialog lost minimise"
  declares "$main" _NET_WM_ALLOWED_ACTIONS _NET_WM_ACTION_MAXIMIZE && fail "the main dialog offers maximise"
fi

# Tab to Search Device and press it: the search finds the instrument and
# says "Upload Complete" in a box that is a modal dialog of the main dialog.
xdotool key Tab space
box_shown() { box=$(dialog_of "$main"); [ -n "$box" ]; }
wait_for "the message box shows" box_shown || exit 1
declares "$box" _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_DIALOG || fail "the box is no dialog"
declares "$box" _NET_WM_STATE _NET_WM_STATE_MODAL || fail "the box is not modal"
wait_for "the box has the keyboard" focus_is "$box"
above "$box" "$main" || fail "the box is not in front of the main dialog"
frame_asks "$box" 0 || fail "the box asks for minimise or maximise"
# openbox keeps minimise for every window it manages, whatever the hints say.
if $wm; then
  declares "$box" _NET_WM_ALLOWED_ACTIONS _NET_WM_ACTION_MAXIMIZE && fail "the box offers maximise"
fi
xdotool key Return
box_gone() { [ -z "$(dialog_of "$main")" ]; }
wait_for "the box closes" box_gone
wait_for "the keyboard comes back to the main dialog" focus_is "$main"

# A right click on the dialog opens the system menu; its Move takes the
# arrow keys until Enter.
read -r x y <<<"$(origin "$main")"
xdotool mousemove $((x + 3)) $((y + 3)) click 3
wait_for "a right click opens the system menu" popup_open
xdotool key m
menu_closed() { ! popup_open; }
wait_for "Move closes the menu" menu_closed
xdotool key Right Right Down Return
moved() { [ "$(origin "$main")" = "$((x + 16)) $((y + 8))" ]; }
wait_for "the arrows move the window by 16, 8 (at $(origin "$main"), from $x $y)" moved

# The about box, from the same menu: a modal dialog of the main dialog too.
xdotool mousemove $((x + 19)) $((y + 11)) click 3
wait_for "a right click opens the system menu again" popup_open
xdotool key a
wait_for "the about box shows" box_shown || exit 1
[ "$(xdotool getwindowname "$box")" = "About FieldBus" ] || fail "the about box is called $(xdotool getwindowname "$box")"
declares "$box" _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_DIALOG || fail "the about box is no dialog"
declares "$box" _NET_WM_STATE _NET_WM_STATE_MODAL || fail "the about box is not modal"
frame_asks "$box" 0 || fail "the about box asks for minimise or maximise"
wait_for "the about box has the keyboard" focus_is "$box"
xdotool key Return
wait_for "the about box closes" box_gone
wait_for "the keyboard comes back from the about box" focus_is "$main"

# Alt+Space, with Alt let go before the menu is used: on bare X the menu
# stays (a window manager may keep Alt+Space for its own menu).
if ! $wm; then
  xdotool keydown alt key space keyup alt
  wait_for "Alt+Space opens the system menu" popup_open
  xdotool key m Left Left Up Return
  back() { [ "$(origin "$main")" = "$x $y" ]; }
  wait_for "the menu stayed open after Alt was let go, and Move moved back" back
fi

# Esc, the keyboard still with the main dialog: the program ends and saves.
xdotool key Escape
for _ in $(seq 300); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app" 2>/dev/null; then
  fail "Esc did not close the program"
else
  wait "$app" || fail "the program ended with status $?: $(cat "$work/app.err")"
  app=""
  [ "$(stat -c %s "$work/fieldbus.dat" 2>/dev/null)" = 4 ] || fail "fieldbus.dat was not written"
fi

[ "$failures" -eq 0 ] && echo "desktop_session: all checks passed"
exit $((failures > 0))
