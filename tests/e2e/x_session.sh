# What the end-to-end scripts share, sourced by each: a private X server, a home folder of the
# run's own, an optional window manager, and the clean-up of all of them.
#   source x_session.sh
#   need_tools xdotool xwininfo      # exits 77 (skipped) when one is missing
#   in_private_display 1024x768 "$0" "$@"
#   start_session                    # $home, and the clean-up at the end
#   start_window_manager             # openbox, once it has taken the screen
#   HOME=$home "$program" & pid=$!   # killed at the end, as is the window manager

need_tools() {
  local tool
  for tool in xvfb-run "$@"; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
  done
}

# Runs the script again in a private X server of the given screen size, unless it runs in one.
in_private_display() {
  local size=$1
  shift
  if [[ -z ${GLEANER_E2E_DISPLAY:-} ]]; then
    exec xvfb-run -a -s "-screen 0 ${size}x24" env GLEANER_E2E_DISPLAY=1 bash "$@"
  fi
}

fail() { echo "$*"; exit 1; }

pid=
wm=
home=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null
  [[ -n $wm ]] && kill "$wm" 2>/dev/null
  [[ -n $home ]] && rm -rf "$home"
}
start_session() {
  home=$(mktemp -d)
  trap cleanup EXIT
}

start_window_manager() {
  openbox >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
}
