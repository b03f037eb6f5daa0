#!/usr/bin/env bash
# The Debian package made from this build tree holds both programs, the data,
# the desktop integration and the manual pages, names what it needs at run
# time, and lintian finds no error in it.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
build=$1
source "$(dirname "$0")/../support/testlib.sh"
for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
  command -v "$tool" >/dev/null || skip_for_missing "$tool is missing (bash scripts/deps.sh --test)"
done

out=$(mktemp -d /tmp/brisken-package-XXXXXX)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; fail "cpack"; }
version=$(sed -n 's/^CPACK_PACKAGE_VERSION:.*=//p; s/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' \
  "$build/CPackConfig.cmake" | head -1)
deb="$out/brisken_${version}_amd64.deb"
[ -f "$deb" ] || { ls "$out"; fail "no brisken_${version}_amd64.deb"; }

listing=$(dpkg-deb -c "$deb")
contents=$(awk '{print $6}' <<<"$listing")
for f in ./usr/bin/brisken ./usr/bin/brisken-cli ./usr/libexec/brisken/brisken-wake \
         ./usr/share/brisken/Config.xml ./usr/share/brisken/LCD.ttf \
         ./usr/share/brisken/Sound/Alarm.wav ./usr/share/brisken/maps/TimeZones.png \
         ./usr/share/brisken/help/What_is_Brisken.htm ./usr/share/brisken/translations/brisken_de.qm \
         ./usr/share/applications/io.github.brisken.Brisken.desktop \
         ./usr/share/metainfo/io.github.brisken.Brisken.metainfo.xml \
         ./usr/share/dbus-1/services/io.github.brisken.Brisken.service \
         ./usr/share/icons/hicolor/scalable/apps/io.github.brisken.Brisken.svg \
         ./usr/share/icons/hicolor/48x48/apps/io.github.brisken.Brisken.png \
         ./usr/share/man/man1/brisken.1.gz ./usr/share/man/man1/brisken-cli.1.gz \
         ./usr/share/doc/brisken/copyright ./usr/share/doc/brisken/changelog.gz; do
  grep -qxF "$f" <<<"$contents" || fail "not in the package: $f"
done
# Nothing of the build or the tests.
if grep -E 'test_|bench_|fuzz_|\.a$|/include/' <<<"$contents"; then fail "build leftovers"; fi
# The face is the system's own, through a link.
grep -q 'usr/share/brisken/LCD.ttf -> ../fonts/truetype/dseg/' <<<"$listing" \
  || fail "LCD.ttf is not a link to fonts-dseg"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for d in libqt6widgets6 libqt6multimedia6 libpugixml1v5 libc6 \
         gstreamer1.0-plugins-base gstreamer1.0-plugins-good fonts-dseg qt6-wayland; do
  grep -q "\b$d\b" <<<"$depends" || fail "Depends lacks $d"
done

# The wake helper gets its capability at installation, and a failure there
# does not fail the installation.
control=$(mktemp -d "$out/control-XXXXXX")
dpkg-deb -e "$deb" "$control"
[ -x "$control/postinst" ] || fail "no postinst"
grep -q 'setcap cap_wake_alarm+ep "$helper"' "$control/postinst" || fail "postinst does not set the capability"
grep -q '^helper=/usr/libexec/brisken/brisken-wake$' "$control/postinst" || fail "postinst names another helper"
PATH=/nonexistent /bin/sh "$control/postinst" configure 2>/dev/null || fail "postinst fails without setcap"

# Errors fail; warnings are shown.
lintian --tag-display-limit 0 "$deb" >"$out/lintian.log" 2>&1 || true
cat "$out/lintian.log"
if grep -q '^E: ' "$out/lintian.log"; then fail "lintian reports errors"; fi
echo "PASS"
