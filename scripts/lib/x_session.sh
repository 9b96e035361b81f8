# shellcheck shell=bash
# Shared by the scripts that run the real program on an X server or in a
# session of their own (the desktop and Wayland tests, the simulated month,
# the screen-reader suite, the package test, the running-cost benchmark).
# Sourced, not run.
#
#   on_own_session_bus MARKER SCRIPT ARGS...
#                              runs SCRIPT again on a session bus of its own
#                              with a home of its own, unless the variable
#                              named MARKER says it already does
#   in_own_session LIMIT KEEP_VAR SCRIPT ARGS...
#                              runs `bash SCRIPT ARGS` for at most LIMIT
#                              seconds on a session bus of its own, with the
#                              folders of private_folders in a new work
#                              folder and nothing of the calling desktop
#                              (bus, display, speech server); then stops
#                              what it left running (services its bus
#                              started) and removes the folder unless the
#                              variable named KEEP_VAR is set; returns the
#                              script's status, 124 when it ran out of time
#   x_session_begin KEEP_VAR   a work folder in $work, removed at exit unless
#                              the variable named KEEP_VAR is set (or the
#                              folder is in_own_session's, which removes it);
#                              every pid added to $pids is stopped (killed,
#                              after 5 s for good) and reaped at exit
#   start_xvfb                 an Xvfb on a free display; exports DISPLAY
#                              and sets $xvfb; with $xvfb_fbdir set, the
#                              screen is also a file there, Xvfb_screen0
#                              (XWD), for tests that read its pixels
#   private_home DIR           HOME and the XDG folders inside DIR
#   private_folders            APPDATA, XDG_RUNTIME_DIR and the home inside
#                              $work
#   libfaketime                prints the path of libfaketime.so.1
#   start_accessibility_bus    the bus screen readers use, on the session
#                              bus, switched on as a screen reader does
#   start_wine                 a new Wine prefix in $work/wine, its server
#                              and desktop process running until the
#                              session ends; sets $wine and $wineserver
#   wine_korean_font           a Korean font in that prefix, also for the
#                              dialog font of message boxes and setup pages

# fail, run, check: scripts/lib/common.sh.
# shellcheck source=common.sh
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# Polls a command every tenth of a second until it succeeds, for at most
# `limit` tenths of a second of the wall clock (the command's own time
# counts, so a test's limits add up to what they say). Only for waiting on
# other processes (servers, windows) to come up.
wait_for() {
  local limit="$1"
  shift
  local now
  # Microseconds since the epoch; the separator follows the locale.
  now="${EPOCHREALTIME/[.,]/}"
  local end=$((now + limit * 100000))
  while true; do
    if "$@" >/dev/null 2>&1; then return 0; fi
    now="${EPOCHREALTIME/[.,]/}"
    ((now < end)) || return 1
    sleep 0.1
  done
}

# A home of its own: nothing a session starts may write the user's own
# settings. Setting org.a11y.Status.IsEnabled makes at-spi-bus-launcher store
# toolkit-accessibility=true in dconf's database under $XDG_CONFIG_HOME, and
# every accessibility-aware program of a desktop would then run with its
# bridge on; compositors, window managers and fontconfig keep their own
# settings and caches there too.
private_home() {
  export HOME="$1" XDG_CONFIG_HOME="$1/.config" XDG_DATA_HOME="$1/.local/share" \
    XDG_CACHE_HOME="$1/.cache" XDG_STATE_HOME="$1/.local/state"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"
}

# The bus daemon hands its environment to every service it starts (dconf
# among them), so the home is made before the bus: in the folder that
# x_session_begin then takes as $work, and private_folders keeps.
on_own_session_bus() {
  local marker="$1" dir
  shift
  [[ -z "${!marker:-}" ]] || return 0
  dir="$(mktemp -d)"
  private_home "$dir/home"
  exec env "$marker=1" COINLARK_SESSION_WORK="$dir" COINLARK_BUS_HOME="$HOME" \
    dbus-run-session -- bash "$@"
}

# Everything the session's bus starts carries COINLARK_SESSION_MARK in its
# environment (the bus daemon hands its own to every service): whatever is
# left when the session ends, the speech module or the accessibility
# registry, is found by it and stopped by its process id.
in_own_session() {
  local limit="$1" keep_var="$2" dir status=0 left _
  shift 2
  dir="$(mktemp -d)"
  (
    work="$dir"
    # Made before the bus exists: dconf writes into $XDG_CONFIG_HOME.
    private_folders
    unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SPEECHD_ADDRESS WAYLAND_DISPLAY \
      DISPLAY XAUTHORITY SESSION_MANAGER
    exec env COINLARK_SESSION_WORK="$dir" COINLARK_SESSION_OWNED=1 COINLARK_SESSION_MARK="$dir" \
      COINLARK_BUS_HOME="$HOME" timeout --kill-after=5 "$limit" dbus-run-session -- bash "$@"
  ) || status=$?
  _session_left() {
    local p found=()
    for p in /proc/[0-9]*; do
      p="${p#/proc/}"
      [[ "$p" != "$$" && "$p" != "$BASHPID" ]] || continue
      { tr '\0' '\n' <"/proc/$p/environ"; } 2>/dev/null | grep -qxF "COINLARK_SESSION_MARK=$dir" &&
        found+=("$p")
    done
    echo "${found[@]}"
  }
  left="$(_session_left)"
  if [[ -n "$left" ]]; then
    # shellcheck disable=SC2086
    kill $left 2>/dev/null || true
    for _ in $(seq 50); do
      [[ -n "$(_session_left)" ]] || break
      sleep 0.1
    done
    left="$(_session_left)"
    # shellcheck disable=SC2086
    [[ -z "$left" ]] || kill -KILL $left 2>/dev/null || true
  fi
  if [[ -n "${!keep_var:-}" ]]; then
    echo "kept: $dir"
  else
    rm -rf "$dir"
    ((status == 0)) || echo "($keep_var=1 keeps the session's folder and its logs)" >&2
  fi
  return "$status"
}

x_session_begin() {
  _x_keep_var="$1"
  work="${COINLARK_SESSION_WORK:-$(mktemp -d)}"
  # A folder of in_own_session's is removed by it, once the session is over.
  _x_remove_work=1
  [[ -z "${COINLARK_SESSION_OWNED:-}" ]] || _x_remove_work=0
  unset COINLARK_SESSION_WORK COINLARK_SESSION_OWNED
  pids=()
  trap _x_session_end EXIT
}

_x_session_end() {
  local p i alive
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  # A process that does not end within 5 s of being asked is killed.
  for ((i = 0; i < 50; i++)); do
    alive=0
    for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null && alive=1; done
    ((alive)) || break
    sleep 0.1
  done
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  [[ -n "${!_x_keep_var:-}" ]] || ((!_x_remove_work)) || rm -rf "$work"
}

start_xvfb() {
  # The server takes the first free display itself and says which, so two
  # sessions started at once never pick the same one. Without -noreset it
  # starts over whenever its last client leaves, and a client connecting
  # meanwhile is refused: the window manager, right after the check below
  # had connected and left, failed now and then to open the display.
  : >"$work/display"
  local fb=()
  [[ -z "${xvfb_fbdir:-}" ]] || fb=(-fbdir "$xvfb_fbdir")
  Xvfb -displayfd 1 -noreset -screen 0 1280x800x24 -nolisten tcp "${fb[@]}" >"$work/display" \
    2>"$work/xvfb.log" &
  xvfb=$!
  pids+=("$xvfb")
  has_display() { [[ -s "$work/display" ]]; }
  wait_for 100 has_display || fail "X server did not start"
  export DISPLAY=":$(head -1 "$work/display")" QT_QPA_PLATFORM=xcb
  # The program's own size, whatever the calling shell asks of Qt.
  unset QT_SCALE_FACTOR
  wait_for 100 xdpyinfo || fail "X server did not answer"
}

private_folders() {
  private_home "$work/home"
  export APPDATA="$work/appdata" XDG_RUNTIME_DIR="$work/runtime"
  mkdir -p "$APPDATA/CoinlarkWidget" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
}

libfaketime() {
  local lib
  lib="$(find /usr/lib -name libfaketime.so.1 -path '*faketime*' | head -1)"
  [[ -n "$lib" ]] || fail "libfaketime not found (package faketime)"
  echo "$lib"
}

start_accessibility_bus() {
  # dconf runs with the bus daemon's environment, not this shell's.
  [[ -n "${COINLARK_BUS_HOME:-}" && "${COINLARK_BUS_HOME}" == "$HOME" ]] ||
    fail "the accessibility bus needs a session bus and home of its own (on_own_session_bus)"
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
  pids+=($!)
  _a11y_on() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
      org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
      variant:boolean:true
  }
  wait_for 100 _a11y_on || fail "accessibility bus did not start"
}

_wine_session_end() {
  local status=$? log
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  # On failure, what Wine said about loading programs, from every log the
  # session wrote (the programs' output goes to logs in $work).
  if ((status != 0)); then
    for log in "$work"/*.log; do
      [[ -f "$log" ]] || continue
      grep -a ':err:' "$log" | sed "s|^|$(basename "$log"): |" >&2 || true
    done
  fi
  _x_session_end
  exit "$status"
}

start_wine() {
  wine=/usr/lib/wine/wine64
  wineserver=/usr/lib/wine/wineserver
  [[ -x "$wine" ]] || fail "no Wine here: run this in the root of scripts/windows-root"
  # Quiet but for Wine's errors in loading a program: a DLL missing from
  # beside it is the fault the Windows tests exist for. COINLARK_WINE_TRACE
  # adds channels of Wine's own (+systray,+win) to trace a fault by hand.
  export WINEPREFIX="$work/wine" WINEDEBUG="-all,err+module${COINLARK_WINE_TRACE:+,$COINLARK_WINE_TRACE}"
  # No prompts to install Mono or Gecko, and no menu entries written into
  # the home (winemenubuilder).
  export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
  # Wine's processes outlive the programs they run: they go first at the
  # end, then the rest of the session.
  trap _wine_session_end EXIT
  # The server and the desktop process stay for the whole session, their
  # output to logs: started by a program whose output is read (a test under
  # CTest, a command substitution), they would hold its pipe open after it
  # ended.
  mkdir -p "$WINEPREFIX"
  "$wineserver" -p
  "$wine" wineboot --init >"$work/wineboot.log" 2>&1 || {
    cat "$work/wineboot.log" >&2
    fail "cannot make the Wine prefix"
  }
  "$wine" explorer.exe /desktop >"$work/explorer.log" 2>&1 &
}

# Wine's own fonts have no Hangul, where Windows has Malgun Gothic: a Korean
# font, with the dialog font that message boxes and setup pages use mapped to
# it; and no crash dialog, which would wait for a person.
wine_korean_font() {
  cp /usr/share/fonts/truetype/nanum/NanumGothic.ttf "$WINEPREFIX/drive_c/windows/Fonts/" ||
    fail "NanumGothic missing (fonts-nanum)"
  cat >"$work/fonts.reg" <<'EOF'
REGEDIT4

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\Fonts]
"NanumGothic (TrueType)"="NanumGothic.ttf"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"MS Shell Dlg"="NanumGothic"
"MS Shell Dlg 2"="NanumGothic"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000
EOF
  "$wine" regedit /S "Z:${work//\//\\}\\fonts.reg" >/dev/null 2>&1 || fail "cannot set the fonts"
}
