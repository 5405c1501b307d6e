#!/usr/bin/env bash
# Configures and builds into ./build (or $VORNA_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VORNA_BUILD_DIR:-$root/build}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
if ! cmake --build "$build" -- -j"$(nproc)"; then
  # moc can miss headers that appeared since the last build; rescan once
  echo "build failed; rescanning moc inputs and trying once more"
  find "$build" -name ParseCache.txt -delete
  find "$build" -type d -name '*_autogen' -prune -exec rm -rf {} +
  cmake -S "$root" -B "$build"
  cmake --build "$build" -- -j"$(nproc)"
fi
