#!/usr/bin/env bash
# The desktop integration files are valid, and an install puts the program,
# its data and these files in the standard places.
# Usage: packaging_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1
build=$2
fail() { echo "FAIL: $*"; exit 1; }

desktop-file-validate "$src/assets/io.github.brisken.Brisken.desktop" || fail "desktop file"
appstreamcli validate --no-net "$src/assets/io.github.brisken.Brisken.metainfo.xml" || fail "metainfo"

prefix=$(mktemp -d /tmp/brisken-install-XXXXXX)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install"
for f in bin/brisken \
         share/brisken/Config.xml share/brisken/LCD.ttf \
         share/brisken/help/What_is_Brisken.htm share/brisken/help/Config.htm \
         share/brisken/translations/brisken_de.qm \
         share/applications/io.github.brisken.Brisken.desktop \
         share/metainfo/io.github.brisken.Brisken.metainfo.xml \
         share/dbus-1/services/io.github.brisken.Brisken.service \
         share/icons/hicolor/scalable/apps/io.github.brisken.Brisken.svg \
         share/icons/hicolor/16x16/apps/io.github.brisken.Brisken.png \
         share/icons/hicolor/48x48/apps/io.github.brisken.Brisken.png \
         share/icons/hicolor/256x256/apps/io.github.brisken.Brisken.png; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
# The installed program finds its data beside it (share/brisken) and the
# desktop entry names an installed icon and program.
desktop-file-validate "$prefix/share/applications/io.github.brisken.Brisken.desktop" || fail "installed desktop file"
grep -q '^Icon=io.github.brisken.Brisken$' "$prefix/share/applications/io.github.brisken.Brisken.desktop" || fail "icon name"
grep -q '^Exec=brisken$' "$prefix/share/applications/io.github.brisken.Brisken.desktop" || fail "exec"
# The bus starts the installed program, hidden, under the application id.
service="$prefix/share/dbus-1/services/io.github.brisken.Brisken.service"
grep -q '^Name=io.github.brisken.Brisken$' "$service" || fail "service name"
exec_line=$(sed -n 's/^Exec=//p' "$service")
case $exec_line in
  /*/bin/brisken\ --hidden) ;;
  *) fail "service Exec: $exec_line" ;;
esac
file "$prefix/share/icons/hicolor/48x48/apps/io.github.brisken.Brisken.png" 2>/dev/null | grep -q '48 x 48' \
  || [ ! -x "$(command -v file)" ] || fail "48x48 icon has the wrong size"
echo "PASS"
