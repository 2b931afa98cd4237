#!/bin/sh
# check-install.sh BUILD APP_ID
# Installs BUILD into a temporary prefix and checks the installation: the
# files it must hold and nothing else, the desktop entry and the metainfo
# valid, and the installed program, started offscreen with a private home,
# making its program root and moving an older installation's Zarn.ini from
# beside the executable into it, writing nothing beside the executable.
set -u
build=$1
id=$2
work=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "install_check: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install failed"; }

source=$(cd "$(dirname "$0")/../.." && pwd)
expected=$( (printf '%s\n' bin/facturering bin/facturering-kopieer-bedrijf "share/applications/$id.desktop" \
    share/icons/hicolor/scalable/apps/facturering.svg share/man/man1/facturering.1.gz "share/metainfo/$id.metainfo.xml"
  cd "$source/handleiding" && find . -type f | sed 's#^\./#share/facturering/handleiding/#') | LC_ALL=C sort)
found=$(cd "$prefix" && find . -type f | sed 's#^\./##' | LC_ALL=C sort)
[ "$found" = "$expected" ] || fail "installed files differ:
$(printf '%s\n' "$found")
expected:
$expected"

desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop entry not valid"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "metainfo not valid"
version=$(sed -n 's/^project(Facturering VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$id.metainfo.xml" || fail "metainfo has no release $version"
gzip -dc "$prefix/share/man/man1/facturering.1.gz" | grep -q '^\.TH FACTURERING 1' || fail "man page not readable"

# An older version's file beside the program moves into the program root.
home=$work/home
mkdir -p "$home/run"
chmod 700 "$home/run"
printf '[BEDRIJF]\r\nBEDRIJFSNAAM=Bakkerij De Korenaar\r\n' >"$prefix/bin/Zarn.ini"
(cd "$home" && exec env HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=offscreen "$prefix/bin/facturering") >"$work/run.log" 2>&1 &
pid=$!
root=$home/data/facturering
waited=0
while [ "$waited" -lt 60 ] && ! [ -f "$root/Zarn.ini" ]; do
  kill -0 "$pid" 2>/dev/null || { cat "$work/run.log"; fail "the installed program ended at start"; }
  sleep 0.5
  waited=$((waited + 1))
done
sleep 1
kill -0 "$pid" 2>/dev/null || { cat "$work/run.log"; fail "the installed program ended at start"; }
kill "$pid"
wait "$pid" 2>/dev/null
pid=""

[ -d "$root/Data/Default" ] || fail "no program root with Data/Default under $root"
[ -f "$root/Zarn.ini" ] || fail "Zarn.ini was not moved into the program root"
grep -q 'Bakkerij De Korenaar' "$root/Zarn.ini" || fail "Zarn.ini lost its contents"
beside=$(ls -A "$prefix/bin")
[ "$beside" = "facturering
facturering-kopieer-bedrijf" ] || fail "files beside the installed program: $beside"
[ -f "$prefix/share/facturering/handleiding/index.html" ] || fail "the manual is not installed"
echo "install_check: installed files, desktop entry, metainfo and first start are as expected"
