#!/usr/bin/env bash
# Starts gleaner-gallery in a private X server with a window manager and checks its size as a
# user meets it: the window shows at about the size its pages are made for, and dragging its
# frame smaller stops at the size at which every page still fits.
#   gallery_size.sh PATH-TO-GLEANER-GALLERY
set -euo pipefail
gallery=$1

source "$(dirname "$0")/x_session.sh"
need_tools xdotool xwininfo xprop openbox
in_private_display 1280x1024 "$0" "$@"
start_session
start_window_manager

HOME=$home QT_QPA_PLATFORM=xcb "$gallery" &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Gleaner control gallery$' |
  head -n 1)
[[ -n $window ]] || fail "the gallery's window did not appear"

# The client size of the window: width height.
size() { xwininfo -id "$window" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}'; }

# Framed by the window manager, the window has about the size its pages are made for.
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
