#!/usr/bin/env bash
# The Windows zip as a user gets it, unpacked and started under Wine on an X
# server with a window manager and a tray host: the card opens borderless at
# (80,80), 340 x 352, on top and with a taskbar button; `--version` answers;
# a second start shows the notice and ends with 0, the first running on;
# "적용하기" writes the settings file in the Wine user's %APPDATA%; the tray
# icon's entries hide and show the card, set the Run value and quit;
# and the program's own main() on a frozen clock shows the hand-worked
# figures, with a picture of the card, and the tray icon's tip as Windows
# holds it, its amount hidden by Ctrl+H and shown by "금액 가리기".
#
# Everything it starts, it stops; it uses its own display, HOME and Wine
# prefix (never ~/.wine), made afresh for the run.
#
#   wine_e2e.sh ZIP PROBE FROZEN [PICTURE]
#     ZIP      coinlark-<version>-win64.zip (scripts/package-windows)
#     PROBE    coinlark_wine_probe.exe, which reads windows as Windows does
#     FROZEN   coinlark.exe built on a frozen clock (COINLARK_FROZEN_AT)
#     PICTURE  where to write the picture of the card (PNG)
set -euo pipefail
zip="$(realpath "$1")"
probe="$(realpath "$2")"
frozen="$(realpath "$3")"
picture="${4:-}"
[[ -z "$picture" ]] || picture="$(realpath -m "$picture")"
version="$(basename "$zip" | sed -nE 's/^coinlark-([0-9.]+)-win64\.zip$/\1/p')"
[[ -n "$version" ]] || { echo "FAIL: $zip is not named coinlark-<version>-win64.zip" >&2; exit 1; }

lib="$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib"
# shellcheck source=../../scripts/lib/x_session.sh
. "$lib/x_session.sh"
# shellcheck source=../../scripts/lib/desktop.sh
. "$lib/desktop.sh"
# shellcheck source=probe.sh
. "$(dirname "${BASH_SOURCE[0]}")/probe.sh"
x_session_begin KEEP_WINE_E2E
exec 3>&2

start_wine_desktop
start_tray_host

start_wine
wine_korean_font
user="$("$wine" cmd /c 'echo %USERNAME%' 2>/dev/null | tr -d '\r')"
appdata="$WINEPREFIX/drive_c/users/$user/AppData/Roaming"
[[ -d "$appdata" ]] || fail "the Wine user's AppData folder $appdata is missing"
echo "ok: Wine prefix with a Korean font, user $user"

# --- the zip, unpacked as a user does ------------------------------------------
mkdir -p "$work/user"
(cd "$work/user" && cmake -E tar xf "$zip")
app="$work/user/coinlark-$version-win64"
exe="$app/coinlark.exe"
[[ -f "$exe" ]] || fail "the zip holds no coinlark-$version-win64/coinlark.exe"
probe_install "$app" "$probe"
# The box is the visible X window "Coinlark" that is not the card ($wid,
# empty while no card is open).
find_box() {
  local w
  for w in $(xdotool search --onlyvisible --name '^Coinlark$'); do
    [[ "$w" == "${wid:-}" ]] || { echo "$w"; return 0; }
  done
  return 1
}
press_return_in_box() {
  has_box() { find_box >/dev/null; }
  wait_for 100 has_box || fail "the box has no X window"
  xdotool windowactivate --sync "$(find_box)" key --clearmodifiers Return
}

# --version from a script or a shell that redirects the output (handles
# given to the program) writes it there ...
out="$(probe_run capture "$(winepath_of "$exe")" --version)" && rc=0 || rc=$?
[[ $rc -eq 0 && "$out" == "coinlark $version" ]] || fail "--version said: $out (status $rc)"
# Qt's options are Qt's, each with its value, in Qt's order: the platform's
# before the QML debugger's, which then takes "port:1234" (were it to take
# "-platform", "windows" would be left as an argument: a mistake, status 2).
for qt_options in "-qmljsdebugger=port:1234" "-platform offscreen"; do
  # shellcheck disable=SC2086 # one word an option
  qt_out="$(probe_run capture "$(winepath_of "$exe")" $qt_options --version)" && rc=0 || rc=$?
  [[ $rc -eq 0 && "$qt_out" == "coinlark $version" ]] ||
    fail "$qt_options --version said: $qt_out (status $rc)"
done
qt_out="$(probe_run capture "$(winepath_of "$exe")" -qmljsdebugger -platform windows port:1234 \
  --autostart=off)" && rc=0 || rc=$?
[[ $rc -eq 0 && -z "$qt_out" ]] ||
  fail "-qmljsdebugger -platform windows port:1234 --autostart=off said: $qt_out (status $rc)"
echo "ok: Qt's -qmljsdebugger and -platform, each with its value, are Qt's; the program reads what is left"
# ... and started otherwise (a shortcut, Explorer) shows it in a box.
"$wine" "$exe" --version >"$work/version.log" 2>&1 &
asked=$!
pids+=($asked)
version_box() { [[ "$(probe_run box Coinlark)" == "coinlark $version" ]]; }
wait_for 300 version_box || fail "--version without redirection showed no box with the version"
press_return_in_box
wait_for 150 bash -c "! kill -0 $asked" || fail "--version did not end after its box"
wait "$asked" && rc=0 || rc=$?
[[ $rc -eq 0 ]] || fail "--version ended with status $rc"
echo "ok: coinlark.exe --version says \"$out\" on redirected output and in a box otherwise, status 0"

# --- the card ---------------------------------------------------------------------
(cd "$app" && exec "$wine" "$exe") >"$work/first.log" 2>&1 &
first=$!
pids+=($first)
card_shown() { probe_run window Coinlark >"$work/card.txt"; }
wait_for 300 card_shown || fail "the card did not open: $(cat "$work/first.log")"
read -r x y w h <"$work/card.txt"
[[ "$x $y $w $h" == "80 80 340 352" ]] || fail "the card is at ($x,$y), $w x $h"
styles="$(sed -n 2p "$work/card.txt")"
[[ "$styles" == *"topmost=1"* ]] || fail "the card is not on top: $styles"
[[ "$styles" == *"appwindow=1"* && "$styles" == *"toolwindow=0"* ]] ||
  fail "the card has no taskbar button: $styles"
[[ "$styles" == *"caption=0"* && "$styles" == *"thickframe=0"* ]] || fail "the card has a frame: $styles"
find_card() { xdotool search --onlyvisible --name '^Coinlark$' | head -1; }
wid="$(find_card)"
geometry="$(xwininfo -id "$wid")"
grep -q 'Absolute upper-left X:  80$' <<<"$geometry" && grep -q 'Absolute upper-left Y:  80$' <<<"$geometry" &&
  grep -q 'Width: 340$' <<<"$geometry" && grep -q 'Height: 352$' <<<"$geometry" ||
  fail "the card's X window differs: $geometry"
echo "ok: the card opens borderless at (80,80), 340 x 352, on top, with a taskbar button ($styles)"

# --- a second start ------------------------------------------------------------------
"$wine" "$exe" >"$work/second.log" 2>&1 &
second=$!
pids+=($second)
box_shown() { probe_run box Coinlark >"$work/box.txt" && [[ -s "$work/box.txt" ]]; }
wait_for 300 box_shown || fail "no notice from the second start"
expected=$'Coinlark가 이미 실행 중이에요.\n작업표시줄이나 트레이 아이콘을 확인해주세요.'
[[ "$(cat "$work/box.txt")" == "$expected" ]] || fail "the notice reads: $(cat "$work/box.txt")"
kill -0 "$second" || fail "the second start ended before its notice was dismissed"
press_return_in_box
wait_for 150 bash -c "! kill -0 $second" || fail "the second start did not end after Return"
wait "$second" && rc=0 || rc=$?
[[ $rc -eq 0 ]] || fail "the second start ended with status $rc"
kill -0 "$first" || fail "the first instance ended"
probe_run window Coinlark | head -1 | grep -qx '80 80 340 352' || fail "the first card moved or closed"
echo "ok: a second start shows \"Coinlark\" with the two-line notice, ends with 0 after Return; the first runs on"

# --- settings: "적용하기" writes the Wine user's file ------------------------------------
config="$appdata/CoinlarkWidget/coinlark_config.json"
[[ ! -e "$config" ]] || fail "a settings file exists before any was applied"
# Tab reaches "–", then "⚙"; Return presses it.
xdotool windowactivate --sync "$wid" key --clearmodifiers Tab Tab Return
settings_shown() { probe_run window 설정 >/dev/null; }
wait_for 150 settings_shown || fail "the settings window did not open from the keyboard"
# Return anywhere in the settings applies them: in the settings window, made
# the active one first, so the key cannot land in whatever else has focus.
settings_window() { visible_window 설정 >"$work/settings-window.txt"; }
wait_for 100 settings_window || fail "the settings window has no X window"
xdotool windowactivate --sync "$(cat "$work/settings-window.txt")" key --clearmodifiers Return
written() { grep -q '"salary_amount"' "$config"; }
wait_for 100 written || fail "\"적용하기\" did not write $config"
echo "ok: \"적용하기\" writes %APPDATA%\\CoinlarkWidget\\coinlark_config.json of the Wine user"

# --- the tray: its entries ---------------------------------------------------------------
# Wine docks the icon into the tray host; each entry is taken as a person
# takes it: a right click on the icon, then the keyboard in its menu.
tray_menu_filter=probe_menu_window tray_menu_keyboard=probe_menu_has_keyboard
tray_menu_focus=probe_focus
has_icon() { tray_icon_window >/dev/null; }
wait_for 150 has_icon || fail "no tray icon in the tray host: $(xwininfo -root -tree | head -40)"
card_hidden() { probe_absent window Coinlark; }
tray_menu_take 1 50 "\"열기/숨기기\" hiding the card" card_hidden
tray_menu_take 1 50 "\"열기/숨기기\" showing the card again" card_shown
read -r x y w h <"$work/card.txt"
[[ "$x $y $w $h" == "80 80 340 352" ]] || fail "the card came back at ($x,$y), $w x $h"
echo "ok: \"열기/숨기기\" hides the card and shows it again in its place"

run_value() {
  "$wine" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Run' /v Coinlark 2>/dev/null |
    tr -d '\r' | sed -nE 's/^ +Coinlark +REG_SZ +//p'
}
[[ -z "$(run_value)" ]] || fail "the Run value exists before it was asked for"
run_set() { [[ -n "$(run_value)" ]]; }
tray_menu_take 2 50 "\"로그인할 때 시작\" setting the Run value" run_set
windows_exe="$(winepath_of "$exe")"
[[ "$(run_value)" == "\"$windows_exe\"" ]] || fail "the Run value is $(run_value), not \"$windows_exe\""
echo "ok: \"로그인할 때 시작\" sets the Run value to $(run_value)"

first_gone() { ! kill -0 "$first" 2>/dev/null; }
tray_menu_take 4 100 "\"종료\" ending the program" first_gone
wait "$first" && rc=0 || rc=$?
[[ $rc -eq 0 ]] || fail "the program ended with status $rc after \"종료\""
echo "ok: \"종료\" ends the program with status 0"

# --- the figures at frozen moments --------------------------------------------------------
# The program's own main() on a clock that stands still, in a copy of the
# unpacked folder, at 3,000,000 a month and the default hours (09:00-18:00,
# lunch 12:00-13:00): a month counts 209 paid hours, so an hour is worth
# 3,000,000 / 209 = 14,354.07.
stage="$work/frozen"
cp -r "$app" "$stage"
cp "$frozen" "$stage/coinlark.exe"
printf '{"salary_mode": "monthly", "salary_amount": 3000000}' >"$config"
figures_at() {
  local moment="$1" dump="$work/dump.txt"
  rm -f "$dump"
  COINLARK_FROZEN_AT="$moment" COINLARK_DUMP_TEXTS="Z:${dump//\//\\}" "$wine" "$stage/coinlark.exe" \
    >"$work/frozen.log" 2>&1 &
  pids+=($!)
  dumped() { [[ -s "$dump" ]]; }
  wait_for 300 dumped || fail "no figures at $moment: $(cat "$work/frozen.log")"
  # The moment's stamp, then the card's texts.
  head -1 "$dump" | cut -f2- >"$work/figures.txt"
}
expect_figures() {
  local moment="$1" expected="$2" got
  figures_at "$moment"
  got="$(cat "$work/figures.txt")"
  [[ "$got" == "$expected" ]] || fail "at $moment the card shows"$'\n'"  $got"$'\n'"not"$'\n'"  $expected"
  echo "ok: at $moment the card shows the hand-worked figures: ${got//$'\t'/ | }"
}
# Ends the frozen program with everything else of Wine's.
stop_frozen() {
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
}
tab=$'\t'
# Wednesday the 12th, 14:00: seven full days (56 h) before today and 4 h
# today = 60 h; today 4 x 14,354.07 = 57,416.27, the month 60 x 14,354.07 =
# 861,244.02 (amounts drop their fraction); half the day done, 4 h to go.
expect_figures "2025-03-12 14:00:00" \
  "14:00:00${tab}근무 중${tab}57,416${tab}₩57,416${tab}861,244${tab}60시간 0분${tab}50%${tab}퇴근까지 04:00:00${tab}3월 12일(수)${tab}시급 14,354원"
if [[ -n "$picture" ]]; then
  mkdir -p "$(dirname "$picture")"
  shot() { probe_run shot Coinlark "Z:${picture//\//\\}"; }
  wait_for 100 shot || fail "no picture of the card"
  echo "ok: picture of the card at 2025-03-12 14:00 in $picture"
fi
# The tray icon's tip, as the shell holds it (what Windows keeps of a tip
# is cut at 127 characters), shown as the pointer rests on the icon: it is
# read whole. Ctrl+H on the card masks its amount, and "금액 가리기", the
# menu's third entry, shows it again.
wait_for 150 has_icon || fail "no tray icon of the frozen program"
tip_shows() {
  local icon X Y WIDTH HEIGHT SCREEN WINDOW
  icon="$(tray_icon_window)" || return 1
  eval "$(xdotool getwindowgeometry --shell "$icon" 2>/dev/null)" || return 1
  # Off the icon and back, so the shell shows the tip afresh.
  xdotool mousemove --sync 0 0 mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
  sleep 1
  [[ "$(probe_run tip)" == "$1" ]]
}
expect_tip() { # tip, what made it
  wait_for 50 tip_shows "$1" ||
    fail "the tray icon's tip ${2:+after $2 }reads \"$(probe_run tip)\", not \"$1\""
  echo "ok: the tray icon's tip${2:+ after $2} reads \"$1\""
}
expect_tip "Coinlark · 오늘 ₩57,416 · 근무 중 (14:00)"
xdotool windowactivate --sync "$(find_card)" key --clearmodifiers ctrl+h
expect_tip "Coinlark · 오늘 ₩•••••• · 근무 중 (14:00)" "Ctrl+H on the card"
tip_amount_shown() { tip_shows "Coinlark · 오늘 ₩57,416 · 근무 중 (14:00)"; }
tray_menu_take 3 50 "\"금액 가리기\" showing the amounts again" tip_amount_shown
echo "ok: \"금액 가리기\" from the tray menu shows the amounts again"
stop_frozen
# Monday the 31st, 20:00, the month's last evening: all 21 weekdays of March
# done, 168 h = 2,411,483.25; today 8 h = 114,832.54.
expect_figures "2025-03-31 20:00:00" \
  "20:00:00${tab}퇴근 완료${tab}114,832${tab}₩114,832${tab}2,411,483${tab}168시간 0분${tab}100%${tab}오늘 근무 종료${tab}3월 31일(월)${tab}시급 14,354원"
stop_frozen
echo "ok: the Windows program under Wine"
