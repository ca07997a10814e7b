#!/usr/bin/env bash
# One wine prefix and one wineserver for a run of the Windows tests (build-win/wineprefix).
#   scripts/wine-prefix.sh start PREFIX   create the prefix if needed, start its wineserver
#   scripts/wine-prefix.sh stop PREFIX    end every process of the prefix, by process id
#   scripts/wine-prefix.sh start-x11 PREFIX BASE DISPLAY
#                                         a session of its own on an X display, for the programs
#                                         that must show real windows: PREFIX is made from the
#                                         set-up prefix BASE (once, kept between runs) with the
#                                         X11 graphics driver, and its wineserver and services
#                                         are started on DISPLAY
#   scripts/wine-prefix.sh start-scaled PREFIX BASE DPI
#                                         a session of its own whose screen is scaled to DPI
#                                         (144: 150 %), made from BASE as above with the null
#                                         driver kept, for the tests of how windows are scaled
# The graphics driver is the session's, not a program's: wine's desktop takes it, and the
# display, from the first program of the session. Hence a second prefix with a server of its
# own rather than a setting per program; and one such session per X server. The screen's scale
# is read by each program as it starts: set in the run's prefix, it would reach every program
# started meanwhile, hence a session of its own too.
# A new prefix takes several seconds and some 700 MB, so it is kept between runs once it is set
# up; the wineserver is started and ended every run. Waits are for conditions (the server's
# socket, the processes' end), never fixed sleeps.
set -euo pipefail
action=$1
prefix=$(realpath -m "$2")
export WINEPREFIX=$prefix
export WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
ready=$prefix/.cotacoes-ready
server_pid=$prefix/.wineserver.pid

# Process ids whose environment names this prefix: the wineserver and the services that wine
# starts beside it (services.exe, winedevice.exe, plugplay.exe, explorer.exe, ...).
prefix_pids() {
  local pid
  for dir in /proc/[0-9]*; do
    pid=${dir#/proc/}
    [ "$pid" = "$$" ] && continue
    if { tr '\0' '\n' <"$dir/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$prefix"; then
      echo "$pid"
    fi
  done
}

# Waits until none of the given processes is alive, for at most $1 tenths of a second.
wait_gone() {
  local tenths=$1
  shift
  local pid alive
  for ((i = 0; i < tenths; i++)); do
    alive=0
    for pid in "$@"; do
      if [ -e "/proc/$pid" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$pid/status" 2>/dev/null; then
        alive=1
        break
      fi
    done
    [ $alive -eq 0 ] && return 0
    sleep 0.1
  done
  return 1
}

stop() {
  local pids server others=()
  pids=$(prefix_pids)
  server=$(cat "$server_pid" 2>/dev/null || true)
  for pid in $pids; do
    [ "$pid" = "$server" ] || others+=("$pid")
  done
  # wine's services hold nothing worth saving, and some ignore TERM: they are killed. The
  # server gets TERM, on which it writes the registry out before it ends.
  [ ${#others[@]} -gt 0 ] && kill -KILL "${others[@]}" 2>/dev/null || true
  [ -n "$server" ] && kill -TERM "$server" 2>/dev/null || true
  # shellcheck disable=SC2086
  if ! wait_gone 100 $pids $server; then
    # shellcheck disable=SC2086
    kill -KILL $pids $server 2>/dev/null || true
    # shellcheck disable=SC2086
    wait_gone 50 $pids $server || { echo "wine-prefix: processes of $prefix survive: $pids" >&2; exit 1; }
  fi
  rm -f "$server_pid"
}

# The socket a client of this prefix connects to: the server's folder is named after the
# prefix's device and inode.
server_socket() {
  server_socket_all | head -n 1
}

# Every such socket: a prefix made again may have the device and inode of an earlier one.
server_socket_all() {
  local dev ino
  dev=$(printf '%x' "$(stat -c %d "$prefix")")
  ino=$(printf '%x' "$(stat -c %i "$prefix")")
  compgen -G "/tmp/wine*/server-$dev-$ino/socket" || true
}

start_server() {
  # A server left by a run that was cut short would serve stale state: end it first.
  stop
  mkdir -p "$prefix"
  # In the foreground of its own, detached from the caller's output (ctest waits for that to
  # close), persistent between programs so that each test program starts in a fraction of a second.
  wineserver --foreground --persistent </dev/null >"$prefix/.wineserver.log" 2>&1 &
  local pid=$! status=0
  echo "$pid" >"$server_pid"
  for ((i = 0; i < 100; i++)); do
    [ -n "$(server_socket)" ] && break
    if ! kill -0 "$pid" 2>/dev/null; then
      # A wineserver that finds the prefix's lock taken ends with status 2 and says nothing.
      wait "$pid" || status=$?
      echo "wine-prefix: the wineserver of $prefix ended with status $status before its socket" \
        "appeared (2: another server holds the prefix's lock)" >&2
      session_state >&2
      exit 1
    fi
    sleep 0.1
  done
  [ -n "$(server_socket)" ] || { echo "wine-prefix: no wineserver socket for $prefix" >&2; exit 1; }
}

# What a wine program of the session would find: the server recorded and whether it lives, the
# sockets a client could reach, the prefix's processes, the server's output. For the failures
# that wine itself does not explain.
session_state() {
  echo "  server recorded: $(cat "$server_pid" 2>/dev/null || echo none)," \
    "alive: $(kill -0 "$(cat "$server_pid" 2>/dev/null || echo 0)" 2>/dev/null && echo yes || echo no)"
  echo "  sockets of this prefix's device and inode: $(server_socket_all | tr '\n' ' ')"
  echo "  processes of the prefix:"
  local pid
  for pid in $(prefix_pids); do
    echo "    $pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
  done
  echo "  wineserver output:"
  sed 's/^/    /' "$prefix/.wineserver.log" 2>/dev/null || true
}

# Wine's programs run with the address layout not randomised (see scripts/wine-run.sh): a random
# layout now and then leaves no room for wine's shared data, and the program ends before it runs.
# The session's services inherit it from wineboot.
norandom=""
if command -v setarch >/dev/null; then norandom="setarch x86_64 -R"; fi

# A wine program of the session start-up (wineboot, regedit), its output kept in .wineboot.log.
# A wine program that cannot reach its server may end with status 1 and print nothing; the
# state of the session is printed then, as wine gives no reason of its own.
session_step() {
  local status=0
  "$@" </dev/null >>"$prefix/.wineboot.log" 2>&1 || status=$?
  [ $status -eq 0 ] && return 0
  echo "wine-prefix: '$*' failed with status $status in $prefix; its output:" >&2
  sed 's/^/    /' "$prefix/.wineboot.log" >&2
  session_state >&2
  exit 1
}

# The window's faces (Tahoma, Tahoma Bold, Fixedsys) are not the prefix's: they lie in bin beside
# the UI library, which adds them for its process where the system lacks them, as it must on a
# Windows machine that has none. Debian's wine does not read its own font folder, so the prefix
# has no such face, and the tests see the faces that bin ships. A prefix set up when the faces
# were copied into C:\windows\Fonts still holds them there, which would hide a library that
# fails to add its own: they are removed at every start.
drop_copied_fonts() {
  rm -f "$prefix"/drive_c/windows/Fonts/{tahoma.ttf,tahomabd.ttf,vgafix.fon}
}

# The prefix's settings, as a file for regedit.
#   No window manager: without Managed=N every hide of a shown window waits two seconds.
#   No display: the null graphics driver draws into memory.
#   A crash: wine would start its debugger, which prints a report and then ends the program
#   with status 0, so that a crash would pass for success. The debugger named here instead only
#   writes a line to the program's standard error (the handles it inherits); since it never
#   attaches, the program then ends with the exception's code as its status (5 for an access
#   violation; of the code a Linux status keeps the lowest byte, which is not zero for the
#   codes of crashes). No dialog waits for a click either.
settings() {
  cat <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\Software\Wine\Drivers]
"Graphics"="null"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\AeDebug]
"Debugger"="cmd /c echo wine-prefix: process %ld crashed: an unhandled exception ended it 1>&2"
"Auto"="1"
REG
}

# Which wine loaders the machine has. With the 32-bit one (wine32) present, `wine` is that loader,
# and a 64-bit prefix needs the 32-bit system folder that only a prefix made with it present has:
# a prefix made before wine32 was installed fails at once ("could not load kernel32.dll"). A
# prefix is made again when the loaders have changed since it was made.
wine_loaders() {
  for loader in /usr/lib/wine/wine /usr/lib/wine/wine64; do
    [ -x "$loader" ] && echo "$loader"
  done
  return 0
}

start() {
  if [ -f "$ready" ] && ! wine_loaders | cmp -s - "$prefix/.cotacoes-loaders"; then
    echo "wine-prefix: the machine's wine loaders changed since $prefix was made: making it again"
    stop
    rm -rf "$prefix"
  fi
  drop_copied_fonts
  start_server

  if [ ! -f "$ready" ]; then
    wine_loaders >"$prefix/.cotacoes-loaders"
    echo "wine-prefix: creating $prefix"
    $norandom wineboot --init >"$prefix/.wineboot.log" 2>&1
  fi
  # Applied to a new prefix, and again to a kept one whenever they change.
  if [ ! -f "$ready" ] || ! settings | cmp -s - "$prefix/cotacoes.reg"; then
    settings >"$prefix/cotacoes.reg"
    # By each loader: HKLM\Software has a view for 32-bit programs and one for 64-bit ones, and
    # regedit writes the view of its own kind (`wine` alone is the 32-bit one where wine32 is
    # installed, which would leave 64-bit programs to wine's debugger).
    for loader in $(wine_loaders); do
      $norandom "$loader" regedit /S "$(winepath -w "$prefix/cotacoes.reg")" >>"$prefix/.wineboot.log" 2>&1
    done
    touch "$ready"
    # The desktop of this session took the graphics driver of the moment (x11 with no display,
    # on a new prefix): no window could be made in it. The settings apply from the next one.
    start
  else
    # The session's services (services.exe, winedevice.exe ...) start with the first program
    # and inherit its output: started here, they hold no test's output open, which ctest would
    # wait for until its timeout.
    : >"$prefix/.wineboot.log"
    session_step $norandom wineboot
  fi
}

# A prefix made from the set-up one: the files of C: as hard links (some 700 MB that no test
# writes to), the registry as copies with the graphics driver given (x11 or null) and, when a DPI
# is given, the screen scaled to it. Made again when the base prefix is newer.
derive() {
  local base=$1 graphics=$2 dpi=${3:-}
  [ -f "$base/.cotacoes-ready" ] || { echo "wine-prefix: $base is not set up" >&2; exit 1; }
  [ -f "$ready" ] && [ ! "$base/.cotacoes-ready" -nt "$ready" ] && return 0
  rm -rf "$prefix"
  mkdir -p "$prefix"
  cp -al "$base/drive_c" "$prefix/drive_c"
  cp -a "$base/dosdevices" "$base/system.reg" "$base/user.reg" "$base/userdef.reg" \
    "$base/.update-timestamp" "$prefix/"
  sed -i "s/^\"Graphics\"=\"null\"\$/\"Graphics\"=\"$graphics\"/" "$prefix/user.reg"
  grep -qx "\"Graphics\"=\"$graphics\"" "$prefix/user.reg" ||
    { echo "wine-prefix: no graphics driver setting in $base/user.reg" >&2; exit 1; }
  if [ -n "$dpi" ]; then
    # After the key's own line and its time line, which come first.
    local value
    value="\"LogPixels\"=dword:$(printf '%08x' "$dpi")"
    sed -i "/^\\[Control Panel\\\\\\\\Desktop\\] /,/^#time=/{/^#time=/a $value
}" "$prefix/user.reg"
    grep -qxF "$value" "$prefix/user.reg" ||
      { echo "wine-prefix: no desktop settings in $base/user.reg" >&2; exit 1; }
  fi
  touch "$ready"
}

start_x11() {
  local base display
  base=$(realpath -m "$1")
  display=$2
  derive "$base" x11
  drop_copied_fonts
  start_server
  # The desktop and the services start here, on the display, and stay for the session.
  : >"$prefix/.wineboot.log"
  session_step env DISPLAY="$display" $norandom wineboot
}

start_scaled() {
  local base dpi
  base=$(realpath -m "$1")
  dpi=$2
  [[ $dpi =~ ^[1-9][0-9]{1,2}$ ]] || { echo "wine-prefix: $dpi is no DPI" >&2; exit 2; }
  derive "$base" null "$dpi"
  drop_copied_fonts
  start_server
  : >"$prefix/.wineboot.log"
  session_step $norandom wineboot
}

# The tally of wine start-up retries (scripts/wine-run.sh, the test drivers' RunStarted): begun
# anew by every start, reported by every stop. One retry in a run is wine's bad luck; a second
# means the cause is not what the retry assumes, and the run fails rather than hide it.
retries=$prefix/.cotacoes-retries
begin_tally() {
  : >"$retries"
}
end_tally() {
  local count=0
  [ -f "$retries" ] && count=$(wc -l <"$retries")
  echo "wine-prefix: $count wine start-up retries in this run of $prefix"
  if [ "$count" -gt 1 ]; then
    sed 's/^/    /' "$retries" >&2
    echo "wine-prefix: more than one start-up retry in one run: wine's start-up is not the cause" >&2
    exit 1
  fi
}

case $action in
  start) start && begin_tally ;;
  stop) stop && end_tally ;;
  start-x11) start_x11 "$3" "$4" && begin_tally ;;
  start-scaled) start_scaled "$3" "$4" && begin_tally ;;
  *)
    echo "usage: $0 start|stop PREFIX, $0 start-x11 PREFIX BASE DISPLAY, or $0 start-scaled PREFIX BASE DPI" >&2
    exit 2
    ;;
esac
