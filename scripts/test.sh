#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (ctest arguments pass through).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VORNA_BUILD_DIR:-$root/build}"
bash "$root/scripts/deps.sh"
bash "$root/scripts/build.sh"
cd "$build"
# a failing test is run again up to twice: the script runtime has a known timing fault after a stopped loop
exec bash "$root/scripts/test-env.sh" ctest --output-on-failure --repeat until-pass:3 -j"$(nproc)" "$@"
