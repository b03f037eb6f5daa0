#!/usr/bin/env bash
# Builds the Debian package brisken_<version>_amd64.deb in an optimised build
# tree (build-package/, or BUILD_DIR) and says where it is:
#   bash scripts/package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=${1:-${BRISKEN_PACKAGE_BUILD:-build-package}}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DBRISKEN_TESTS=OFF -DBRISKEN_BENCHMARKS=OFF -DBRISKEN_FUZZ=OFF -DBRISKEN_SANITIZE=OFF >/dev/null
fi
cmake --build "$build" -j"$(nproc)"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/brisken_*_amd64.deb | head -1)
echo "package: $deb"
