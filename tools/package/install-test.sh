#!/usr/bin/env bash
# Installs the Debian package on a fresh Debian 12 root, as a new user's machine has it (debootstrap
# minbase), with apt, and starts the game from the PATH as a user of that machine:
#   quellmoor --headless --frames 60 --screenshot ...
# Needs root (debootstrap and chroot) and Debian's archive; takes a few minutes, so it is not part of
# ./run test. Run after ./run package:
#   sudo bash tools/package/install-test.sh [build/package/quellmoor_<version>_amd64.deb]
set -euo pipefail
cd "$(dirname "$0")/../.."

deb=${1:-$(ls build/package/quellmoor_*_amd64.deb | tail -n 1)}
[ -f "$deb" ] || { echo "install-test: no package; run ./run package first" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "install-test: needs root (debootstrap, chroot)" >&2; exit 2; }
command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap

root=build/package/root
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
if [ ! -x "$root/usr/bin/apt" ]; then
  rm -rf "$root"
  echo "install-test: a fresh $codename root (debootstrap minbase) in $root"
  debootstrap --variant=minbase "$codename" "$root" http://deb.debian.org/debian >/dev/null
fi
mounted=()
cleanup() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount "${mounted[i]}" || true; done
}
trap cleanup EXIT
for fs in proc sys dev; do
  mount --bind "/$fs" "$root/$fs"
  mounted+=("$root/$fs")
done
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
name=$(basename "$deb")

# A root kept from an earlier run may hold an earlier build of the same version: apt would keep it.
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q quellmoor >/dev/null 2>&1 || true
echo "install-test: apt install ./$name"
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get update -q >/dev/null
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "/tmp/$name"
chroot "$root" sh -c 'id player >/dev/null 2>&1 || useradd --create-home player'
echo "install-test: quellmoor from the PATH, as a user"
chroot "$root" su - player -c 'quellmoor --headless --frames 60 --screenshot /tmp/installed.png' 2>&1 | tail -n 5
test -s "$root/tmp/installed.png"
test -d "$root/home/player/.local/share/quellmoor"
echo "install-test: passed; the first frames are in $root/tmp/installed.png"
