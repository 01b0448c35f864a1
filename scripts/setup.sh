#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need, when they are missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev
  libglm-dev libsqlite3-dev zlib1g-dev libssl-dev libcurl4-openssl-dev nlohmann-json3-dev
  libpcre2-dev
  libstb-dev libimgui-dev
  libbenchmark-dev libmcrypt-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-noto-cjk
  libepoxy-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  xvfb xauth
  libsdl2-mixer-dev
  libqrencode-dev libzbar-dev
  librsvg2-dev
  clang libclang-rt-14-dev
  libzip-dev libtinygltf-dev
  libglib2.0-dev dbus-daemon
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
