#!/usr/bin/env bash
# check-layers.sh [SOURCE_DIR]: fails when a source file includes upward or
# sideways, or when a core module includes a widget or GUI header.
#   layer 0  config/                the document
#   layer 1  base/, base/components/ the base services and window components
#   layer 2  worktimer/ alarms/ sounds/ stopwatch/ worldtime/ timesync/  the tools
#   layer 3  remote/                what can be asked of the program from outside
#   layer 4  app/ (the shell) and cli/ (beside it)
# A file may include its own folder's files and those of lower layers only;
# no tool includes another tool; the shell and cli do not include each other;
# base's core modules do not include base/components. Core modules (...U.h,
# ...U.cpp, and everything in config/) include no QtWidgets or QtGui header.
set -euo pipefail
src=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$src"

qt_headers=$(qtpaths6 --query QT_INSTALL_HEADERS 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)
[ -d "$qt_headers/QtWidgets" ] || { echo "check-layers: Qt headers not found at $qt_headers"; exit 2; }
# Widget and GUI class headers: <QWidget>, <QtWidgets/QWidget>, <QColor>, ...
gui_names=$( (ls "$qt_headers/QtWidgets"; ls "$qt_headers/QtGui") | grep -E '^Q[A-Za-z0-9]+$' | sort -u)

layer_of() {
  case $1 in
    config/*) echo 0 ;;
    base/*) echo 1 ;;
    worktimer/* | alarms/* | sounds/* | stopwatch/* | worldtime/* | timesync/*) echo 2 ;;
    remote/*) echo 3 ;;
    app/* | cli/*) echo 4 ;;
    *) echo -1 ;;
  esac
}

status=0
report() {
  echo "$1"
  status=1
}

while IFS= read -r file; do
  own=$(layer_of "$file")
  own_top=${file%%/*}
  is_core=0
  case $file in
    config/* | *U.h | *U.cpp) is_core=1 ;;
  esac
  while IFS= read -r inc; do
    [ -n "$inc" ] || continue
    target_top=${inc%%/*}
    target=$(layer_of "$inc")
    [ "$target" -ge 0 ] || continue
    if [ "$target" -gt "$own" ]; then
      report "$file: includes \"$inc\" of a higher layer"
    elif [ "$target" -eq "$own" ] && [ "$target_top" != "$own_top" ]; then
      report "$file: includes \"$inc\" of another part of its layer"
    elif [ "$own_top" = base ] && [ "$is_core" = 1 ] && [[ $inc == base/components/* ]]; then
      report "$file: a core module includes the window component \"$inc\""
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
  if [ "$is_core" = 1 ]; then
    while IFS= read -r inc; do
      [ -n "$inc" ] || continue
      name=${inc##*/}
      case $inc in
        QtWidgets/* | QtGui/*) report "$file: a core module includes <$inc>" ;;
        *) if grep -qxF "$name" <<<"$gui_names" && [[ $inc != QtCore/* ]]; then
             report "$file: a core module includes <$inc>"
           fi ;;
      esac
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\([^>]*\)>.*/\1/p' "$file")
  fi
done < <(git ls-files 'config/*' 'base/*' 'worktimer/*' 'alarms/*' 'sounds/*' 'stopwatch/*' \
           'worldtime/*' 'timesync/*' 'remote/*' 'app/*' 'cli/*' | grep -E '\.(h|cpp)$')

if [ $status -eq 0 ]; then
  echo "layers: every include goes down a layer or stays in its folder"
fi
exit $status
