#!/usr/bin/env bash
# Starts gleaner-gallery in a private X server with a window manager and checks its size as a
# user meets it: the window shows at about the size its pages are made for, and dragging its
# frame smaller stops at the size at which every page still fits.
#   gallery_size.sh PATH-TO-GLEANER-GALLERY
set -euo pipefail
gallery=$1

for tool in xvfb-run xdotool xwininfo xprop openbox; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
if [[ -z ${GLEANER_E2E_DISPLAY:-} ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" env GLEANER_E2E_DISPLAY=1 bash "$0" "$@"
fi

home=$(mktemp -d)
pid=
wm=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null
  [[ -n $wm ]] && kill "$wm" 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT
fail() { echo "$*"; exit 1; }

openbox >/dev/null 2>&1 &
wm=$!
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

HOME=$home QT_QPA_PLATFORM=xcb "$gallery" &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Gleaner control gallery$' |
  head -n 1)
[[ -n $window ]] || fail "the gallery's window did not appear"

# The client size of the window: width height.
size() { xwininfo -id "$window" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}'; }

# Once the window manager has framed it, the window keeps its size.
sleep 1
read -r w h < <(size)
echo "shown at ${w}x$h"
((w >= 800 && w <= 820 && h >= 600 && h <= 640)) || fail "the window shows at ${w}x$h"

xdotool windowsize "$window" 300 200
sleep 1
read -r w h < <(size)
echo "dragged to 300x200, stays at ${w}x$h"
((w >= 800 && h >= 600)) || fail "the window was made ${w}x$h, too small for its pages"
echo "passed"
