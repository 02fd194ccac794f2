#!/bin/sh
# Runs one test command on a real X display with a window manager: a private
# Xvfb (a 1600 x 1000 screen at 96 dpi, the desktop the windows are made for)
# with openbox on it, so windows get frames, placement and real key events
# (xdotool) as on a user's desktop. The display and the manager end with the
# command; its exit status is the command's.
screen=${QUILLON_WM_SCREEN:-1600x1000x24}
fdfile=$(mktemp) || exit 1
Xvfb -displayfd 1 -screen 0 "$screen" -dpi 96 -nolisten tcp -noreset >"$fdfile" 2>/dev/null &
xvfb=$!
tries=0
while [ ! -s "$fdfile" ] && [ $tries -lt 100 ]; do sleep 0.05; tries=$((tries + 1)); done
display=$(head -n 1 "$fdfile")
rm -f "$fdfile"
if [ -z "$display" ]; then
  echo "wm-session: Xvfb did not start" >&2
  kill $xvfb 2>/dev/null
  exit 1
fi
export DISPLAY=":$display"
export QT_QPA_PLATFORM=xcb
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
# Wait until openbox owns the screen (its supporting-window property is set).
tries=0
while ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && [ $tries -lt 100 ]; do
  sleep 0.05
  tries=$((tries + 1))
done
"$@"
status=$?
kill $wm $xvfb 2>/dev/null
wait $wm $xvfb 2>/dev/null
exit $status
