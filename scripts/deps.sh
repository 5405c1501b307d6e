#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12; skips what is there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-private-dev qt6-declarative-dev qt6-declarative-private-dev qt6-shadertools-dev
  qt6-httpserver-dev qt6-websockets-dev qt6-5compat-dev libqt6opengl6-dev qt6-qpa-plugins
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtquick-shapes
  qml6-module-qtquick-dialogs qml6-module-qt-labs-platform qml6-module-qtqml
  qml6-module-qtqml-workerscript qml6-module-qtqml-models qml6-module-qtcore
  qml6-module-qt5compat-graphicaleffects qml6-module-qttest
  libmpv-dev mpv libjavascriptcoregtk-4.1-dev libsqlitecpp-dev libsqlite3-dev
  nlohmann-json3-dev libssl-dev libopencc-dev libopencc-data opencc libqrencode-dev
  libgupnp-1.6-dev libgupnp-av-1.0-dev libglib2.0-dev qtkeychain-qt6-dev
  ffmpeg xvfb xauth xdotool x11-utils fonts-noto-cjk fonts-material-design-icons-iconfont
  dbus dbus-x11 gnome-keyring libsecret-tools chromium nodejs npm
  libgl-dev mesa-utils libgl1-mesa-dri
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# node/npm may come from outside apt on some machines
if command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1; then
  filtered=()
  for p in "${missing[@]}"; do [[ "$p" == nodejs || "$p" == npm ]] || filtered+=("$p"); done
  missing=("${filtered[@]}")
fi

if [ "${#missing[@]}" -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  echo "installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# script libraries for the core files, pinned by the lock file
here="$(cd "$(dirname "$0")/.." && pwd)"
if [ ! -d "$here/jsbox/node_modules" ] || [ "$here/jsbox/package-lock.json" -nt "$here/jsbox/node_modules/.package-lock.json" ]; then
  if [ -f "$here/jsbox/package-lock.json" ]; then
    (cd "$here/jsbox" && npm ci --no-audit --no-fund --loglevel=error)
  fi
fi
