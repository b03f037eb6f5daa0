#!/usr/bin/env bash
# fetch-test-peers.sh [DIR]: unpacks the real protocol peers the tests talk to
# into DIR (default .test-peers/ in the source tree), without installing them:
# Debian's chrony, whose installation would replace the machine's time daemon.
# Quick when they are already there.
set -euo pipefail
dir=${1:-$(cd "$(dirname "$0")/.." && pwd)/.test-peers}
chrony=$dir/chrony
if [ -x "$chrony/usr/sbin/chronyd" ]; then
  exit 0
fi
mkdir -p "$chrony/download"
cd "$chrony/download"
rm -f chrony_*.deb
apt-get download chrony >/dev/null 2>&1 || {
  # The package lists may be missing on a fresh machine.
  apt-get update -qq >/dev/null
  apt-get download chrony >/dev/null
}
dpkg -x chrony_*.deb "$chrony"
rm -rf "$chrony/download"
test -x "$chrony/usr/sbin/chronyd"
echo "test peers: chronyd unpacked into $chrony"
