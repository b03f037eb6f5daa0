#!/usr/bin/env bash
# Installs what is missing, builds Brisken and starts it. Without a display it
# starts a virtual X display first and says where to look.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=${BRISKEN_RUN_BUILD:-build}
bash scripts/configure.sh "$build" run
cmake --build "$build" -j"$(nproc)" --target brisken brisken-cli

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  n=77
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/tmp/brisken-xvfb.log 2>&1 &
  export DISPLAY=":$n"
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  echo "No display found: Brisken runs on the virtual X display $DISPLAY (Xvfb)."
  echo "Look at it with:  DISPLAY=$DISPLAY import -window root brisken.png"
fi
exec "$build/bin/brisken" "$@"
