#!/usr/bin/env bash
# Runs a Windows program of the build under wine, in the build's prefix: the emulator that ctest
# puts before every test program of build-win (CMAKE_CROSSCOMPILING_EMULATOR).
#   scripts/wine-run.sh PREFIX PROGRAM.exe [ARGS...]
# The prefix and its wineserver are up already (scripts/wine-prefix.sh start): a program started
# here never brings up a server of its own. The exit status is the program's.
set -euo pipefail
prefix=$(realpath -m "$1")
shift
if [ ! -f "$prefix/.cotacoes-ready" ]; then
  echo "wine-run: the prefix $prefix is not set up (scripts/wine-prefix.sh start $prefix)" >&2
  exit 125
fi
export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
# No display: the prefix draws with wine's null driver, and nothing reaches a desktop.
unset DISPLAY WAYLAND_DISPLAY
exec wine "$@"
