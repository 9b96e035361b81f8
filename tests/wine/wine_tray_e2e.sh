#!/usr/bin/env bash
# The zip's tray menu under Wine as a person meets it, one right click on the
# icon docked in the tray host each time, never a second: after the card was
# made active the menu is still open 1 s later, Down moves its active entry
# and Escape closes it; the same, closed by a click outside the menu; and
# the same after another window was made active. A menu lost fails the run,
# naming where
# Windows and X had the foreground and the focus.
#
# Everything it starts, it stops; it uses its own display, HOME and Wine
# prefix, made afresh for the run.
#
#   wine_tray_e2e.sh ZIP PROBE
#     ZIP    coinlark-<version>-win64.zip (scripts/package-windows)
#     PROBE  coinlark_wine_probe.exe, which reads windows as Windows does
set -euo pipefail
zip="$(realpath "$1")"
probe="$(realpath "$2")"
version="$(basename "$zip" | sed -nE 's/^coinlark-([0-9.]+)-win64\.zip$/\1/p')"
[[ -n "$version" ]] || {
  echo "FAIL: $zip is not named coinlark-<version>-win64.zip" >&2
  exit 1
}

lib="$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib"
# shellcheck source=../../scripts/lib/x_session.sh
. "$lib/x_session.sh"
# shellcheck source=../../scripts/lib/desktop.sh
. "$lib/desktop.sh"
# shellcheck source=probe.sh
. "$(dirname "${BASH_SOURCE[0]}")/probe.sh"
x_session_begin KEEP_WINE_TRAY
exec 3>&2

# The screen as a file too: the menu's active entry is read from it.
xvfb_fbdir="$work"
start_wine_desktop
start_tray_host
start_wine
wine_korean_font

mkdir -p "$work/user"
(cd "$work/user" && cmake -E tar xf "$zip")
app="$work/user/coinlark-$version-win64"
[[ -f "$app/coinlark.exe" ]] || fail "the zip holds no coinlark-$version-win64/coinlark.exe"
probe_install "$app" "$probe"
(cd "$app" && exec "$wine" "$app/coinlark.exe") >"$work/program.log" 2>&1 &
pids+=($!)
card_shown() { probe_run window Coinlark >/dev/null; }
wait_for 300 card_shown || fail "the card did not open: $(cat "$work/program.log")"
card_window() { wid="$(visible_window Coinlark)"; }
wait_for 100 card_window || fail "the card has no X window"
has_icon() { tray_icon_window >/dev/null; }
wait_for 150 has_icon || fail "no tray icon in the tray host"

# The program must give its menu the keys in Windows' terms; X's focus is
# then moved to it, which Wine cannot do itself when the active window is
# not one of its own (the other window).
tray_menu_filter=probe_menu_window tray_menu_focus=probe_focus
tray_menu_keyboard=probe_menu_has_keyboard
tray_menu_three_ways "$wid"
echo "ok: the tray menu under Wine"
