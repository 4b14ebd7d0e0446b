#!/usr/bin/env bash
# Runs a command as a desktop session with a screen reader's plumbing would: a private X
# server, a session bus and the accessibility bus with its registry, so that the program the
# command starts exposes its accessible tree and the command reads it as assistive
# technology does.
#   with_accessibility_bus.sh COMMAND [ARGS...]
# A COMMAND that is a Python script runs with the system's Python, which has the bindings.
# Exits 77 (skipped) when a piece of the plumbing is not installed.
set -euo pipefail

launcher=
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [[ -x $candidate ]] && launcher=$candidate && break
done
[[ -n $launcher ]] || { echo "skipped: at-spi-bus-launcher is not installed"; exit 77; }
for tool in xvfb-run dbus-launch dbus-send openbox; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
# The system's Python, which the bindings are installed for (another one may come first on
# the path).
python=/usr/bin/python3
[[ -x $python ]] || python=python3
"$python" -c 'import pyatspi' 2>/dev/null || { echo "skipped: python3-pyatspi is not installed"; exit 77; }

if [[ -z ${GLEANER_A11Y_DISPLAY:-} ]]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" env GLEANER_A11Y_DISPLAY=1 bash "$0" "$@"
fi

home=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  [[ -n ${DBUS_SESSION_BUS_PID:-} ]] && kill "$DBUS_SESSION_BUS_PID" 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT

# A session of our own: the machine may have none (CI runs as root without a desktop).
export HOME=$home XDG_RUNTIME_DIR=$home/run XDG_CONFIG_HOME=$home/config
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
eval "$(dbus-launch --sh-syntax)"
export DBUS_SESSION_BUS_ADDRESS DBUS_SESSION_BUS_PID

"$launcher" --launch-immediately >/dev/null 2>&1 &
pids+=($!)
# The accessibility bus is up once the launcher answers for its address.
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null 2>&1 && break
  sleep 0.1
done

openbox >/dev/null 2>&1 &
pids+=($!)
sleep 0.3

export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
if [[ $1 == *.py ]]; then
  "$python" "$@"
else
  "$@"
fi
