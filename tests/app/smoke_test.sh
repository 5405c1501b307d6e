#!/usr/bin/env bash
# Starts the real binary with a fresh HOME, checks its window, forwards a link
# from a second start, then ends it and expects a clean exit.
set -uo pipefail
bin="$1"
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: run under scripts/test-env.sh"; exit 1; }
home=$(mktemp -d /tmp/vorna-smoke.XXXXXX)
export HOME="$home" XDG_RUNTIME_DIR="$home/rt" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
fail() { echo "FAIL: $*"; echo "--- log"; cat "$home/first.log"; kill "$pid" 2>/dev/null; exit 1; }

"$bin" > "$home/first.log" 2>&1 &
pid=$!
wid=""
for _ in $(seq 150); do
  wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n1)
  [ -n "$wid" ] && break
  sleep 0.2
done
[ -n "$wid" ] || fail "no window"
geom=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
[ "$geom" = "800x600" ] || fail "window is $geom, not 800x600"
[ -d "$home/Documents" ] || fail "no documents folder"

link='vorna://open?action=addVideoSource&url=http://127.0.0.1:9/list.json'
timeout 20 "$bin" "$link" > "$home/second.log" 2>&1
rc=$?
[ $rc -eq 0 ] || fail "second start exited $rc"
for _ in $(seq 50); do
  grep -q "Interceptor: deep link accepted: http://127.0.0.1:9/list.json" "$home/first.log" && break
  sleep 0.1
done
grep -q "Interceptor: deep link accepted: http://127.0.0.1:9/list.json" "$home/first.log" || fail "link not forwarded"

kill -TERM "$pid"
wait "$pid"
rc=$?
[ $rc -eq 0 ] || fail "exit code $rc"
rm -rf "$home"
echo "smoke: 1 passed, 0 failed"
