#!/bin/sh
# Runs one test command on a real X display with a window manager: a private
# Xvfb (a 1600 x 1000 screen at 96 dpi, the desktop the windows are made for)
# with openbox on it, so windows get frames, placement and real key events
# (xdotool) as on a user's desktop. The display and the manager end with the
# command; its exit status is the command's. A display or a manager that has
# not come within the deadline (a busy machine's, QUILLON_WM_DEADLINE seconds)
# fails the run with a message: the test never runs without its manager.
screen=${QUILLON_WM_SCREEN:-1600x1000x24}
deadline=${QUILLON_WM_DEADLINE:-60}
fdfile=$(mktemp) || exit 1
Xvfb -displayfd 1 -screen 0 "$screen" -dpi 96 -nolisten tcp -noreset >"$fdfile" 2>/dev/null &
xvfb=$!
wm=

stop() {
  kill $wm $xvfb 2>/dev/null
  wait $wm $xvfb 2>/dev/null
}

fail() {
  echo "wm-session: $1" >&2
  rm -f "$fdfile"
  stop
  exit 1
}

# waits_for <what> <command...>: polls the command until it succeeds, or fails
# naming what did not come.
waits_for() {
  what=$1
  shift
  ends=$(($(date +%s) + deadline))
  until "$@"; do
    [ "$(date +%s)" -lt "$ends" ] || fail "$what within ${deadline} s"
    sleep 0.05
  done
}

display_written() { [ -s "$fdfile" ] || ! kill -0 $xvfb 2>/dev/null; }
waits_for "Xvfb did not give its display" display_written
display=$(head -n 1 "$fdfile")
rm -f "$fdfile"
[ -n "$display" ] || fail "Xvfb did not start"
export DISPLAY=":$display"
export QT_QPA_PLATFORM=xcb
openbox --sm-disable >/dev/null 2>&1 &
wm=$!

# openbox owns the screen once it has set its supporting-window property.
manager_running() {
  kill -0 $wm 2>/dev/null || fail "openbox ended before it managed the screen"
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}
waits_for "openbox did not manage the screen" manager_running

"$@"
status=$?
stop
exit $status
