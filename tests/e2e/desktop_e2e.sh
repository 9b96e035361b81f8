#!/usr/bin/env bash
# The real program on a real X server with a window manager and a tray host:
# the window maps frameless at its size and above others, the tray icon is
# embedded, a second start is refused with the notice and exits 0, and
# "종료" from the tray menu ends the first with status 0.
#
# Everything it starts, it stops; it uses its own display and its own
# settings and runtime folders.
set -euo pipefail

bin="$1"
# shellcheck source=../../scripts/lib/x_session.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/x_session.sh"
x_session_begin KEEP_E2E
private_folders
start_xvfb 90
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
# Ready once it announces what it supports (activating the notice needs it).
wm_ready() { xprop -root _NET_SUPPORTED | grep -q _NET_ACTIVE_WINDOW; }
wait_for 100 wm_ready || fail "window manager did not start"
trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
  >"$work/trayer.log" 2>&1 &
pids+=($!)
tray_selection() { xdotool search --classname panel >/dev/null; }
wait_for 100 tray_selection || fail "tray host did not start"

"$bin" >"$work/first.log" 2>&1 &
first=$!
pids+=($first)
find_widget() { xdotool search --onlyvisible --name '^Coinlark$' | head -1; }
has_widget() { [[ -n "$(find_widget)" ]]; }
wait_for 150 has_widget || fail "widget window did not map"
wid="$(find_widget)"

geometry="$(xwininfo -id "$wid")"
grep -q 'Width: 340' <<<"$geometry" || fail "width: $geometry"
grep -q 'Height: 352' <<<"$geometry" || fail "height: $geometry"
state="$(xprop -id "$wid" _NET_WM_STATE)"
grep -q '_NET_WM_STATE_ABOVE' <<<"$state" || fail "not above others: $state"
grep -q 'SKIP_TASKBAR' <<<"$state" && fail "hidden from the taskbar: $state"
# Motif hints: flags, functions, decorations, ...: decorations must be 0.
hints="$(xprop -id "$wid" _MOTIF_WM_HINTS)"
[[ "$(sed -E 's/.*= *[^,]+, *[^,]+, *([^,]+),.*/\1/' <<<"$hints")" == "0x0" ]] ||
  fail "window has decorations: $hints"
type="$(xprop -id "$wid" _NET_WM_WINDOW_TYPE)"
grep -q '_NET_WM_WINDOW_TYPE_NORMAL' <<<"$type" || fail "not an ordinary window: $type"
echo "ok: widget maps frameless at 340x352, above others, listed by taskbars"

# The tray icon is a window named after the program inside the tray host.
tray_icon() {
  local panel
  for panel in $(xdotool search --classname panel); do
    xwininfo -tree -id "$panel" | grep -q '"coinlark"' && return 0
  done
  return 1
}
wait_for 100 tray_icon || fail "tray icon not embedded"
echo "ok: tray icon embedded in the tray host"

# A second start shows the notice and ends with 0 once it is dismissed.
"$bin" >"$work/second.log" 2>&1 &
second=$!
pids+=($second)
find_notice() { xdotool search --onlyvisible --name '^Coinlark$' | grep -vx "$wid" | head -1; }
has_notice() { [[ -n "$(find_notice)" ]]; }
wait_for 150 has_notice || fail "no notice from the second start"
notice="$(find_notice)"
kill -0 "$second" || fail "second start ended before its notice was dismissed"
xwininfo -id "$notice" | grep -q 'Width: 340' && fail "second start opened a widget"
xdotool windowactivate --sync "$notice" key --clearmodifiers Return
wait_for 100 bash -c "! kill -0 $second" || fail "second start did not end"
wait "$second" && rc=0 || rc=$?
[[ $rc -eq 0 ]] || fail "second start exit status $rc"
kill -0 "$first" || fail "first instance ended"
echo "ok: second start refused with a notice, exit 0; first untouched"

# "종료" from the tray menu: open the menu on the icon, take its last entry.
# The icon's own window is the small one embedded in the tray host.
icon_window() {
  local w
  for w in $(xdotool search --classname '^coinlark$'); do
    if xwininfo -id "$w" | grep -qE 'Width: (1|2)[0-9]$'; then echo "$w"; return 0; fi
  done
  return 0
}
icon_win="$(icon_window)"
[[ -n "$icon_win" ]] || fail "tray icon window not found"
eval "$(xdotool getwindowgeometry --shell "$icon_win")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 3
menu_up() { xdotool search --onlyvisible --classname '^coinlark$' | grep -vx "$wid" | grep -vx "$icon_win" | head -1 | grep -q .; }
wait_for 100 menu_up || fail "tray menu did not open"
xdotool key --clearmodifiers Up Return
wait_for 100 bash -c "! kill -0 $first" || fail "quit from the tray menu did not end the program"
wait "$first" && rc=0 || rc=$?
[[ $rc -eq 0 ]] || fail "exit status after quit: $rc"
echo "ok: quit from the tray menu ends the program with status 0"
