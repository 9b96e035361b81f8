#!/usr/bin/env bash
# The zip's program read as a Windows screen reader reads it: through UI
# Automation's COM client (coinlark_uia_client, tests/wine/uia_client.cpp),
# under Wine 10 on an X server with a window manager, on a clock that stands
# still at the worked example (Wednesday 2025-03-12 14:00:00, 3,000,000 a
# month) until the test moves it:
#   - the card: each figure an element named with its text, the hand-worked
#     figures that Orca speaks on Linux, the hourly wage among them, and the
#     three glyphs Buttons named as Orca names them;
#   - after a refresh: the figures that changed, read with their new texts;
#   - the strip: its amount and its glyph buttons, and nothing of the card
#     it hides;
#   - the settings window: each field an Edit named by its caption, as Orca
#     hears it on Linux (its value, where UI Automation gives one: Wine
#     10's client does not);
#   - on a 150 % desktop (LogPixels 144): the card read with the same names.
#
# Everything it starts, it stops; it uses its own display, HOME and Wine
# prefix, made afresh for the run.
#
#   wine_uia_e2e.sh ZIP FROZEN CLIENT
#     ZIP     coinlark-<version>-win64.zip (scripts/package-windows)
#     FROZEN  coinlark.exe built on a frozen clock (tests/e2e/frozen_clock.cpp)
#     CLIENT  coinlark_uia_client.exe
set -euo pipefail
zip="$(realpath "$1")"
frozen="$(realpath "$2")"
client="$(realpath "$3")"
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
x_session_begin KEEP_WINE_UIA

start_wine_desktop
start_wine
wine_korean_font
user="$("$wine" cmd /c 'echo %USERNAME%' 2>/dev/null | tr -d '\r')"
config="$WINEPREFIX/drive_c/users/$user/AppData/Roaming/CoinlarkWidget/coinlark_config.json"
mkdir -p "$(dirname "$config")"
printf '{"salary_mode": "monthly", "salary_amount": 3000000}' >"$config"

# The zip's folder with the frozen-clock build of the same main() in place
# of the shipped program.
mkdir -p "$work/user"
(cd "$work/user" && cmake -E tar xf "$zip")
stage="$work/user/coinlark-$version-win64"
[[ -f "$stage/coinlark.exe" ]] || fail "the zip holds no coinlark-$version-win64/coinlark.exe"
cp "$frozen" "$stage/coinlark.exe"
clock="$work/clock"
set_clock() {
  echo "$1" >"$clock.new"
  mv "$clock.new" "$clock"
}

start_program() {
  COINLARK_FROZEN_FILE="Z:${clock//\//\\}" "$wine" "$stage/coinlark.exe" >>"$work/program.log" 2>&1 &
  pids+=($!)
}
# Ends the program with everything else of Wine's.
stop_program() {
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
}

# read_window TITLE: what the client reads of the window, in $work/read.txt;
# false while there is no such window. A client that fails otherwise fails
# the test: it is no evidence of what a screen reader hears.
read_window() {
  local rc=0
  "$wine" "$client" "$1" 2>>"$work/client.log" | tr -d '\r' >"$work/read.txt" || rc=${PIPESTATUS[0]}
  case "$rc" in
    0) return 0 ;;
    1) return 1 ;;
    *) fail "the UI Automation client ended with status $rc: $(cat "$work/client.log")" ;;
  esac
}
# has TYPE NAME [VALUE]: the last reading holds such an element (with that
# value, when one is given).
has() {
  awk -F'\t' -v type="$1" -v name="$2" -v value="${3-}" -v any=$(($# < 3)) '
    $1 == type && $2 == name && (any || $3 == value) { found = 1 }
    END { exit !found }' "$work/read.txt"
}
# reads TITLE ROW...: TITLE is read, within 10 s, with every ROW ("TYPE
# NAME" or "TYPE NAME VALUE", tab-separated) among its elements; else FAIL
# naming the rows missing and what was read.
reads() {
  local title="$1" row missing=()
  shift
  _all_there() {
    read_window "$title" || return 1
    missing=()
    for row in "$@"; do
      local cells
      IFS=$'\t' read -r -a cells <<<"$row"
      has "${cells[@]}" || missing+=("$row")
    done
    ((${#missing[@]} == 0))
  }
  wait_for 150 _all_there "$@" || fail "UI Automation reads \"$title\" without:"$'\n'"$(printf '  %s\n' "${missing[@]//$'\t'/ | }")"$'\n'"it reads:"$'\n'"$(sed 's/^/  /; s/\t/ | /g' "$work/read.txt")"
}

tab=$'\t'
# The worked example by hand: 3,000,000 a month over 209 paid hours is
# 14,354.07 an hour; at 14:00 on Wednesday the 12th, 4 h of today (57,416)
# and 60 h of the month (861,244) are done, half the day, 4 h to go.
card=("Text${tab}14:00:00" "Text${tab}근무 중" "Text${tab}57,416" "Text${tab}861,244"
  "Text${tab}50%" "Text${tab}퇴근까지 04:00:00" "Text${tab}60시간 0분" "Text${tab}시급 14,354원"
  "Text${tab}3월 12일(수)" "Button${tab}최소화" "Button${tab}설정" "Button${tab}닫기")

# --- the card, then a refresh --------------------------------------------------
set_clock "2025-03-12 14:00:00"
start_program
reads Coinlark "${card[@]}"
echo "ok: UI Automation reads the card's figures and glyphs:"
sed 's/^/  /; s/\t/ | /g' "$work/read.txt"

# Five seconds on: 5 s more of 14,354.07 an hour is 19.94 more today.
set_clock "2025-03-12 14:00:05"
reads Coinlark "Text${tab}14:00:05" "Text${tab}57,436" "Text${tab}퇴근까지 03:59:55"
echo "ok: after a refresh UI Automation reads the figures that changed with their new texts"

# --- the strip -------------------------------------------------------------------
# Tab reaches "최소화" first; Return presses it.
wid="$(visible_window Coinlark)" || fail "the card has no X window"
xdotool windowactivate --sync "$wid" key --clearmodifiers Tab Return
reads Coinlark "Text${tab}₩57,436" "Button${tab}이전 크기로 복원" "Button${tab}닫기"
for hidden in "근무 중" "861,263" "퇴근까지 03:59:55"; do
  ! has Text "$hidden" || fail "UI Automation reads the hidden card's \"$hidden\" in the strip"
done
echo "ok: UI Automation reads the strip's amount and its buttons, and nothing of the hidden card:"
sed 's/^/  /; s/\t/ | /g' "$work/read.txt"
stop_program

# --- the settings window -----------------------------------------------------------
set_clock "2025-03-12 14:00:00"
start_program
reads Coinlark "${card[@]:0:1}"
wid="$(visible_window Coinlark)" || fail "the card has no X window"
# Tab reaches "–", then "⚙"; Return presses it.
xdotool windowactivate --sync "$wid" key --clearmodifiers Tab Tab Return
settings_shown() { visible_window 설정 >/dev/null; }
wait_for 150 settings_shown || fail "the settings window did not open from the keyboard"
# Each field by its caption, as Orca names it on Linux. Wine 10's client
# answers neither the Value pattern nor the Value property (E_NOTIMPL), so
# a field's value cannot be read through it; the client prints one where
# UI Automation gives it.
reads 설정 "RadioButton${tab}월급" "RadioButton${tab}연봉" "Edit${tab}금액(원)" \
  "Edit${tab}출근 시간 (HH:MM)" "Edit${tab}퇴근 시간 (HH:MM)" "Edit${tab}점심 시작 (HH:MM)" \
  "Edit${tab}점심 종료 (HH:MM)" "Button${tab}적용하기"
echo "ok: UI Automation reads each field of the settings window by its caption:"
sed 's/^/  /; s/\t/ | /g' "$work/read.txt"
stop_program

# --- at 150 % ------------------------------------------------------------------------
"$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1 ||
  fail "cannot set LogPixels"
# The desktop's density counts from the next start of Wine's processes.
stop_program
set_clock "2025-03-12 14:00:00"
start_program
reads Coinlark "${card[@]}"
echo "ok: on a 150 % desktop UI Automation reads the card with the same names"
stop_program
echo "ok: the Windows program read through UI Automation under Wine"
