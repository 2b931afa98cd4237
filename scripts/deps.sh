#!/bin/sh
# Installs the Debian packages that building, testing and running need.
# Safe to run again; installs only what is missing.
set -e
PKGS="cmake ninja-build g++ pkg-config ccache qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-translations-l10n libgl1-mesa-dev libsqlite3-dev postgresql libpq-dev libgtest-dev libgmock-dev arj fonts-liberation2 fonts-dejavu-core xdg-utils desktop-file-utils appstream dpkg-dev file"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
fi
