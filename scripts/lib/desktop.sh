# shellcheck shell=bash
# $work and $pids come from x_session_begin; the small functions handed to
# wait_for are called through it.
# shellcheck disable=SC2154,SC2317
# The desktop around the program under test, on the X server of
# scripts/lib/x_session.sh: a window manager, a tray host, and the tray icon
# and its menu used as a person uses them. They serve the Linux program and a
# Windows program under Wine alike: Wine docks its tray icons into the tray
# host as X windows (made by Wine's explorer.exe, not by the program), and
# its menus are X windows too. Sourced, not run, after x_session.sh; every
# function needs the session's $work and $pids (x_session_begin) and its
# display (start_xvfb).
#
#   start_window_manager       openbox, ready to activate windows
#   start_wine_desktop         what every Wine suite starts from: a home and
#                              runtime folder of its own, Xvfb, no Linux
#                              APPDATA or Qt settings, and openbox
#   start_tray_host            trayer, ready to dock icons
#   tray_icon_window [NAME]    the window of a docked tray icon
#   tray_menu_choose N [ICON]  the Nth entry of the icon's menu, by keyboard
#   tray_menu_take N TENTHS WHAT CHECK...
#                              the same, and CHECK shows its effect; only
#                              a click that opened no menu is made again
#   tray_menu_holds ACTIVATE CLOSE [ICON]
#                              the menu of one right click after ACTIVATE
#                              stays open, Down moves its active entry,
#                              CLOSE (escape, outside) closes it
#   tray_menu_three_ways CARD [ICON]
#                              tray_menu_holds after the card CARD was made
#                              active (twice: Escape, outside) and after
#                              another window was
#   visible_window NAME [NOT...]
#                              a visible window named NAME
#   expect_exit PID TENTHS WHAT
#                              the process ends, with status 0

# start_wine_desktop
#   The desktop a Windows program meets under Wine: a HOME and runtime
#   folder of the session's own (Wine, fontconfig and what they start write
#   nothing of the user's), Xvfb, openbox. APPDATA is unset, so the program
#   finds the Wine user's own folders, not the Linux ones, and Qt's settings
#   of the Linux side are dropped: the Windows program has Qt's Windows
#   platform only. Set $xvfb_fbdir first to have the screen as a file.
start_wine_desktop() {
  private_home "$work/home"
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  unset APPDATA
  start_xvfb
  unset QT_QPA_PLATFORM QT_SCALE_FACTOR
  start_window_manager
}

# start_window_manager
#   Starts openbox (its output in $work/openbox.log, its pid in $pids) and
#   returns once it announces _NET_ACTIVE_WINDOW among what it supports:
#   activating a window (xdotool windowactivate) needs that. Ends the script
#   with its log and FAIL when it is not ready within 10 s.
start_window_manager() {
  openbox >"$work/openbox.log" 2>&1 &
  pids+=($!)
  _wm_ready() { xprop -root _NET_SUPPORTED | grep -q _NET_ACTIVE_WINDOW; }
  wait_for 100 _wm_ready || {
    cat "$work/openbox.log" >&2
    fail "window manager did not start"
  }
}

# start_tray_host
#   Starts trayer along the top edge, at the right, 22 wide (one icon) and
#   24 high (its output in $work/trayer.log, its pid in $tray_host and in
#   $pids), and returns
#   once its panel, the window icons dock into, exists. A program started
#   after this finds a system tray (QSystemTrayIcon::isSystemTrayAvailable,
#   Wine's tray). Ends the script with its log and FAIL when the panel is
#   not there within 10 s.
#   Its size is fixed before any icon docks: Wine 8 takes the geometry of the
#   host's windows once, when it docks its icon, and then misses the host's
#   own resize (the window manager's synthetic ConfigureNotify replaces the
#   real one in Wine's queue and is ignored for windows not Wine's); a host
#   that grew to fit the icon then clips it, in Wine's view, to 2 pixels,
#   and no click on the icon reaches the program.
start_tray_host() {
  trayer --edge top --align right --widthtype pixel --width 22 --height 24 --SetDockType true \
    >"$work/trayer.log" 2>&1 &
  tray_host=$!
  pids+=($tray_host)
  _tray_panel() { xdotool search --classname '^panel$' >/dev/null; }
  wait_for 100 _tray_panel || {
    cat "$work/trayer.log" >&2
    fail "tray host did not start"
  }
}

# tray_icon_window [NAME]
#   Prints the X window (in decimal, as xdotool names windows) of a tray
#   icon docked in the tray host, and returns 0; prints nothing and returns
#   1 while there is none. An icon is the innermost window inside the host's
#   panel (the host wraps each icon in a window of its own), at least 8 x 8
#   (the host also keeps a 1 x 1 window there). With NAME, only an icon
#   whose window name or class is NAME counts: Qt names a Linux program's
#   icon after the program ("coinlark"). Under Wine every icon's window is
#   Wine's explorer.exe, with no name: call it without NAME there. The tree
#   can change while it is read (a window destroyed meanwhile), so poll it
#   with wait_for rather than trusting a single look.
tray_icon_window() {
  local name="${1:-}" panel icon
  for panel in $(xdotool search --classname '^panel$' 2>/dev/null); do
    icon="$(xwininfo -tree -id "$panel" 2>/dev/null | awk -v want="\"$name\"" '
      # A window line: id, name, (class), WxH+X+Y, +X+Y. A "children"
      # line right after it says it holds windows of its own.
      $1 ~ /^0x/ {
        n++; id[n] = $1; inner[n] = 1
        named[n] = (want == "\"\"" || index($0, want) > 0)
        for (i = 2; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+[-+]/) { split($i, g, /[x+-]/); break }
        big[n] = (g[1] >= 8 && g[2] >= 8)
        next
      }
      / child(ren)?:$/ && n { inner[n] = 0 }
      END {
        for (k = 1; k <= n; k++) if (inner[k] && big[k] && named[k]) { print id[k]; exit 0 }
        exit 1
      }')" || continue
    echo "$((icon))"
    return 0
  done
  return 1
}

# tray_menu_choose N [ICON]
#   Chooses entry N (1 for the first) of a tray icon's menu as a person
#   does: a right click on the middle of ICON (a window from
#   tray_icon_window; by default the first icon docked), then, with the menu
#   open, Down N times and Return. N counts the entries the keyboard stops
#   at: separators do not count. Returns 0 once the menu has closed after
#   Return. Otherwise it names on the standard error what went wrong and
#   returns 3 when no menu opened (no icon, or no menu within 10 s of the
#   click), 2 when the menu closed again by itself before the keys, or 1
#   when the keys went to an open menu and it is still open 5 s after
#   Return (the keys chose nothing). It tries once,
#   and never opens the menu or takes an entry by any other way than the
#   click and the keys.
#   The menu is the first window to appear after the click that no window
#   manager manages (override-redirect), at least 8 x 8 and not a tooltip;
#   its X window is left in $tray_menu. Wine does not mark the tray icon's
#   own tooltip as one, which shows as the pointer rests on the icon: under
#   Wine $tray_menu_filter names a function that tells the program's menu by
#   what Windows says of it. The keys go wherever the X server
#   sends them: on Linux they reach the menu only because Qt grabs the
#   keyboard for it. Under Wine a program gives its menu the keyboard in
#   Windows' own terms, and Wine 8 does not always pass that on to X: with
#   the card hidden, X keeps its focus on the window manager.
#   There $tray_menu_keyboard names a function that says whether Windows
#   gives the menu the keys; when it does, and X's focus is elsewhere, the
#   menu's X window is given the focus Windows gave it, before the keys;
#   when it does not, that is the program's fault (status 1).
#   Under Wine 8 the click reaches the program only when Wine's own idea of
#   what lies under the pointer is its tray icon window: start_tray_host
#   gives the host the fixed size that keeps Wine's idea right.
tray_menu=""
tray_menu_keyboard=""
tray_menu_filter=""
tray_menu_choose() {
  local entry="$1" icon="${2:-}" downs=() i
  tray_menu_open "$icon" || return 3
  # Paced as a person reads and types: the keys come once the menu has been
  # up a moment, and only to a menu still open.
  sleep 0.5
  if _menu_closed; then
    echo "tray_menu_choose: the tray menu closed by itself before any key" \
      "($(tray_menu_focus_said))" >&2
    return 2
  fi
  if [[ -n "$tray_menu_keyboard" && "$(xdotool getwindowfocus 2>/dev/null)" != "$tray_menu" ]]; then
    "$tray_menu_keyboard" || {
      echo "tray_menu_choose: the program did not give its menu the keyboard" >&2
      return 1
    }
    if ! timeout 5 xdotool windowfocus --sync "$tray_menu" 2>/dev/null ||
      [[ "$(xdotool getwindowfocus 2>/dev/null)" != "$tray_menu" ]]; then
      echo "tray_menu_choose: X refused the menu (window $tray_menu) the keyboard's focus;" \
        "it is on $(xdotool getwindowfocus getwindowname 2>&1)" >&2
      return 1
    fi
  fi
  for ((i = 0; i < entry; i++)); do downs+=(Down); done
  xdotool key --clearmodifiers --delay 100 "${downs[@]}" Return
  wait_for 50 _menu_closed || {
    echo "tray_menu_choose: the tray menu is still open 5 s after Down x $entry and Return:" \
      "the keys chose nothing (the keyboard's focus: $(xdotool getwindowfocus getwindowname 2>&1))" >&2
    return 1
  }
}

# tray_menu_open [ICON]
#   A right click on the middle of ICON (by default the first icon docked),
#   the pointer coming onto it from elsewhere, and the menu that opens: its
#   X window in $tray_menu, status 0. Status 1, said on the standard error
#   with the windows that had the focus, when no icon is there or no menu
#   opens within 10 s. Never more than the one click.
tray_menu_open() {
  local icon="${1:-}" before
  [[ -n "$icon" ]] || icon="$(tray_icon_window "")" || {
    echo "tray_menu_open: no tray icon in the tray host" >&2
    return 1
  }
  # shellcheck disable=SC2034 # set by the eval, as xdotool names them
  local X Y WIDTH HEIGHT SCREEN WINDOW geometry
  geometry="$(xdotool getwindowgeometry --shell "$icon" 2>/dev/null)" || {
    echo "tray_menu_open: the tray icon's window $icon is gone" >&2
    return 1
  }
  eval "$geometry"
  before="$(_visible_top_windows)"
  tray_menu=""
  # The pointer comes onto the icon from elsewhere, as a hand moves it: a
  # click where the pointer already rested (the last choice's) can reach
  # Wine before it has taken in what now lies under the pointer.
  xdotool mousemove --sync $((X - 200)) $((Y + 200)) sleep 0.2 \
    mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) sleep 0.2 click 3
  _menu_opened() { tray_menu="$(_new_unmanaged_window "$before")" && [[ -n "$tray_menu" ]]; }
  wait_for 100 _menu_opened || {
    echo "tray_menu_open: no menu opened within 10 s of a right click on the tray icon" \
      "(window $icon at $X,$Y, $WIDTH x $HEIGHT; $(tray_menu_focus_said))" >&2
    return 1
  }
}

# tray_menu_focus_said
#   Where the keyboard's focus and the active window were, in words: what X
#   says, and with $tray_menu_focus naming a function, what it says too
#   (under Wine: Windows' own foreground and focus windows).
tray_menu_focus=""
tray_menu_focus_said() {
  local said
  said="X's focus: $(xdotool getwindowfocus getwindowname 2>&1 | tr '\n' ' ')"
  said+="; X's active window: $(xdotool getactivewindow getwindowname 2>&1 | tr '\n' ' ')"
  [[ -z "$tray_menu_focus" ]] || said+="; $("$tray_menu_focus" 2>&1 | tr '\n' ' ')"
  echo "$said"
}

# tray_menu_holds ACTIVATE CLOSE [ICON]
#   One of the ways a person meets the tray menu, with one gesture of each
#   kind: ACTIVATE (a command) makes a window the active one, the card or
#   another; then a right click on the icon. The menu must open and still be
#   open 1 s later; Down must change how it looks, its active entry moving
#   (read from the screen: Xvfb started with $xvfb_fbdir; under Wine with
#   $tray_menu_keyboard as in tray_menu_choose); then CLOSE must
#   close it within 2 s: "escape" presses Escape, "outside" clicks the
#   desktop well away from the menu. Ends the script with FAIL naming what
#   went wrong, and for a menu lost, where the focus and the foreground
#   were.
tray_menu_holds() {
  local activate="$1" close="$2" icon="${3:-}" shown moved
  [[ -n "${xvfb_fbdir:-}" ]] || fail "tray_menu_holds: the screen is not a file (xvfb_fbdir)"
  local try
  for try in 1 2 3; do
    $activate || fail "tray_menu_holds: could not make a window active ($activate)"
    tray_menu_open "$icon" && break
    # Under Wine 10 a right click now and then opens no menu at all (about
    # 4 in 100, Windows' foreground then on Wine's own tray icon window),
    # whatever the program does with its menu once shown: not yet mended,
    # so that gesture is made again, said each time. A menu that opens and
    # closes by itself is never given a second chance.
    ((try < 3)) || fail "tray_menu_holds after $activate: three right clicks gave no menu"
    echo "note: tray_menu_holds after $activate: no menu opened (try $try); the right click again"
  done
  # shellcheck disable=SC2034 # set by the eval, as xdotool names them
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$tray_menu" 2>/dev/null)" ||
    fail "tray_menu_holds after $activate: the menu closed by itself at once ($(tray_menu_focus_said))"
  sleep 1
  _menu_closed && fail "tray_menu_holds after $activate: the menu closed by itself within 1 s" \
    "($(tray_menu_focus_said))"
  # Under Wine, as in tray_menu_choose: the program must give its menu the
  # keys in Windows' terms; X's focus then follows, where Wine cannot move
  # it off a window not its own.
  if [[ -n "$tray_menu_keyboard" && "$(xdotool getwindowfocus 2>/dev/null)" != "$tray_menu" ]]; then
    "$tray_menu_keyboard" || fail "tray_menu_holds after $activate: the program did not give" \
      "its menu the keyboard ($(tray_menu_focus_said))"
    timeout 5 xdotool windowfocus --sync "$tray_menu" 2>/dev/null ||
      fail "tray_menu_holds after $activate: X refused the menu the keyboard's focus"
  fi
  shown="$(screen_region_sum "$X" "$Y" "$WIDTH" "$HEIGHT")"
  xdotool key --clearmodifiers Down
  _moved() { [[ "$(screen_region_sum "$X" "$Y" "$WIDTH" "$HEIGHT")" != "$shown" ]]; }
  wait_for 20 _moved || fail "tray_menu_holds after $activate: Down did not move the menu's" \
    "active entry (the keyboard's focus: $(tray_menu_focus_said))"
  _menu_closed && fail "tray_menu_holds after $activate: the menu closed on Down"
  case "$close" in
    escape) xdotool key --clearmodifiers Escape ;;
    # Well below and left of the menu, on the bare desktop.
    outside) xdotool mousemove --sync $((X - 300)) $((Y + HEIGHT + 300)) click 1 ;;
    *) fail "tray_menu_holds: no way to close named $close" ;;
  esac
  wait_for 20 _menu_closed || fail "tray_menu_holds after $activate: $close did not close the menu"
}

# tray_menu_three_ways CARD [ICON]
#   The three ways a person meets the tray menu, each with tray_menu_holds:
#   the card (the X window CARD) made active, then the right click, the
#   menu closed with Escape; the same, closed with a click outside; and
#   another window (an xmessage of its own) made active first. Says each
#   that held on the standard output; ends the script with FAIL otherwise.
tray_menu_three_ways() {
  local card="$1" icon="${2:-}" other=""
  _activate_card() { xdotool windowactivate --sync "$card"; }
  xmessage -geometry +500+420 -name other "another window" >"$work/other.log" 2>&1 &
  pids+=($!)
  _other_up() { other="$(visible_window other)"; }
  wait_for 100 _other_up || fail "the other window did not map: $(cat "$work/other.log")"
  _activate_other() { xdotool windowactivate --sync "$other"; }
  tray_menu_holds _activate_card escape "$icon"
  echo "ok: after the card was made active, the tray menu of one right click stays open," \
    "Down moves its active entry, Escape closes it"
  tray_menu_holds _activate_card outside "$icon"
  echo "ok: the same, and a click outside the menu closes it"
  tray_menu_holds _activate_other escape "$icon"
  echo "ok: the same after another window was made active"
}

# screen_region_sum X Y WIDTH HEIGHT
#   A checksum of the screen's pixels in that rectangle, read from the file
#   Xvfb keeps of its screen ($xvfb_fbdir/Xvfb_screen0, XWD: a header of
#   big-endian numbers, a colour map, then the rows).
screen_region_sum() {
  local fb="$xvfb_fbdir/Xvfb_screen0" head row
  read -r -a head < <(od -An -v -tu1 -N 80 "$fb" | tr -s ' \n' '  ')
  _be32() { echo $(((head[$1] << 24) | (head[$1 + 1] << 16) | (head[$1 + 2] << 8) | head[$1 + 3])); }
  local start=$(($(_be32 0) + $(_be32 76) * 12)) line=$(_be32 48) bytes=$(($(_be32 44) / 8))
  for ((row = $2; row < $2 + $4; row++)); do
    dd if="$fb" iflag=skip_bytes,count_bytes skip=$((start + row * line + $1 * bytes)) \
      count=$(($3 * bytes)) status=none
  done | sha256sum | cut -c1-16
}

# tray_menu_take N TENTHS WHAT CHECK ARGS...
#   Entry N of the tray menu, and then up to TENTHS tenths of a second for
#   CHECK ARGS to succeed. A menu that opened and closed by itself, keys
#   that chose nothing, or an entry taken whose effect does not show, each
#   end the script at once with FAIL naming WHAT (a lost menu with where
#   the focus and the foreground were). Only a right click that opened no
#   menu at all (tray_menu_choose's status 3: under Wine 10 about 4 in 100,
#   not yet mended) is made again, at most three times in all, each said.
tray_menu_take() {
  local entry="$1" limit="$2" what="$3" status try
  shift 3
  for try in 1 2 3; do
    status=0
    tray_menu_choose "$entry" || status=$?
    case "$status" in
      0)
        wait_for "$limit" "$@" && return 0
        fail "$what: the tray menu's entry $entry was taken and nothing changed"
        ;;
      3) echo "note: $what: the right click opened no menu (try $try of the tray menu's entry $entry)" ;;
      2) fail "$what: the tray menu closed by itself before any key (see above)" ;;
      *) fail "$what: the keys chose nothing in the tray menu" ;;
    esac
  done
  fail "$what: three right clicks on the tray icon gave no menu to choose from"
}

# The top-level windows that are mapped and visible, one a line, sorted
# (the root window among them, so a whole answer is never empty). A search
# gives up when a window it reads is destroyed meanwhile: it is asked again.
_visible_top_windows() {
  local found _
  for _ in 1 2 3 4 5; do
    found="$(xdotool search --onlyvisible --maxdepth 1 --name '' 2>/dev/null)" && break
  done
  sort <<<"$found"
}

# The first visible top-level window not among $1 that is override-redirect,
# at least 8 x 8, no tooltip and, with $tray_menu_filter naming a function,
# one for which that function says yes; status 1 when there is none.
_new_unmanaged_window() {
  local w info
  for w in $(comm -13 <(echo "$1") <(_visible_top_windows)); do
    info="$(xwininfo -id "$w" 2>/dev/null)" || continue
    grep -q 'Override Redirect State: yes' <<<"$info" || continue
    (($(sed -n 's/^ *Width: //p' <<<"$info") >= 8 && $(sed -n 's/^ *Height: //p' <<<"$info") >= 8)) ||
      continue
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP && continue
    [[ -z "$tray_menu_filter" ]] || "$tray_menu_filter" "$w" || continue
    echo "$w"
    return 0
  done
  return 1
}

# The menu no longer shows: unmapped, or destroyed. Any other failure to
# read it is no answer, and counts as still open.
_menu_closed() {
  local info
  if info="$(xwininfo -id "$tray_menu" 2>&1)"; then
    ! grep -q 'Map State: IsViewable' <<<"$info"
  else
    grep -q 'No such window' <<<"$info"
  fi
}

# visible_window NAME [NOT...]
#   Prints the first visible X window (decimal) whose name is exactly NAME
#   and which is none of the windows NOT; returns 1, printing nothing, when
#   there is none.
visible_window() {
  local name="$1" w
  shift
  for w in $(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null); do
    [[ " $* " == *" $w "* ]] || {
      echo "$w"
      return 0
    }
  done
  return 1
}

# expect_exit PID TENTHS WHAT
#   Waits at most TENTHS tenths of a second for the process PID (a child of
#   this shell) to end and reaps it. Ends the script with "FAIL: WHAT did not
#   end ..." when it runs on, or "FAIL: WHAT ended with status N" when N is
#   not 0.
expect_exit() {
  local pid="$1" limit="$2" what="$3" status=0
  _gone() { ! kill -0 "$pid" 2>/dev/null; }
  wait_for "$limit" _gone || fail "$what did not end within $((limit / 10)) s"
  wait "$pid" || status=$?
  ((status == 0)) || fail "$what ended with status $status"
}
