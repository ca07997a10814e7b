#!/usr/bin/env bash
# Runs a Windows program of the build under wine, in the build's prefix: the emulator that ctest
# puts before every test program of build-win (CMAKE_CROSSCOMPILING_EMULATOR).
#   scripts/wine-run.sh PREFIX PROGRAM.exe [ARGS...]
# The prefix and its wineserver are up already (scripts/wine-prefix.sh start): a program started
# here never brings up a server of its own. The exit status is the program's.
#
# Wine now and then ends a program with status 1 before a line of it has run, printing nothing
# (its own hostname.exe too: a few starts in a thousand during a full parallel run of the Windows
# suites): the random address layout has put something where wine maps its shared data ("failed
# to map the shared user data", which WINEDEBUG=-all hides). So wine runs with the layout not
# randomised (setarch -R), which ended those failures in every measured run; should one still
# happen, the test programs print on stdout before anything else (GoogleTest's first line), so a
# status 1 with an empty stdout is that failure, and the program is started again, twice at most,
# with a line on stderr. Any other ending, a status 1 after output included, is the program's.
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
norandom=""
if command -v setarch > /dev/null; then norandom="setarch x86_64 -R"; fi
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for attempt in 1 2 3; do
  set +e
  $norandom wine "$@" | tee "$out"
  status=${PIPESTATUS[0]}
  set -e
  if [ "$status" -ne 1 ] || [ -s "$out" ] || [ "$attempt" -eq 3 ]; then exit "$status"; fi
  echo "wine-run: wine ended $(basename "$1") with status 1 before it printed anything: started again" >&2
done
