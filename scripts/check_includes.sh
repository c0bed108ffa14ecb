#!/usr/bin/env bash
# Checks every #include of a source tree (default: src/) against the order
# of its layers and of the core's folders, and prints each breach (paths
# relative to the tree):
#   - a layer includes only itself and the layers before it in
#     core, editor, output, shell (the shell may use everything, the core
#     only itself);
#   - a core folder includes only itself and the folders listed before it
#     in src/core/README.md (the bullets "- `folder` — ...", in order);
#   - the core includes no Qt header.
# Exits 1 when it found a breach. ./test.sh runs it through CTest.
set -euo pipefail
export LC_ALL=C
src="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/src}"

mapfile -t folders < <(sed -n 's/^- `\([a-z_]*\)` .*/\1/p' "$src/core/README.md")
if ((${#folders[@]} == 0)); then
  echo "core/README.md lists no folders"
  exit 1
fi
status=0
for dir in "$src"/core/*/; do
  name="$(basename "$dir")"
  if [[ " ${folders[*]} " != *" $name "* ]]; then
    echo "core/$name: a folder core/README.md does not list"
    status=1
  fi
done

cd "$src"
# One line per include: file, line, what it includes (quoted or <Qt>).
grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' . |
  sort -t: -k1,1 -k2,2n |
  sed -E 's|^\./||; s|^([^:]*):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*([<"][^>"]*[>"]).*|\1 \2 \3|' |
  awk -v order="core editor output shell" -v folders="${folders[*]}" '
    BEGIN {
      n = split(order, o, " "); for (i = 1; i <= n; ++i) layer[o[i]] = i
      n = split(folders, f, " "); for (i = 1; i <= n; ++i) folder[f[i]] = i
    }
    {
      file = $1; line = $2; inc = $3
      split(file, from, "/")
      if (from[1] == "core" && inc ~ /^<Q/) { print file ":" line ": the core includes a Qt header " inc; bad = 1; next }
      if (inc !~ /^"/) next
      gsub(/"/, "", inc)
      split(inc, to, "/")
      if (!(to[1] in layer)) next
      if (layer[to[1]] > layer[from[1]]) {
        print file ":" line ": " from[1] " includes " inc " of the later layer " to[1]; bad = 1; next
      }
      if (from[1] == "core" && to[1] == "core" && (from[2] in folder) && folder[to[2]] > folder[from[2]]) {
        print file ":" line ": core/" from[2] " includes " inc " of the later folder " to[2]; bad = 1
      }
    }
    END { exit bad }' || status=1
exit $status
