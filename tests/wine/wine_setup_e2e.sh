#!/usr/bin/env bash
# The Windows setup program as a user meets it, under Wine on an X server
# with a window manager and a tray host, each scenario in a Wine prefix of
# its own:
#   1. a silent install (/S) for this user alone: the folder under
#      %LOCALAPPDATA%\Programs, the Start-menu shortcut (read back through
#      the shell's own link object), the uninstall entry's values, nothing
#      in HKLM or Program Files; the installed program shows the card; the
#      entry's QuietUninstallString, run as Windows runs it, removes all of
#      it but the user's settings;
#   2. once through the pages with the keyboard, in Korean: Return on
#      welcome, licence, folder, install and finish with "Coinlark 실행"
#      ticked, and the card appears (a picture of the first page);
#   3. an update over an earlier install while the program runs is refused
#      (silent: a non-zero status, no file changed); once the program has
#      ended it goes through, and the settings and the Run value are kept;
#   4. the card on a 150 % desktop (LogPixels 144): 510 x 528 device pixels
#      at (120,120), with a picture.
#
#   wine_setup_e2e.sh SETUP ZIP PROBE [PICTURES]
#     SETUP     coinlark-<version>-setup.exe (scripts/package-windows)
#     ZIP       the zip made beside it (the probe runs beside its Qt DLLs)
#     PROBE     coinlark_wine_probe.exe
#     PICTURES  a folder for windows-setup.png and windows-150.png
set -euo pipefail
setup="$(realpath "$1")"
zip="$(realpath "$2")"
probe="$(realpath "$3")"
pictures="${4:-}"
[[ -z "$pictures" ]] || pictures="$(realpath -m "$pictures")"
version="$(basename "$setup" | sed -nE 's/^coinlark-([0-9.]+)-setup\.exe$/\1/p')"
[[ -n "$version" ]] || {
  echo "FAIL: $setup is not named coinlark-<version>-setup.exe" >&2
  exit 1
}
lib="$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib"
# shellcheck source=../../scripts/lib/x_session.sh
. "$lib/x_session.sh"
# shellcheck source=../../scripts/lib/desktop.sh
. "$lib/desktop.sh"
# shellcheck source=probe.sh
. "$(dirname "${BASH_SOURCE[0]}")/probe.sh"
x_session_begin KEEP_WINE_SETUP
exec 3>&2

start_wine_desktop
start_tray_host

mkdir -p "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$zip")
probe_install "$work/zip/coinlark-$version-win64" "$probe"
card_shown() { probe_run window Coinlark >"$work/card.txt"; }
card_gone() { probe_absent window Coinlark; }

# A registry value as `reg query` gives it: the data, without its type.
reg_value() {
  "$wine" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    sed -nE "s/^ +$2 +REG_[A-Z_]+ +//p"
}
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Coinlark'
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
unixpath_of() { "$wine" winepath -u "$1" 2>/dev/null | tr -d '\r'; }

# A new prefix for each scenario: what one install left cannot make the next
# one pass. Sets $user_dir (the Wine user's profile), $local_programs and
# $install (where a default install goes).
new_prefix() {
  if [[ -n "${WINEPREFIX:-}" ]]; then
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
    rm -rf "$WINEPREFIX"
  fi
  start_wine
  wine_korean_font
  local user
  user="$("$wine" cmd /c 'echo %USERNAME%' 2>/dev/null | tr -d '\r')"
  user_dir="$WINEPREFIX/drive_c/users/$user"
  [[ -d "$user_dir/AppData/Roaming" ]] || fail "the Wine user's profile $user_dir is missing"
  install="$user_dir/AppData/Local/Programs/Coinlark"
  shortcut="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Coinlark.lnk"
  settings="$user_dir/AppData/Roaming/CoinlarkWidget/coinlark_config.json"
}

# HKLM and Program Files as they are; an install for one user changes
# neither.
machine_state() {
  "$wine" reg export 'HKLM\Software' "Z:${work//\//\\}\\hklm.reg" /y >/dev/null 2>&1 ||
    fail "cannot read HKLM"
  # reg writes UTF-16. Wine's own services fill in the network cards a
  # while after the prefix is made, whatever runs: those keys are not ours.
  iconv -f UTF-16LE -t UTF-8 "$work/hklm.reg" | tr -d '\r' |
    awk '/^\[/ { skip = ($0 ~ /\\NetworkCards(\\|\])/) } !skip'
  find "$WINEPREFIX/drive_c/Program Files" "$WINEPREFIX/drive_c/Program Files (x86)" \
    -newer "$work/before-install" -print 2>/dev/null || true
}

# Files of the install folder with their hashes, to tell whether a refused
# update changed any.
folder_state() { (cd "$install" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }

# Runs the setup program silently; its exit status is the installer's.
setup_silent() { "$wine" "$setup" /S; }

# The uninstaller copies itself to the temporary folder, starts that copy
# and returns at once: wait for the copy too, as Windows' Settings does.
uninstaller_running() { pgrep -f 'Un_A\.exe|Au_\.exe' >/dev/null; }

# --- 1. silent install, the installed program, the quiet uninstall -----------------
new_prefix
touch "$work/before-install"
machine_state >"$work/machine-before.txt"
run setup_silent || fail "the silent install ended with status $?"
[[ -f "$install/coinlark.exe" && -f "$install/uninstall.exe" ]] ||
  fail "nothing installed in $install: $(ls -la "$install" 2>&1)"
for f in "$work/zip/coinlark-$version-win64/"*; do
  name="$(basename "$f")"
  [[ -e "$install/$name" ]] || fail "$name of the zip is not in the install folder"
done
echo "ok: a silent install puts the program in %LOCALAPPDATA%\\Programs\\Coinlark"

[[ -f "$shortcut" ]] || fail "no Start-menu shortcut at $shortcut"
probe_run shortcut "$(winepath_of "$shortcut")" >"$work/shortcut.txt" ||
  fail "the shell cannot read the shortcut"
exe_windows="$(winepath_of "$install/coinlark.exe")"
install_windows="$(winepath_of "$install")"
[[ "$(sed -n 1p "$work/shortcut.txt")" == "$exe_windows" ]] ||
  fail "the shortcut starts $(sed -n 1p "$work/shortcut.txt"), not $exe_windows"
[[ "$(sed -n 3p "$work/shortcut.txt")" == "$install_windows" ]] ||
  fail "the shortcut starts in $(sed -n 3p "$work/shortcut.txt"), not $install_windows"
echo "ok: Start menu › Coinlark starts $exe_windows"

expect_value() {
  local name="$1" want="$2" got
  got="$(reg_value "$uninstall_key" "$name")"
  [[ "$got" == "$want" ]] || fail "the uninstall entry's $name is \"$got\", not \"$want\""
}
expect_value DisplayName Coinlark
expect_value DisplayVersion "$version"
expect_value Publisher "The Coinlark developers"
expect_value DisplayIcon "$exe_windows,0"
expect_value InstallLocation "$install_windows"
expect_value UninstallString "\"$install_windows\\uninstall.exe\""
expect_value QuietUninstallString "\"$install_windows\\uninstall.exe\" /S"
expect_value NoModify 0x1
expect_value NoRepair 0x1
size="$(reg_value "$uninstall_key" EstimatedSize)"
size_kib=$((size))
on_disk_kib="$(du -sk --apparent-size "$install" | cut -f1)"
((size_kib > on_disk_kib * 9 / 10 && size_kib < on_disk_kib * 11 / 10)) ||
  fail "EstimatedSize is $size_kib KiB, the folder $on_disk_kib KiB"
echo "ok: the uninstall entry in HKCU names the program, its version, size ($size_kib KiB) and quiet uninstall"

machine_state >"$work/machine-after.txt"
diff "$work/machine-before.txt" "$work/machine-after.txt" >&2 ||
  fail "the install changed HKLM or Program Files"
echo "ok: nothing written to HKLM or Program Files"

(cd "$install" && exec "$wine" "$install/coinlark.exe") >"$work/installed.log" 2>&1 &
installed=$!
pids+=($installed)
wait_for 300 card_shown || fail "the installed program shows no card"
echo "ok: the installed program shows the card at $(head -1 "$work/card.txt")"
kill "$installed"
wait_for 100 card_gone || fail "the installed program did not end"
# The user's settings and start at login, as the program leaves them: the
# settings must outlive the uninstall, the Run value into the folder not.
mkdir -p "$(dirname "$settings")"
printf '{"salary_mode": "monthly", "salary_amount": 3000000}' >"$settings"
"$wine" reg add "$run_key" /v Coinlark /d "\"$exe_windows\"" /f >/dev/null 2>&1 ||
  fail "cannot set the Run value"

quiet="$(reg_value "$uninstall_key" QuietUninstallString)"
# As Windows runs it: the quoted program, then its arguments.
[[ "$quiet" =~ ^\"([^\"]+)\"\ (.*)$ ]] || fail "QuietUninstallString is not a quoted program: $quiet"
run "$wine" "${BASH_REMATCH[1]}" ${BASH_REMATCH[2]} || fail "the quiet uninstall ended with status $?"
# Its copy in the temporary folder removes the folder last of all; then it
# ends.
uninstalled() { [[ ! -e "$install" ]] && ! uninstaller_running; }
wait_for 300 uninstalled ||
  fail "the uninstall left $(find "$install" 2>&1 | head -5); running: $(pgrep -af '\.exe' | head -5)"
[[ ! -e "$shortcut" ]] || fail "the uninstall left the shortcut"
[[ -z "$(reg_value "$uninstall_key" DisplayName)" ]] || fail "the uninstall left its entry"
[[ -z "$(reg_value "$run_key" Coinlark)" ]] || fail "the uninstall left the Run value, which pointed into the folder"
[[ -f "$settings" ]] || fail "the uninstall removed the user's settings"
echo "ok: the quiet uninstall removes the folder, the shortcut, the entry and the Run value, and keeps the settings"

# --- 2. the pages, with the keyboard, in Korean -----------------------------------
# Wine takes the Windows language from the locale: Korean, from a locale
# compiled into the session's folder (the machine's own list is left alone).
mkdir -p "$work/locale"
localedef -i ko_KR -f UTF-8 "$work/locale/ko_KR.UTF-8" >/dev/null 2>&1 ||
  [[ -d "$work/locale/ko_KR.UTF-8" ]] || fail "cannot compile the Korean locale"
export LOCPATH="$work/locale" LANG=ko_KR.UTF-8 LC_ALL=ko_KR.UTF-8
new_prefix
"$wine" "$setup" >"$work/setup-pages.log" 2>&1 &
pids+=($!)
title="Coinlark 설치"
page_has() { probe_run texts "$title" >"$work/page.txt" && grep -qF "$1" "$work/page.txt"; }
# Each page is told by what it alone shows, then Return: the default
# button (다음, 동의함, 설치, 마침), as a person presses it.
press_on_page() {
  local what="$1" window
  wait_for 300 page_has "$what" || fail "the page with \"$what\" did not come: $(cat "$work/page.txt")"
  window="$(xdotool search --onlyvisible --name "^$title" | head -1)"
  [[ -n "$window" ]] || fail "the setup window has no X window"
  xdotool windowactivate --sync "$window" key --clearmodifiers Return
}
wait_for 300 page_has "Coinlark" || fail "the setup program showed no window: $(cat "$work/setup-pages.log")"
if [[ -n "$pictures" ]]; then
  mkdir -p "$pictures"
  shot_setup() { probe_run shot "$title" "Z:${pictures//\//\\}\\windows-setup.png"; }
  wait_for 100 shot_setup || fail "no picture of the setup program's first page"
  echo "ok: picture of the first page in $pictures/windows-setup.png"
fi
press_on_page "다음"
press_on_page "동의함"
press_on_page "설치"
wait_for 600 page_has "Coinlark 실행" || fail "the finish page did not come: $(cat "$work/page.txt")"
grep -qF "[x] Coinlark 실행" "$work/page.txt" || fail "\"Coinlark 실행\" is not ticked: $(cat "$work/page.txt")"
press_on_page "마침"
wait_for 300 card_shown || fail "the card did not appear after the finish page"
[[ -f "$install/coinlark.exe" ]] || fail "the pages installed nothing in $install"
echo "ok: Return through welcome, licence, folder, install and finish (\"Coinlark 실행\" ticked) installs and starts the card"

# --- 3. an update while the program runs, then after quitting --------------------
unset LOCPATH LANG LC_ALL
new_prefix
run setup_silent || fail "the first install ended with status $?"
mkdir -p "$(dirname "$settings")"
printf '{"salary_mode": "yearly", "salary_amount": 48000000}\n' >"$settings"
cp "$settings" "$work/settings-before.json"
exe_windows="$(winepath_of "$install/coinlark.exe")"
"$wine" reg add "$run_key" /v Coinlark /d "\"$exe_windows\"" /f >/dev/null 2>&1 ||
  fail "cannot set the Run value"
(cd "$install" && exec "$wine" "$install/coinlark.exe") >"$work/running.log" 2>&1 &
running=$!
pids+=($running)
wait_for 300 card_shown || fail "the installed program shows no card"
# An earlier install's file, to see whether the update replaces it.
printf 'earlier' >>"$install/LICENSE.txt"
folder_state >"$work/folder-before.txt"
rc=0
setup_silent || rc=$?
# The setup program's own refusal is status 2 (SetErrorLevel 2); any other
# status, a crash or a loader's error among them, is no refusal.
((rc == 2)) || fail "a silent update while Coinlark runs ended with status $rc, not 2 (refused)"
folder_state >"$work/folder-after.txt"
diff "$work/folder-before.txt" "$work/folder-after.txt" >&2 ||
  fail "the refused update changed the installed files"
echo "ok: a silent update while Coinlark runs is refused (status $rc) and changes no file"

# The user quits: "종료", the tray menu's fourth entry.
running_gone() { ! kill -0 "$running" 2>/dev/null; }
tray_menu_filter=probe_menu_window tray_menu_keyboard=probe_menu_has_keyboard
tray_menu_focus=probe_focus
has_icon() { tray_icon_window >/dev/null; }
wait_for 150 has_icon || fail "no tray icon in the tray host"
tray_menu_take 4 100 "\"종료\" ending the installed program" running_gone
run setup_silent || fail "the update after quitting ended with status $?"
# grep's 1 is "not there"; its 2, a file it cannot read (or that is gone).
rc=0
grep -q earlier "$install/LICENSE.txt" || rc=$?
((rc != 0)) || fail "the update did not replace the earlier install's files"
((rc == 1)) || fail "the update left no readable LICENSE.txt (grep: status $rc)"
cmp -s "$settings" "$work/settings-before.json" || fail "the update changed the user's settings"
[[ "$(reg_value "$run_key" Coinlark)" == "\"$exe_windows\"" ]] || fail "the update changed the Run value"
echo "ok: once Coinlark has ended the update goes through, keeping the settings and the Run value"

# --- 4. the card on a 150 % desktop ------------------------------------------------
"$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1 ||
  fail "cannot set LogPixels"
# The desktop's density counts from the next start of Wine's processes.
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w 2>/dev/null || true
(cd "$install" && exec "$wine" "$install/coinlark.exe") >"$work/scaled.log" 2>&1 &
pids+=($!)
wait_for 300 card_shown || fail "the card did not open on the 150 % desktop"
read -r x y w h <"$work/card.txt"
[[ "$x $y $w $h" == "120 120 510 528" ]] || fail "on a 150 % desktop the card is $w x $h at ($x,$y)"
if [[ -n "$pictures" ]]; then
  shot_scaled() { probe_run shot Coinlark "Z:${pictures//\//\\}\\windows-150.png"; }
  wait_for 100 shot_scaled || fail "no picture of the card at 150 %"
  echo "ok: picture of the card at 150 % in $pictures/windows-150.png"
fi
echo "ok: on a 150 % desktop the card is 510 x 528 device pixels at (120,120)"
echo "ok: the Windows setup program under Wine"
