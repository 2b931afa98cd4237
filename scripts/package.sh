#!/bin/sh
# Installs what is missing, builds and makes the Debian package
# build/facturering_<version>_amd64.deb (install it with
# `apt install ./build/facturering_<version>_amd64.deb`).
set -e
cd "$(dirname "$0")/.."
sh scripts/deps.sh
sh scripts/build.sh
cd build
cpack -G DEB
ls -1 "$PWD"/facturering_*.deb
