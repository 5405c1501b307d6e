#!/usr/bin/env bash
# Runs a command with an X display (Xvfb), a private session bus and an
# unlocked Secret Service keyring, then ends them again.
set -uo pipefail

runtime=$(mktemp -d /tmp/vorna-rt.XXXXXX)
data=$(mktemp -d /tmp/vorna-data.XXXXXX)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime" XDG_DATA_HOME="$data"

inner=$(mktemp /tmp/vorna-inner.XXXXXX.sh)
cat > "$inner" <<'INNER'
set -uo pipefail
xvfb_pid=""
if [ -z "${VORNA_KEEP_DISPLAY:-}" ]; then
  exec 3< <(Xvfb -displayfd 1 -screen 0 1280x800x24 -nolisten tcp 2>/dev/null & echo "pid $!"; wait)
  read -r _ xvfb_pid <&3
  read -r display <&3
  export DISPLAY=":$display"
fi
keyring_pid=""
if command -v gnome-keyring-daemon >/dev/null 2>&1; then
  printf 'vorna-test-keyring' | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
  keyring_pid=$!
  for _ in $(seq 100); do
    if dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
         string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'; then
      export VORNA_KEYRING_READY=1
      break
    fi
    sleep 0.1
  done
fi
"$@"
rc=$?
[ -n "$keyring_pid" ] && kill "$keyring_pid" 2>/dev/null
[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
exit $rc
INNER
dbus-run-session -- bash "$inner" "$@"
rc=$?
rm -rf "$inner" "$runtime" "$data"
exit $rc
