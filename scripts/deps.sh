#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Brisken need;
# with --test also the protocol peers the tests talk to (scripts/fetch-test-peers.sh).
# Quick when everything is present: it only calls apt-get for what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config clang-14 libclang-rt-14-dev lld-14
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-multimedia-dev qt6-tools-dev qt6-l10n-tools
  qt6-translations-l10n
  qt6-image-formats-plugins libqt6svg6 qt6-wayland
  libpugixml-dev libxi-dev libxss-dev libx11-dev libxcb-damage0-dev qtkeychain-qt6-dev
  libwayland-dev libwayland-bin wayland-protocols plasma-wayland-protocols
  libgtest-dev libgmock-dev libbenchmark-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  fonts-dseg fonts-dejavu-core
  xvfb xdotool x11-utils xauth trayer imagemagick
  pulseaudio pulseaudio-utils sox
  faketime dbus dbus-x11 libglib2.0-bin procps python3
  radicale gnome-keyring libsecret-tools
  libcap2 libgnutls30 libnettle8 libseccomp2
  appstream desktop-file-utils lintian dpkg-dev file
)
# Only the tests need them: the Wayland compositors the idle protocols are
# tested against, and key presses there; the accessibility bus and Python's
# bindings to it, which walk the program as a screen reader does.
if [ "${1:-}" = --test ]; then
  packages+=(sway wtype kwin-wayland at-spi2-core gir1.2-atspi-2.0 python3-gi)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "deps: installing ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [ "${1:-}" = --test ]; then
  bash scripts/fetch-test-peers.sh
fi
