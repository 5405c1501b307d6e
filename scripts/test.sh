#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (ctest arguments pass through).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VORNA_BUILD_DIR:-$root/build}"
bash "$root/scripts/deps.sh"
bash "$root/scripts/build.sh"
cd "$build"
exec bash "$root/scripts/test-env.sh" ctest --output-on-failure -j"$(nproc)" "$@"
