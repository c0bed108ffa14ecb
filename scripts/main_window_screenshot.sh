#!/usr/bin/env bash
# Takes docs/main-window.png: the main window under Xvfb with a small
# library of Chinese-named classes and patterns open. Needs a built build/
# (the program and the template library), sqlite3 and xvfb-run.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
chmod 700 "$tmp"
lib="$tmp/样品花型库.mvd"
cp "$build/src/shell/template/morvell.mvt" "$lib"
sqlite3 "$lib" "
INSERT INTO class(parent_id, name) VALUES (-1, '提花毛衫');
INSERT INTO class(parent_id, name) VALUES (-1, '围巾');
INSERT INTO class(parent_id, name) VALUES (1, '冬季款');
INSERT INTO picture(class_id, name, Deleted) VALUES (-1, '雪花图案', 0);
INSERT INTO picture(class_id, name, Deleted) VALUES (-1, '菱形格', 0);
INSERT INTO picture(class_id, name, Deleted) VALUES (-1, '条纹', 1);
INSERT INTO picture(class_id, name, Deleted) VALUES (1, '驯鹿', 0);"
XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" XDG_RUNTIME_DIR="$tmp" TMPDIR="$tmp" \
TAVRIN_NO_SPLASH=1 TAVRIN_SCREENSHOT="$here/docs/main-window.png" \
  xvfb-run -a -s "-screen 0 1100x800x24" "$build/src/shell/tavrin" "$lib"
echo "wrote $here/docs/main-window.png"
