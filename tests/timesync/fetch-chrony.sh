#!/usr/bin/env bash
# fetch-chrony.sh DIR: unpacks Debian's chrony into DIR for the tests, without
# installing it (installing would replace the machine's time daemon).
set -euo pipefail
dir=$1
if [ -x "$dir/usr/sbin/chronyd" ]; then
  exit 0
fi
mkdir -p "$dir/download"
cd "$dir/download"
rm -f chrony_*.deb
apt-get download chrony >/dev/null 2>&1 || {
  # The package lists may be missing on a fresh machine.
  apt-get update -qq >/dev/null
  apt-get download chrony >/dev/null
}
dpkg -x chrony_*.deb "$dir"
test -x "$dir/usr/sbin/chronyd"
