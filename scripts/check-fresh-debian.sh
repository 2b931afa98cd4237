#!/bin/sh
# Checks the README's two commands on a machine that has never seen the project:
# a clean Debian 12 root (debootstrap --variant=minbase), entered with chroot, gets a fresh
# clone of the repository (so only committed work counts), then runs `sh scripts/test.sh`
# (every test must pass) and `sh scripts/run.sh` offscreen (the program must build, start and
# still run when the time is up), then `sh scripts/package.sh`; the package is installed with apt
# into a second clean root, started offscreen there and removed again (nothing of it may stay).
# Not part of CI; needs root and access to deb.debian.org.
#
#   sh scripts/check-fresh-debian.sh [REPOSITORY [COMMIT]]
#
# REPOSITORY is the git repository to clone (default: this checkout), COMMIT what to check out
# (default: that checkout's HEAD; it must be on a branch there).
# The clean root is made once into FRESH_PRISTINE (default /var/tmp/bookworm-clean) and copied
# for each check to FRESH_ROOT (default /var/tmp/bookworm-check), so each check starts clean.
# FRESH_RUN_SECONDS (default 20): how long the started program must keep running.
# Logs: FRESH_ROOT.test.log, FRESH_ROOT.run.log, FRESH_ROOT.package.log and FRESH_ROOT-apt.log.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
repo=${1:-$here}
pristine=${FRESH_PRISTINE:-/var/tmp/bookworm-clean}
root=${FRESH_ROOT:-/var/tmp/bookworm-check}
seconds=${FRESH_RUN_SECONDS:-20}
mirror=http://deb.debian.org/debian

[ "$(id -u)" -eq 0 ] || { echo "check-fresh-debian: run as root (debootstrap, chroot, mount)" >&2; exit 2; }
commit=$(git -C "$repo" rev-parse --verify "${2:-HEAD}^{commit}")

# The pristine root: made once, never entered, only copied.
if [ ! -f "$pristine/.pristine" ]; then
  command -v debootstrap >/dev/null || {
    apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends debootstrap
  }
  rm -rf "$pristine.part"
  nice debootstrap --variant=minbase bookworm "$pristine.part" "$mirror"
  cat >"$pristine.part/etc/apt/sources.list" <<EOT
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
EOT
  # No services start inside a chroot.
  printf '#!/bin/sh\nexit 101\n' >"$pristine.part/usr/sbin/policy-rc.d"
  chmod 755 "$pristine.part/usr/sbin/policy-rc.d"
  rm -rf "$pristine"
  mv "$pristine.part" "$pristine"
  touch "$pristine/.pristine"
fi

unmount_root() {
  for m in dev/shm dev/pts dev proc; do
    mountpoint -q "$1/$m" 2>/dev/null && umount "$1/$m"
  done
  return 0
}
unmount() {
  unmount_root "$root"
  unmount_root "$root-apt"
}

# fresh_root DIR: DIR becomes a new copy of the pristine root, entered (proc, dev, shm mounted).
fresh_root() {
  # Never delete through a mount that is still there (the root's /dev is the machine's).
  if grep -q " $1/" /proc/mounts; then
    echo "check-fresh-debian: something is still mounted under $1; unmount it first" >&2
    exit 2
  fi
  rm -rf --one-file-system "$1"
  cp -a "$pristine" "$1"
  rm -f "$1/.pristine"
  cp -L /etc/resolv.conf "$1/etc/resolv.conf"
  mount -t proc proc "$1/proc"
  mount --bind /dev "$1/dev"
  mount -t tmpfs -o mode=1777 shm "$1/dev/shm"
  # Pseudo-terminals (the label printer's tests stand a terminal for the serial port).
  mount --bind /dev/pts "$1/dev/pts"
}

# in_root DIR FOLDER COMMAND: COMMAND in FOLDER inside DIR, with a clean environment.
in_root() {
  chroot "$1" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb DEBIAN_FRONTEND=noninteractive \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    sh -c "cd $2 && $3"
}

unmount
trap unmount EXIT
trap 'exit 130' INT TERM
fresh_root "$root"

git clone -q --no-hardlinks "$repo" "$root/root/facturering"
git -C "$root/root/facturering" -c advice.detachedHead=false checkout -q "$commit"
echo "check-fresh-debian: checking $commit from $repo in $root"

inroot() { in_root "$root" /root/facturering "$1"; }

echo "check-fresh-debian: sh scripts/test.sh (log: $root.test.log)"
if ! (inroot "nice sh scripts/test.sh") >"$root.test.log" 2>&1; then
  tail -n 40 "$root.test.log"
  echo "check-fresh-debian: FAILED: sh scripts/test.sh (commit $commit)"
  exit 1
fi
grep -E 'tests passed|tests failed' "$root.test.log" | tail -n 1

# run.sh builds (nothing is left to build after test.sh) and then becomes the program; it has
# started when a process runs the program file of the root, and must still run $seconds s later.
echo "check-fresh-debian: sh scripts/run.sh, offscreen (log: $root.run.log)"
program="$root/root/facturering/build/src/app/facturering"
(inroot "QT_QPA_PLATFORM=offscreen exec timeout 600 sh scripts/run.sh") >"$root.run.log" 2>&1 &
job=$!
started=""
waited=0
while kill -0 "$job" 2>/dev/null && [ "$waited" -lt 600 ]; do
  for exe in /proc/[0-9]*/exe; do
    if [ "$(readlink "$exe" 2>/dev/null)" = "$program" ]; then
      started=${exe#/proc/}; started=${started%/exe}
      break
    fi
  done
  [ -n "$started" ] && break
  sleep 1
  waited=$((waited + 1))
done
ran=""
if [ -n "$started" ]; then
  sleep "$seconds"
  kill -0 "$started" 2>/dev/null && ran=yes
  kill "$started" 2>/dev/null || true
fi
wait "$job" || true
if [ -z "$ran" ]; then
  tail -n 40 "$root.run.log"
  if [ -n "$started" ]; then
    echo "check-fresh-debian: FAILED: the program started but ended within $seconds s (commit $commit)"
  else
    echo "check-fresh-debian: FAILED: sh scripts/run.sh did not start the program (commit $commit)"
  fi
  exit 1
fi
echo "check-fresh-debian: the program started and ran for $seconds s"

# The package: made in the first root, installed with apt into a second clean one, started there
# offscreen with a private home, and removed again.
echo "check-fresh-debian: sh scripts/package.sh (log: $root.package.log)"
if ! (inroot "nice sh scripts/package.sh") >"$root.package.log" 2>&1; then
  tail -n 40 "$root.package.log"
  echo "check-fresh-debian: FAILED: sh scripts/package.sh (commit $commit)"
  exit 1
fi
deb=$(ls "$root"/root/facturering/build/facturering_*_amd64.deb | head -n 1)
aroot=$root-apt
fresh_root "$aroot"
cp "$deb" "$aroot/root/"
inapt() { in_root "$aroot" /root "$1"; }
debname=$(basename "$deb")
echo "check-fresh-debian: apt install ./$debname into a second clean root (log: $aroot.log)"
if ! inapt "apt-get update && apt-get install -y ./$debname" >"$aroot.log" 2>&1; then
  tail -n 40 "$aroot.log"
  echo "check-fresh-debian: FAILED: the package did not install (commit $commit)"
  exit 1
fi
inapt "mkdir -p /root/h/run && chmod 700 /root/h/run && cd /root/h && HOME=/root/h XDG_RUNTIME_DIR=/root/h/run \
  QT_QPA_PLATFORM=offscreen timeout $seconds facturering; test \$? -eq 124" >>"$aroot.log" 2>&1 || {
  tail -n 20 "$aroot.log"
  echo "check-fresh-debian: FAILED: the installed program did not keep running for $seconds s (commit $commit)"
  exit 1
}
[ -d "$aroot/root/h/.local/share/facturering/Data/Default" ] || {
  echo "check-fresh-debian: FAILED: the installed program made no program root (commit $commit)"
  exit 1
}
files=$(inapt "dpkg -L facturering" | grep -E '^/usr/(bin|share/(applications|metainfo|icons|man))/.' | grep -v '/$')
if ! inapt "apt-get remove -y facturering" >>"$aroot.log" 2>&1; then
  tail -n 20 "$aroot.log"
  echo "check-fresh-debian: FAILED: apt remove (commit $commit)"
  exit 1
fi
for f in $files; do
  if [ -f "$aroot$f" ]; then
    echo "check-fresh-debian: FAILED: $f stayed after apt remove (commit $commit)"
    exit 1
  fi
done
echo "check-fresh-debian: PASSED: all tests pass, the program started and ran for $seconds s, and the package installed, started and was removed (commit $commit)"
