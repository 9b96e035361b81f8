# Shared by the scripts that run the real program on an X server of their
# own (the desktop test, the simulated month, the running-cost benchmark).
# Sourced, not run.
#
#   x_session_begin KEEP_VAR   a work folder in $work, removed at exit unless
#                              the variable named KEEP_VAR is set; every pid
#                              added to $pids is killed and reaped at exit
#   start_xvfb FIRST_DISPLAY   an Xvfb on the first free display from that
#                              number on; exports DISPLAY and sets $xvfb
#   private_folders            APPDATA and XDG_RUNTIME_DIR inside $work
#   libfaketime                prints the path of libfaketime.so.1

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Polls a command until it succeeds, at most `limit` tenths of a second.
# Only for waiting on other processes (servers, windows) to come up.
wait_for() {
  local limit="$1"
  shift
  local i
  for ((i = 0; i < limit; i++)); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  return 1
}

x_session_begin() {
  _x_keep_var="$1"
  work="$(mktemp -d)"
  pids=()
  trap _x_session_end EXIT
}

_x_session_end() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  [[ -n "${!_x_keep_var:-}" ]] || rm -rf "$work"
}

start_xvfb() {
  local n="$1"
  while [[ -e "/tmp/.X11-unix/X$n" || -e "/tmp/.X$n-lock" ]]; do n=$((n + 1)); done
  export DISPLAY=":$n" QT_QPA_PLATFORM=xcb
  # The program's own size, whatever the calling shell asks of Qt.
  unset QT_SCALE_FACTOR
  Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  pids+=("$xvfb")
  wait_for 100 xdpyinfo || fail "X server did not start"
}

private_folders() {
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
