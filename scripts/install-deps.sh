#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the Debian packages needed to build, run and test both programs and the tool.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config mold python3
  qt6-base-dev qt6-svg-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libqt6sql6-sqlite qt6-qpa-plugins qt6-translations-l10n
  libgl-dev libxkbcommon-dev
  librsvg2-dev libcairo2-dev libfontconfig-dev libfreetype-dev
  fonts-urw-base35 fonts-liberation2 fonts-crosextra-carlito fonts-crosextra-caladea
  libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev libpng-dev libdeflate-dev libisal-dev
  libgif-dev giflib-tools libtiff-dev libtiff-tools libimage-exiftool-perl parallel
  libelf-dev
  clang-14 libclang-rt-14-dev
  fonts-ipafont-gothic fonts-dejavu-extra
  xvfb xauth xdotool x11-utils imagemagick libmagickcore-6.q16-6-extra graphicsmagick hyperfine
  groff-base
  dpkg-dev file lintian librsvg2-bin desktop-file-utils appstream
  openbox xcompmgr xfwm4 libx11-dev libxcb1-dev qt6-wayland weston wl-clipboard libwayland-dev qt6-base-private-dev
  mutter kwin-wayland kwin-style-breeze dbus-daemon libglib2.0-bin
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
