# shellcheck shell=bash
# $work and $wine come from scripts/lib/x_session.sh (x_session_begin,
# start_wine); the small functions handed to wait_for are called through it.
# shellcheck disable=SC2154,SC2317
# The probe (coinlark_wine_probe.exe) as both Wine suites use it: it reads
# the running Windows program's windows as Windows tells them, which X
# cannot. Sourced, not run, after x_session.sh, with the script's own
# standard error kept on descriptor 3 (exec 3>&2), where probe_absent says
# why it fails even from inside wait_for.
#
#   probe_install QT_FOLDER PROBE  a copy of the probe beside Qt's DLLs
#   probe_run ARGS...              the probe's answer, its status kept
#   probe_absent ARGS...           the probe's own "not found"
#   probe_menu_window X_WINDOW     whether it is the program's open menu
#   probe_menu_has_keyboard        whether Windows gives that menu the keys
#   winepath_of LINUX_PATH         the path as the Windows program names it

# probe_install QT_FOLDER PROBE
#   The probe is a Qt program too: it runs from a copy of QT_FOLDER (an
#   unpacked zip, Qt's DLLs and plugins beside coinlark.exe) in
#   $work/probe, since Wine passes no QT_* variable that could point it
#   elsewhere.
probe_install() {
  mkdir -p "$work/probe"
  cp -r "$1/." "$work/probe/"
  cp "$2" "$work/probe/"
  probe_exe="$work/probe/$(basename "$2")"
}

# probe_run ARGS...
#   Runs the probe; its answer on the standard output without Windows' line
#   ends, its complaints in $work/probe.log, and its own status.
probe_run() {
  "$wine" "$probe_exe" "$@" 2>>"$work/probe.log" | tr -d '\r'
  return "${PIPESTATUS[0]}"
}

# probe_absent ARGS...
#   True when the probe itself says that what it looks for is not there (its
#   status 1); false when it is found. Any other status (a probe that crashed
#   or could not start) fails the test: it is no evidence that something is
#   gone.
probe_absent() {
  local rc=0
  probe_run "$@" >/dev/null || rc=$?
  case "$rc" in
    1) return 0 ;;
    0) return 1 ;;
    *) fail "the probe ($*) ended with status $rc" 2>&3 ;;
  esac
}

# probe_menu_window X_WINDOW
#   True when X_WINDOW lies exactly where Windows has the program's open
#   popup menu: the filter that tells tray_menu_choose (scripts/lib/
#   desktop.sh) the menu from the tray icon's tooltip, which Wine shows as
#   an unmarked window too.
probe_menu_window() {
  # shellcheck disable=SC2034 # set by the eval, as xdotool names them
  local at X Y WIDTH HEIGHT SCREEN WINDOW rc=0
  at="$(probe_run menu)" || rc=$?
  case "$rc" in
    0) ;;
    1) return 1 ;;
    *) _probe_failed "the probe (menu) ended with status $rc" ;;
  esac
  at="${at%%$'\n'*}"
  [[ -n "$at" ]] || _probe_failed "the probe (menu) found a menu and did not say where"
  eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)" || return 1
  [[ "$at" == "$X $Y $WIDTH $HEIGHT" ]]
}

# probe_menu_has_keyboard
#   True when the program's open popup menu is, for Windows, where the keys
#   go (its thread's focus window); otherwise says on the standard error
#   that there is no menu, or that it does not have the keys.
probe_menu_has_keyboard() {
  local answer rc=0
  answer="$(probe_run menu)" || rc=$?
  case "$rc" in
    0) ;;
    1)
      echo "the program has no popup menu open" >&2
      return 1
      ;;
    *) _probe_failed "the probe (menu) ended with status $rc" ;;
  esac
  [[ "$(sed -n 2p <<<"$answer")" == "keyboard=1" ]] || {
    echo "the program's popup menu does not have the keyboard's focus in Windows" >&2
    return 1
  }
}

# _probe_failed MESSAGE
#   A probe that fails is no answer either way: the script ends, saying so,
#   also when the question came from a subshell ($(...), as the tray menu's
#   filter is asked), where an exit alone would read as "no".
_probe_failed() {
  echo "FAIL: $*" >&3
  kill -TERM "$$"
  exit 1
}

winepath_of() { "$wine" winepath -w "$1" 2>/dev/null | tr -d '\r'; }

# probe_focus
#   Where Windows has the foreground and the keyboard's focus, in words:
#   what tray_menu_focus_said (scripts/lib/desktop.sh) adds under Wine.
probe_focus() { echo "Windows' $(probe_run focus | paste -sd ';' | sed 's/;/; /g')"; }
