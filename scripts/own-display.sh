#!/usr/bin/env bash
# Runs one test on an X server of its own: windows of tests that run side by
# side would otherwise take each other's keyboard focus on one shared display.
set -uo pipefail
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x800x24 -nolisten tcp 2>/dev/null & echo "pid $!"; wait)
read -r _ xvfb_pid <&3
if ! read -r display <&3; then
  echo "own-display: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$display"
trap 'kill "$xvfb_pid" 2>/dev/null' EXIT
trap 'exit 143' TERM INT
"$@"
