#!/usr/bin/env bash
# A signal that ends fieldbus-ctl or the window program while the port is
# open gives the port back as it was found, and the program ends with the
# signal's conventional status. The port is a simulated instrument's
# pseudo-terminal set to 9600 baud, cooked, beforehand; the program is
# signalled once its trace says the port is open (57600 raw by then).
#   port_given_back.sh BUILD_DIR
set -u
build=$(cd "$1" && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# Thirty seconds at most, for a busy machine.
wait_for() {
  for _ in $(seq 300); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
opened() { grep -q " open   COM1 " "$1" 2>/dev/null; }

# A silent instrument: a search that is under way when the signal comes.
"$build/sim/fieldbus-sim" --fault silent >"$work/sim.out" &
pids+=($!)
wait_for test -s "$work/sim.out" || { echo "the simulated instrument did not start" >&2; exit 1; }
pty=$(head -n 1 "$work/sim.out")
export FIELDBUS_COM1=$pty
stty -F "$pty" sane 9600 || exit 1
found=$(stty -g -F "$pty")

# Runs "$@" with the trace in $work/trace (and $kick beside it, to get it
# to open the port), signals it with $signal once the port is open, and
# checks its status and the port. A shell starts background programs with
# SIGINT ignored, and a program keeps what it inherits: env gives it back.
kick=true
signal_while_open() {
  local who=$1 signal=$2 number=$3
  shift 3
  rm -f "$work/trace"
  env --default-signal=INT "$@" &
  local pid=$!
  pids+=($pid)
  $kick
  if ! wait_for opened "$work/trace"; then
    fail "$who: the port never opened: $(cat "$work/trace" 2>/dev/null)"
    return
  fi
  [ "$(stty -g -F "$pty")" != "$found" ] || fail "$who: the port was not set up, so the check proves nothing"
  kill -s "$signal" "$pid"
  wait "$pid" 2>/dev/null
  local status=$?
  [ "$status" -eq $((128 + number)) ] || fail "$who: SIG$signal gave status $status, not $((128 + number))"
  [ "$(stty -g -F "$pty")" = "$found" ] || fail "$who: SIG$signal left the port as $(stty -F "$pty")"
}

for signal in INT:2 TERM:15 HUP:1; do
  signal_while_open fieldbus-ctl "${signal%:*}" "${signal#*:}" \
    "$build/ctl/fieldbus-ctl" --trace "$work/trace" search
done

# The window program, on an X display of its own, past its first window.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  exec {xfd}< <(exec Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null)
  pids+=($!)
  read -r -u "$xfd" display
  exec {xfd}<&-
  export DISPLAY=":$display"
  # The generation dialog has the keyboard; Enter, and the main dialog opens the port.
  generation_has_keyboard() {
    local w
    w=$(xdotool search --onlyvisible --classname fieldbus-configurator 2>/dev/null | head -n 1)
    [ -n "$w" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$w" ]
  }
  press_enter() { wait_for generation_has_keyboard && xdotool key Return; }
  kick=press_enter
  cd "$work" || exit 1
  for signal in INT:2 TERM:15 HUP:1; do
    signal_while_open fieldbus-configurator "${signal%:*}" "${signal#*:}" \
      "$build/app/fieldbus-configurator" --trace "$work/trace"
  done
fi
[ "$failures" -eq 0 ] && echo "port_given_back: all passed"
exit $((failures > 0))
