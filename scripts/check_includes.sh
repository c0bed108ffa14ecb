#!/usr/bin/env bash
# Checks every #include of a source tree (default: src/) against the order
# of its layers and of the core's folders, and prints each breach (paths
# relative to the tree):
#   - a layer includes only itself and the layers before it in
#     core, ondemand, editor, output, shell (the shell may use everything,
#     the core only itself);
#   - a core folder includes only itself and the folders listed before it
#     in src/core/README.md (the bullets "- `folder` — ...", in order);
#   - the core includes no Qt header.
# An include is judged by the file it names once resolved as the compiler
# does: a quoted name first beside the including file, then from the tree's
# root, a name in angle brackets from the root alone, with "." and ".."
# taken out ("../shell/main.h" in editor/ names shell/main.h,
# "core/../editor/x.h" names editor/x.h). An angle-bracket name outside the
# layers' folders (<vector>, <QWidget>) is a library's.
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
files="$(mktemp)"
trap 'rm -f "$files"' EXIT
find . -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's|^\./||' >"$files"
# One line per include: file, line, what it includes (quoted or in angle
# brackets).
grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' . |
  sort -t: -k1,1 -k2,2n |
  sed -E 's|^\./||; s|^([^:]*):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*([<"][^>"]*[>"]).*|\1 \2 \3|' |
  awk -v order="core ondemand editor output shell" -v folders="${folders[*]}" '
    # The path P with "." and ".." taken out; a ".." above the root stays.
    function normal(p,    n, part, i, out, k) {
      n = split(p, part, "/"); k = 0
      for (i = 1; i <= n; ++i) {
        if (part[i] == "" || part[i] == ".") continue
        if (part[i] == ".." && k > 0 && out[k] != "..") { --k; continue }
        out[++k] = part[i]
      }
      p = ""
      for (i = 1; i <= k; ++i) p = p (i > 1 ? "/" : "") out[i]
      return p
    }
    BEGIN {
      n = split(order, o, " "); for (i = 1; i <= n; ++i) layer[o[i]] = i
      n = split(folders, f, " "); for (i = 1; i <= n; ++i) folder[f[i]] = i
    }
    FILENAME != "-" { known[$0] = 1; next }
    {
      file = $1; line = $2; inc = $3
      split(file, from, "/")
      if (from[1] == "core" && inc ~ /^<Q/) { print file ":" line ": the core includes a Qt header " inc; bad = 1; next }
      quoted = inc ~ /^"/
      shown = inc
      gsub(/[<>"]/, "", inc)
      if (quoted) shown = inc
      dir = file; sub(/[^\/]*$/, "", dir)
      target = quoted ? normal(dir inc) : ""
      if (!(target in known)) target = normal(inc)
      name = (target == inc) ? shown : shown " (" target ")"
      split(target, to, "/")
      if (to[1] == "..") { print file ":" line ": " from[1] " includes " name " outside the source tree"; bad = 1; next }
      if (!(to[1] in layer)) next
      if (layer[to[1]] > layer[from[1]]) {
        print file ":" line ": " from[1] " includes " name " of the later layer " to[1]; bad = 1; next
      }
      if (from[1] == "core" && to[1] == "core" && (from[2] in folder) && folder[to[2]] > folder[from[2]]) {
        print file ":" line ": core/" from[2] " includes " name " of the later folder " to[2]; bad = 1
      }
    }
    END { exit bad }' "$files" - || status=1
exit $status
