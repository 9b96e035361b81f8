#!/usr/bin/env bash
# The real program on a real X server with a window manager, a tray host and
# the accessibility bus that screen readers use: the window maps frameless at
# its size and above others, the tray icon is embedded, a screen reader reads
# every figure and can press the glyphs, a tap on the top strip leaves the
# card where it is while a drag moves it, a second start is refused with the
# notice and exits 0, the tray menu of one right click stays open (after the
# card or another window was made active; Down moves its active entry,
# Escape or a click outside closes it), "금액 가리기" from the tray menu hides
# the amounts and Ctrl+H shows them, "종료" from the tray menu ends the first
# with 0, and a card hidden in the tray comes back when the tray host ends.
#
# Everything it starts, it stops; it uses its own display, session bus, home
# and settings and runtime folders.
#
#   desktop_e2e.sh FROZEN PROGRAM
#     FROZEN   the program's main() on a wall clock that stands still at
#              Wednesday 2025-03-12 14:00:00 (coinlark_frozen)
#     PROGRAM  the shipped program, started second
set -euo pipefail

frozen="$1"
bin="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=../../scripts/lib/x_session.sh
. "$here/../../scripts/lib/x_session.sh"
# shellcheck source=../../scripts/lib/desktop.sh
. "$here/../../scripts/lib/desktop.sh"
# A session bus and home of its own, ended with the test.
on_own_session_bus COINLARK_E2E_BUS "${BASH_SOURCE[0]}" "$@"
x_session_begin KEEP_E2E
private_folders
# The screen as a file too: the tray menu's active entry is read from it.
xvfb_fbdir="$work"
start_xvfb
# Activating the notice needs the window manager.
start_window_manager
start_tray_host
# The accessibility bus, switched on as a screen reader does when it starts.
start_accessibility_bus

# 3,000,000 a month, and a wall clock that stands still, so every figure
# stays put while it is read.
printf '{"salary_mode": "monthly", "salary_amount": 3000000}' \
  >"$APPDATA/CoinlarkWidget/coinlark_config.json"
"$frozen" >"$work/first.log" 2>&1 &
first=$!
pids+=("$first")
card_up() { wid="$(visible_window Coinlark)"; }
wait_for 150 card_up || fail "widget window did not map"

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
icon_up() { icon="$(tray_icon_window coinlark)"; }
wait_for 100 icon_up || fail "tray icon not embedded"
echo "ok: tray icon embedded in the tray host"

# What a screen reader reads, and its presses on the mini glyph.
/usr/bin/python3 "$here/atspi_check.py" full
mini_form() { xwininfo -id "$wid" | grep -q 'Width: 220'; }
wait_for 50 mini_form || fail "mini glyph pressed through AT-SPI did not shrink the card"
/usr/bin/python3 "$here/atspi_check.py" mini
full_form() { xwininfo -id "$wid" | grep -q 'Width: 340'; }
wait_for 50 full_form || fail "restore pressed through AT-SPI did not bring the full card back"

# A tap (press and release at once, as a touchpad sends) on the strip or the
# title is no drag: the card stays where it is when the pointer moves on.
# That it stayed shows only once the motion has been dealt with, so a drag
# follows each tap: its press, motion and release reach the program (or the
# window manager, had the tap set off a move of its) after the motion that
# went before, so the card landing where the drag takes it from its place is
# the evidence that the motion moved nothing. A card that had followed the
# pointer would be nowhere near, nor pass by there on its way.
corner() { xdotool getwindowgeometry "$wid" | sed -n 's/.*Position: \([0-9]*,[0-9]*\).*/\1/p'; }
step=10 steps=6
# Paced as a hand moves.
drag_from() {
  local i
  xdotool mousemove --sync "$1" "$2" mousedown 1
  for ((i = 1; i <= steps; i++)); do
    xdotool mousemove --sync $(($1 + step * i)) $(($2 + step * i))
    sleep 0.05
  done
  xdotool mouseup 1
}
# The drag's length on both axes, exactly: the grabbed point stays under
# the pointer.
landed_from() {
  [[ "$(corner)" == "$(($1 + step * steps)),$(($2 + step * steps))" ]]
}
for spot in "150 12" "30 16"; do
  read -r dx dy <<<"$spot"
  home="$(corner)"
  IFS=, read -r x y <<<"$home"
  xdotool mousemove --sync $((x + dx)) $((y + dy)) click 1
  xdotool mousemove --sync $((x + dx + 200)) $((y + dy + 150))
  xdotool mousemove --sync $((x + dx + 260)) $((y + dy + 220))
  # On the strip, away from the tap: a press where the tap was, this soon
  # after it, is a double click.
  drag_from $((x + 200)) $((y + 12))
  wait_for 50 landed_from "$x" "$y" ||
    fail "after a tap at +$dx+$dy a drag from +200+12 left the card at $(corner), not $((step * steps)) px on from $home"
done
echo "ok: a tap on the strip or the title leaves the card in place; a drag moves it"

# A drag keeps the grabbed point under the pointer, also once the window
# manager has taken the move over: a pointer moved (200, 100) in small steps
# moves the card by exactly as much, on the strip and on the title.
for spot in "200 12" "30 16"; do
  read -r dx dy <<<"$spot"
  home="$(corner)"
  IFS=, read -r x y <<<"$home"
  xdotool mousemove --sync $((x + dx)) $((y + dy)) mousedown 1
  for ((i = 1; i <= 100; i++)); do
    xdotool mousemove --sync $((x + dx + 2 * i)) $((y + dy + i))
  done
  xdotool mouseup 1
  want="$((x + 200)),$((y + 100))"
  at_want() { [[ "$(corner)" == "$want" ]]; }
  wait_for 50 at_want || fail "a drag of (200, 100) from +$dx+$dy took the card from $home to $(corner), not $want"
done
echo "ok: a drag keeps the grabbed point under the pointer"

# A second start shows the notice and ends with 0 once it is dismissed.
"$bin" >"$work/second.log" 2>&1 &
second=$!
pids+=("$second")
notice_up() { notice="$(visible_window Coinlark "$wid")"; }
wait_for 150 notice_up || fail "no notice from the second start"
kill -0 "$second" || fail "second start ended before its notice was dismissed"
xwininfo -id "$notice" | grep -q 'Width: 340' && fail "second start opened a widget"
xdotool windowactivate --sync "$notice" key --clearmodifiers Return
expect_exit "$second" 100 "the second start"
kill -0 "$first" || fail "first instance ended"
echo "ok: second start refused with a notice, exit 0; first untouched"

# The tray menu, one right click each time.
tray_menu_three_ways "$wid" "$icon"

# "금액 가리기", the menu's third entry, hides every amount from a screen
# reader too; Ctrl+H on the card shows them again.
tray_menu_choose 3 "$icon" || fail "could not choose 금액 가리기 from the tray menu"
/usr/bin/python3 "$here/atspi_check.py" hidden
xdotool windowactivate --sync "$wid" key --clearmodifiers ctrl+h
/usr/bin/python3 "$here/atspi_check.py" full
wait_for 50 mini_form || fail "the card did not take the mini glyph's press after Ctrl+H"
/usr/bin/python3 "$here/atspi_check.py" mini
wait_for 50 full_form || fail "restore pressed through AT-SPI did not bring the full card back"
echo "ok: 금액 가리기 from the tray menu hides the amounts, Ctrl+H shows them again"

# "종료", the menu's fourth entry, from the tray icon.
tray_menu_choose 4 "$icon" || fail "could not choose 종료 from the tray menu"
expect_exit "$first" 100 "the program after 종료 from the tray menu"
echo "ok: quit from the tray menu ends the program with status 0"

# The close glyph hides the card into the tray; when the tray host then ends,
# nothing could bring the card back, so it shows itself, and the close glyph
# ends the program from then on. The program hears of the host's end from
# the X server: while hidden it has no timer of its own that could ask.
"$frozen" >"$work/third.log" 2>&1 &
third=$!
pids+=($third)
wait_for 150 card_up || fail "widget window did not map at the third start"
card="$wid"
wait_for 100 icon_up || fail "tray icon not embedded at the third start"
xdotool mousemove --window "$card" 325 18 click 1
hidden() { ! visible_window Coinlark >/dev/null; }
wait_for 50 hidden || fail "the close glyph did not hide the card into the tray"
kill -0 "$third" || fail "the close glyph ended the program although the tray holds its icon"
kill "$tray_host"
wait_for 50 card_up || fail "the card stayed hidden when the tray host ended"
[[ "$wid" == "$card" ]] || fail "another window than the card showed: $wid"
wid="$card"
xdotool mousemove --window "$wid" 325 18 click 1
wait_for 100 bash -c "! kill -0 $third" || fail "without a tray the close glyph did not end the program"
wait "$third" && rc=0 || rc=$?
[[ $rc -eq 0 ]] || fail "exit status after the close glyph without a tray: $rc"
echo "ok: a card hidden in the tray shows itself when the tray host ends"
