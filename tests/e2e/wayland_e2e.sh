#!/usr/bin/env bash
# The program in a Wayland session: GNOME's compositor (mutter) without a
# screen, with its Xwayland.
#
#   - started as a user starts it (no QT_QPA_PLATFORM, no -platform), the card
#     is an X11 window at (80,80), above others, and stays above them when
#     another window is activated;
#   - with no X server in the session it still starts, on Wayland;
#   - with QT_QPA_PLATFORM=wayland chosen by the user it runs on Wayland and
#     opens no X11 window.
#
# Everything it starts, it stops: the compositor runs this script again
# inside the session (with the session's DISPLAY and WAYLAND_DISPLAY), ends
# when that ends, and is ended with everything it started (one process
# group) if it outlives its limit. It uses its own session bus, runtime,
# settings and home folders.
#
#   wayland_e2e.sh PROGRAM
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=../../scripts/lib/x_session.sh
. "$here/../../scripts/lib/x_session.sh"

# ---- Inside the session -----------------------------------------------------
if [[ "${1:-}" == --inside ]]; then
  bin="$2"
  work="$3"
  exec >"$work/session.log" 2>&1
  pids=()
  end_inside() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait
  }
  trap end_inside EXIT
  [[ -n "${DISPLAY:-}" && -n "${WAYLAND_DISPLAY:-}" ]] ||
    fail "the compositor gave no DISPLAY or WAYLAND_DISPLAY"
  wait_for 100 xdpyinfo || fail "Xwayland did not answer"

  # Started and ended one at a time: a second start would be refused.
  start() {
    local log="$1"
    shift
    env "$@" "$bin" >"$work/$log" 2>&1 &
    app=$!
    pids+=("$app")
  }
  stop() {
    kill "$app"
    wait "$app" || true
  }
  find_card() { xdotool search --onlyvisible --name '^Coinlark$' | head -1; }
  has_card() { [[ -n "$(find_card)" ]]; }
  # Libwayland's log of the requests the program sends: it runs on Wayland
  # with its card up when a top-level window titled "Coinlark", with the
  # program's app_id, was given the card's size (340 x 352) and then
  # answered the compositor's configuration. The second-start notice and
  # the error boxes carry the same title and app_id, never that size.
  # Objects' numbers are used again once destroyed: each new top-level
  # starts afresh.
  on_wayland() {
    local line id surface
    local -A surface_of=() title=() app_id=() card_sized=()
    while IFS= read -r line; do
      if [[ "$line" =~ xdg_surface@([0-9]+)\.get_toplevel\(new\ id\ xdg_toplevel@([0-9]+)\) ]]; then
        surface_of[${BASH_REMATCH[2]}]=${BASH_REMATCH[1]}
        title[${BASH_REMATCH[2]}]="" app_id[${BASH_REMATCH[2]}]="" card_sized[${BASH_REMATCH[1]}]=0
      elif [[ "$line" =~ xdg_toplevel@([0-9]+)\.set_title\(\"(.*)\"\) ]]; then
        title[${BASH_REMATCH[1]}]="${BASH_REMATCH[2]}"
      elif [[ "$line" =~ xdg_toplevel@([0-9]+)\.set_app_id\(\"(.*)\"\) ]]; then
        app_id[${BASH_REMATCH[1]}]="${BASH_REMATCH[2]}"
      elif [[ "$line" =~ xdg_surface@([0-9]+)\.set_window_geometry\(0,\ 0,\ ([0-9]+),\ ([0-9]+)\) ]]; then
        card_sized[${BASH_REMATCH[1]}]=0
        [[ "${BASH_REMATCH[2]}x${BASH_REMATCH[3]}" != 340x352 ]] || card_sized[${BASH_REMATCH[1]}]=1
      elif [[ "$line" =~ xdg_surface@([0-9]+)\.ack_configure\( ]]; then
        surface="${BASH_REMATCH[1]}"
        [[ "${card_sized[$surface]:-0}" == 1 ]] || continue
        for id in "${!surface_of[@]}"; do
          [[ "${surface_of[$id]}" == "$surface" && "${title[$id]}" == Coinlark &&
            "${app_id[$id]}" == coinlark ]] && return 0
        done
      fi
    done < <(grep -E 'get_toplevel|set_title|set_app_id|set_window_geometry|ack_configure' "$1")
    return 1
  }

  # As a user starts it: through Xwayland.
  start default.log -u QT_QPA_PLATFORM
  wait_for 150 has_card || fail "no X11 window Coinlark with QT_QPA_PLATFORM unset"
  card="$(find_card)"
  geometry="$(xwininfo -id "$card")"
  if ! grep -q 'Absolute upper-left X:  80$' <<<"$geometry" ||
    ! grep -q 'Absolute upper-left Y:  80$' <<<"$geometry"; then
    fail "the card is not at (80,80): $geometry"
  fi
  state="$(xprop -id "$card" _NET_WM_STATE)"
  grep -q '_NET_WM_STATE_ABOVE' <<<"$state" || fail "the card is not above others: $state"
  echo "ok: unset QT_QPA_PLATFORM: an X11 window Coinlark at (80,80), above others"

  # Two ordinary windows over the card's place. Activating one raises it
  # above the other; once that shows in the stacking order the compositor
  # has restacked, and the card must still be above both.
  for name in coinlark-other-a coinlark-other-b; do
    xev -name "$name" -geometry 400x300+40+40 >/dev/null 2>&1 &
    pids+=($!)
  done
  find_named() { xdotool search --onlyvisible --name "^$1\$" | head -1; }
  both_up() { [[ -n "$(find_named coinlark-other-a)" && -n "$(find_named coinlark-other-b)" ]]; }
  wait_for 100 both_up || fail "the other windows did not map"
  other_a="$(find_named coinlark-other-a)"
  other_b="$(find_named coinlark-other-b)"
  # Stacking position of a window (0 at the bottom), from the compositor's
  # list of its client windows.
  stack_index() {
    xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr -d ' ' | tr ',' '\n' |
      grep -nx "$(printf '0x%x' "$1")" | cut -d: -f1
  }
  above() {
    local upper lower
    upper="$(stack_index "$1")" lower="$(stack_index "$2")"
    [[ -n "$upper" && -n "$lower" ]] && ((upper > lower))
  }
  for pair in "$other_a $other_b" "$other_b $other_a"; do
    read -r active other <<<"$pair"
    xdotool windowactivate --sync "$active"
    wait_for 50 above "$active" "$other" || fail "activating $active did not raise it above $other"
    above "$card" "$active" ||
      fail "the activated window covers the card: $(xprop -root _NET_CLIENT_LIST_STACKING)"
  done
  state="$(xprop -id "$card" _NET_WM_STATE)"
  grep -q '_NET_WM_STATE_ABOVE' <<<"$state" || fail "the card lost its place above: $state"
  echo "ok: the card stays above windows activated after it"
  stop

  # No X server: the fallback to Wayland.
  start no-x.log -u QT_QPA_PLATFORM -u DISPLAY WAYLAND_DEBUG=client
  wait_for 150 on_wayland "$work/no-x.log" || fail "no Wayland window without an X server"
  kill -0 "$app" || fail "the program ended without an X server"
  echo "ok: without an X server the program runs on Wayland"
  stop

  # The user's choice holds.
  start chosen.log QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client
  wait_for 150 on_wayland "$work/chosen.log" || fail "no Wayland window with QT_QPA_PLATFORM=wayland"
  kill -0 "$app" || fail "the program ended with QT_QPA_PLATFORM=wayland"
  has_card && fail "an X11 window Coinlark with QT_QPA_PLATFORM=wayland"
  echo "ok: QT_QPA_PLATFORM=wayland: a Wayland window, no X11 one"
  stop
  exit 0
fi

# ---- Outside: the session ---------------------------------------------------
bin="$1"
# A session bus and home of its own, ended with the test; the compositor
# needs a bus, and reads and may write its own settings and caches.
on_own_session_bus COINLARK_E2E_BUS "${BASH_SOURCE[0]}" "$@"
x_session_begin KEEP_E2E
private_folders
export GSETTINGS_BACKEND=memory
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR
printf '{"salary_mode": "monthly", "salary_amount": 3000000}' \
  >"$APPDATA/CoinlarkWidget/coinlark_config.json"

# A process group of its own (setsid), so that the compositor, its Xwayland
# and whatever runs inside can be ended together.
setsid mutter --headless --wayland --virtual-monitor 1280x800 \
  --wayland-display "coinlark-e2e-$$" -- bash "${BASH_SOURCE[0]}" --inside "$bin" "$work" \
  >"$work/mutter.log" 2>&1 &
session=$!
trap 'kill -- -"$session" 2>/dev/null || true; _x_session_end' EXIT
session_over() { ! kill -0 "$session"; }
if ! wait_for 900 session_over; then
  cat "$work/session.log" 2>/dev/null || true
  fail "the session did not end within 90 s"
fi
wait "$session" && rc=0 || rc=$?
cat "$work/session.log" 2>/dev/null || true
if ((rc != 0)); then
  tail -20 "$work/mutter.log" >&2
  fail "the session ended with status $rc"
fi
