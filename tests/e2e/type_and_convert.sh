#!/usr/bin/env bash
# Starts gleaner in a private X server, types a text into its input pane, presses Convert and
# checks the word list that it saved in the home folder; then Esc closes it.
#   type_and_convert.sh PATH-TO-GLEANER
set -euo pipefail
gleaner=$1

source "$(dirname "$0")/x_session.sh"
need_tools xdotool
in_private_display 1024x768 "$0" "$@"
start_session

HOME=$home QT_QPA_PLATFORM=xcb "$gleaner" &
pid=$!

window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Gleaner V1\.0$' | head -n 1)
[[ -n $window ]] || { echo "the main window did not appear"; exit 1; }

# Positions in the window's client area, as the layout places the controls.
xdotool mousemove --window "$window" 120 120 click 1
xdotool type --delay 15 'The cat sat on the mat. The CAT sat.'

# Convert is enabled by the window's timer once the pane has text.
list=$home/Gleaner.txt
for _ in $(seq 50); do
  xdotool mousemove --window "$window" 293 236 click 1
  [[ -s $list ]] && break
  sleep 0.2
done
[[ -s $list ]] || { echo "no word list was saved at $list"; exit 1; }

expected=$'cat\r\nmat\r\nsat\r\nthe\r\n'
actual=$(cat "$list"; echo .)
actual=${actual%.}
if [[ $actual != "$expected" ]]; then
  echo "the word list differs:"; od -c "$list"; exit 1
fi

# The focus is on Close now: Esc presses it and the program ends.
xdotool key Escape
for _ in $(seq 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
if kill -0 "$pid" 2>/dev/null; then echo "gleaner did not close on Esc"; exit 1; fi
status=0
wait "$pid" || status=$?
pid=
[[ $status == 0 ]] || { echo "gleaner exited with $status"; exit 1; }
echo "passed"
