#!/usr/bin/env bash
# Compiles one-line sources inside the include roots the build gives each
# part of the program (cmake/IncludeRoots.cmake) and checks that the
# compiler finds every allowed include and refuses every wrong one, also
# those that climb out of a folder with "..". Only the probe's own line
# counts: what the found header includes in turn (Qt's headers, which
# are not on the command line) does not.
# Usage: check_include_roots.sh COMPILER ROOTS  (ROOTS: build/include_roots)
set -uo pipefail
compiler="$1"
roots="$2"
status=0
# root, folder of the probe in it, include, expected: found or refused.
cases=(
  "core_paint core/paint ../codec/bmp.h found"
  "core_paint core/paint core/pattern/pattern_stream.h found"
  "core_paint core/paint ../library/tdm.h refused"
  "core_paint core/paint core/library/tdm.h refused"
  "core_paint core/paint core/../editor/display_text.h refused"
  "core_paint core/paint ../../editor/display_text.h refused"
  "core_base core/base ../color/palette.h refused"
  "core_app core/app core/../editor/display_text.h refused"
  "ondemand ondemand ondemand/on_demand_parts.h found"
  "ondemand ondemand core/base/errors.h refused"
  "ondemand ondemand ../editor/on_demand.h refused"
  "editor editor ondemand/on_demand_parts.h found"
  "editor editor core/paint/tools.h found"
  "editor editor ../core/paint/tools.h found"
  "editor editor ../shell/main.h refused"
  "editor editor shell/main.h refused"
  "editor editor core/../output/export_doc.h refused"
  "output output editor/display_text.h found"
  "output output ../editor/dialog_buttons.h found"
  "output output ../shell/main.h refused"
  "output output core/../shell/main.h refused"
  "shell shell ../output/export_doc.h found"
  "shell shell core/base/../../editor/dialog_buttons.h found"
)
probe="$(mktemp --suffix=.cpp)"
trap 'rm -f "$probe"' EXIT
for entry in "${cases[@]}"; do
  read -r root folder include expected <<<"$entry"
  dir="$roots/$root/$folder"
  if [ ! -d "$dir" ]; then
    echo "$root: no folder $folder"
    status=1
    continue
  fi
  link="$dir/include_probe_$$.cpp"
  printf '#include "%s"\n' "$include" >"$probe"
  ln -sf "$probe" "$link"
  messages="$("$compiler" -std=c++20 -fsyntax-only -I "$roots/$root" -x c++ "$link" 2>&1)"
  if grep -q "^$link:1:" <<<"$messages"; then
    got=refused
  else
    got=found
  fi
  rm -f "$link"
  if [ "$got" != "$expected" ]; then
    echo "$root: $folder including \"$include\" $got (expected: $expected)"
    status=1
  fi
done
exit $status
