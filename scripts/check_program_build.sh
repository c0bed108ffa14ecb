#!/usr/bin/env bash
# Checks that the program ./run.sh builds brings everything it loads at run
# time: a clean build folder, only what ./run.sh builds there
# (scripts/build_program.sh), the program started and ended, then a library
# made, a pattern stored and the part loaded on first use shown through the
# main window by the shell tests' ProgramFolder test, taken from the full
# build in $BUILD_DIR (default: build) and pointed at the clean folder's
# program folder. The clean folder ($PROGRAM_BUILD_DIR, default
# build-program) is made anew each time.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
clean="${PROGRAM_BUILD_DIR:-$here/build-program}"
rm -rf "$clean"
BUILD_DIR="$clean" "$here/scripts/build_program.sh"
program="$clean/src/shell"

# The program, headless, with settings and data of its own, shows its
# window and ends.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -m 0700 "$scratch/runtime"
QT_QPA_PLATFORM=offscreen TAVRIN_NO_SPLASH=1 TAVRIN_QUIT_AFTER_SHOW=1 XDG_CONFIG_HOME="$scratch/config" \
  XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/runtime" "$program/tavrin"

cmake --build "$build" --target tavrin_shell_tests
QT_QPA_PLATFORM=offscreen TAVRIN_TEST_PROGRAM_DIR="$program" \
  "$build/tests/tavrin_shell_tests" --gtest_filter='ProgramFolder.*'
rm -rf "$clean"
