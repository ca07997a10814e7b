#!/usr/bin/env bash
# Runs a Windows program of the build under wine, in the build's prefix: the emulator that ctest
# puts before every test program of build-win (CMAKE_CROSSCOMPILING_EMULATOR).
#   scripts/wine-run.sh PREFIX PROGRAM.exe [ARGS...]
# The prefix and its wineserver are up already (scripts/wine-prefix.sh start): a program started
# here never brings up a server of its own. The exit status is the program's.
#
# Wine's own start-up can fail before a line of the program has run: when the address layout has
# put something where wine maps its shared data, wine prints "wine: failed to map the shared user
# data" (whatever WINEDEBUG says) and ends with status 1. So wine runs with the layout not
# randomised (setarch -R), which ended those failures in every measured run; should one still
# happen (status 1, nothing on stdout, that line on stderr), the program is started again, twice
# at most, with a line on stderr and one in the prefix's tally of retries, which the end of the
# run reports and fails on past one (scripts/wine-prefix.sh stop). Any other ending, a silent
# status 1 included, is the program's.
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
# The loader of the program's own kind, from its PE header's machine field. Where wine32 is
# installed beside wine64, `wine` is the 32-bit loader, which starts a 64-bit program as a process
# of its own (start.exe /exec): the status and the time limit would then be that process's.
loader=wine
pe=$(od -An -t u4 -j 60 -N 4 "$1" 2>/dev/null | tr -d ' ' || true)
if [ -n "$pe" ]; then
  case $(od -An -t x2 -j $((pe + 4)) -N 2 "$1" 2>/dev/null | tr -d ' ') in
    8664) [ -x /usr/lib/wine/wine64 ] && loader=/usr/lib/wine/wine64 ;;
    014c) [ -x /usr/lib/wine/wine ] && loader=/usr/lib/wine/wine ;;
  esac
fi
[ "$loader" = wine ] || export WINELOADER=$loader
norandom=""
if command -v setarch > /dev/null; then norandom="setarch x86_64 -R"; fi
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2 3; do
  # stdout and stderr each pass through as they come and are kept; with pipefail the status is
  # wine's (the tees do not fail).
  set +e
  { $norandom "$loader" "$@" 2>&1 1>&3 3>&- | tee "$err" 1>&2 3>&-; } 3>&1 | tee "$out"
  status=$?
  set -e
  if [ "$status" -ne 1 ] || [ -s "$out" ] || ! grep -q 'wine: failed to map the shared user data' "$err" ||
    [ "$attempt" -eq 3 ]; then
    exit "$status"
  fi
  line="wine-run: wine could not start $(basename "$1") (failed to map the shared user data): started again"
  echo "$line" >&2
  echo "$line" >>"$prefix/.cotacoes-retries"
done
