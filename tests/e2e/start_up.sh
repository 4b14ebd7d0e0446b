#!/usr/bin/env bash
# Starts gleaner in a private X server, with a window manager (wm) or without one (plain), and
# checks what a user meets before touching anything: the main window is the active one and
# stands centred on the screen, frame and all; the help window stands against its left edge,
# shown without taking the activation; the tool buttons show their hints; and the keyboard works
# in the main window from the first key: Tab goes from Convert to Close, and Enter presses it.
#   start_up.sh PATH-TO-GLEANER wm|plain
set -euo pipefail
gleaner=$1
mode=$2

source "$(dirname "$0")/x_session.sh"
tools=(xdotool xwininfo xprop)
[[ $mode == wm ]] && tools+=(openbox)
need_tools "${tools[@]}"
in_private_display 1024x768 "$0" "$@"
start_session
if [[ $mode == wm ]]; then start_window_manager; fi

HOME=$home QT_QPA_PLATFORM=xcb "$gleaner" &
pid=$!

main=$(timeout 30 xdotool search --sync --onlyvisible --name '^Gleaner V1\.0$' | head -n 1)
[[ -n $main ]] || fail "the main window did not appear"
help=$(timeout 30 xdotool search --sync --onlyvisible --name '^Gleaner Help$' | head -n 1)
[[ -n $help ]] || fail "the help window did not appear"

# The outer frame of a window on the screen: left top width height.
frame() {
  local x y w h l=0 r=0 t=0 b=0 extents
  read -r x y w h < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4}
    /Absolute upper-left Y/ {y = $4} /Width:/ {w = $2} /Height:/ {h = $2}
    END {print x, y, w, h}')
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null || true)
  if [[ $extents == *=* ]]; then IFS=', ' read -r l r t b <<<"${extents#*= }"; fi
  echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))
}

read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/ {w = $2} /Height:/ {h = $2}
  END {print w, h}')

# The help window places itself once, 100 ms after it was made, from outside the screen.
for _ in $(seq 100); do
  read -r hx _ _ _ < <(frame "$help")
  ((hx >= 0)) && break
  sleep 0.1
done
sleep 0.3
read -r mx my mw mh < <(frame "$main")
read -r hx hy hw hh < <(frame "$help")
echo "screen ${screen_w}x$screen_h, main $mx,$my ${mw}x$mh, help $hx,$hy ${hw}x$hh"

if [[ $mode == wm ]]; then
  active=$(xdotool getactivewindow 2>/dev/null || true)
else
  active=$(xdotool getwindowfocus 2>/dev/null || true)
fi
[[ $active == "$main" ]] || fail "the active window is $active, not the main window $main"

off_x=$((mx - (screen_w - mw) / 2))
off_y=$((my - (screen_h - mh) / 2))
((off_x >= -1 && off_x <= 1 && off_y >= -1 && off_y <= 1)) ||
  fail "the main window stands $off_x, $off_y pixels off the screen's centre"
((hx + hw == mx && hy == my && hh == mh)) ||
  fail "the help window does not stand against the main window's left edge"

# The help button's hint, over the button at its place in the layout.
tooltip() {
  local w
  for w in $(xdotool search --onlyvisible --class gleaner 2>/dev/null); do
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP && return 0
  done
  return 1
}
xdotool mousemove --window "$main" 447 237
for _ in $(seq 30); do tooltip && break; sleep 0.1; done
tooltip || fail "the help button shows no hint"
xdotool mousemove --window "$main" 300 120

xdotool key Tab
xdotool key Return
for _ in $(seq 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
kill -0 "$pid" 2>/dev/null && fail "Tab and Enter did not press Close"
status=0
wait "$pid" || status=$?
pid=
[[ $status == 0 ]] || fail "gleaner exited with $status"
echo "passed"
