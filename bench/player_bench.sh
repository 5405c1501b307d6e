#!/usr/bin/env bash
# Plays a 30-second 1080p H.264 test file through the application's video
# surface and in the mpv command-line player, both under Xvfb with the same
# decoding setting, and prints dropped frames and CPU time of each.
# Usage: bench/player_bench.sh <build-dir> [hwdec yes|no]
set -euo pipefail
build=${1:?build directory}
hw=${2:-yes}
work=$(mktemp -d /tmp/vorna-player-bench.XXXXXX)
clip="$work/bench_1080p.mp4"
ffmpeg -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=30:duration=30 \
  -c:v libx264 -preset veryfast -pix_fmt yuv420p "$clip"

export XDG_RUNTIME_DIR="$work/rt"; mkdir -p -m 700 "$XDG_RUNTIME_DIR"
exec 3< <(Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp 2>/dev/null & echo "pid $!"; wait)
read -r _ xvfb_pid <&3
read -r display <&3
export DISPLAY=":$display"
trap 'kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT

[ "$hw" = yes ] && mpvhw=auto-safe || mpvhw=no
"$build/bench/player_bench" --hwdec "$hw" --size 1920x1080 "$clip"

/usr/bin/env time -f "mpv      wall %e s  cpu %U+%S s" mpv --no-config --load-scripts=no --ytdl=no --ao=null \
  --vo=gpu --gpu-context=x11egl --gpu-sw --hwdec="$mpvhw" --geometry=1920x1080 --no-border \
  --term-status-msg='dropped(vo) ${frame-drop-count}  dropped(decoder) ${decoder-frame-drop-count}  delayed ${vo-delayed-frame-count}' \
  "$clip" > "$work/mpv.log" 2>&1 || true
tr '\r' '\n' < "$work/mpv.log" | sed 's/\x1b\[K//g' | grep -E '^dropped' | tail -1
grep -E '^mpv ' "$work/mpv.log" || true
