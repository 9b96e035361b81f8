#!/usr/bin/env bash
# What the widget costs as a whole process on a real X server (Xvfb with a
# tray host, no window manager), side by side with a plain Tk widget of the
# same size that updates its labels and bar every 100 ms (the reference, run
# with the system's python3 on the same display at the same time) and with
# Qt's floor: the time from the widget's start to its first picture, how late
# a new second reaches the screen, and in each of five forms (the full card,
# the mini strip, both with their amounts hidden by Ctrl+H, and the card
# hidden with its close glyph) the CPU time over
# a stretch of ordinary running, the wakes a second (voluntary context
# switches of all threads), how often the window is repainted and the memory
# a system monitor shows (/proc/PID/smaps_rollup: Private_Dirty, the
# process's own memory; PSS; RSS), each beside the reference's and as a
# ratio. Beside the wakes stand the moments in the same stretch at which
# something the form shows changes, worked out by the engine
# (bench/change_moments.cpp): every change, and the refreshes that show them
# (changes less than 100 ms apart are shown by one), so a wake that shows
# nothing new stands out.
#
# Qt's floor (bench/qt_floor.cpp) repaints, in the same round, the very
# rectangles the card repainted in the seconds just before, at the same
# moments, by copying glyph images drawn once: the least Qt does for the
# card's pictures, so the card's cost above it is what the widget adds. The
# reference's CPU varies from run to run, so all run several rounds and the
# median ratios are reported. Default schedule (09:00-18:00, lunch
# 12:00-13:00), a monthly salary of 3,000,000, a weekday at 14:00.
#
# On a weekday the program runs on the real clock in a time zone of its own
# whose offset makes it 14:00 there now. On a weekend, or when asked, the
# wall clock is set to Wednesday 12 March 2025, 14:00, with libfaketime
# instead; that library sits in every time call and costs CPU of its own,
# so the figures are higher.
#
# A benchmark: it prints figures and judges nothing.
#
#   bench/running_cost.sh [BUILD_DIR]      (default: build-test)
#   RUNNING_COST_SECONDS   length of each round's CPU measurement (default 30)
#   RUNNING_COST_ROUNDS    rounds for each form (default 3)
#   RUNNING_COST_FORMS     the forms measured (default: "full mini masked
#                          mini-masked hidden"; masked: amounts hidden)
#   RUNNING_COST_STARTS    starts measured for the first picture (default 5)
#   RUNNING_COST_FAKETIME  1: always the fixed day through libfaketime
#   RUNNING_COST_SCALE     the widget's device pixel ratio (default 1; 2 is
#                          a high-density screen: four times the pixels)
#   RUNNING_COST_REFERENCE the reference program (default:
#                          bench/tk_reference.py)
#   RUNNING_COST_A11Y      1: a screen reader's side listens all the while
#                          (the accessibility bus switched on, and a client
#                          registered for the events a screen reader takes:
#                          text, name, state and focus changes); it counts
#                          the events the widget sent
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=../scripts/lib/x_session.sh
. "$here/scripts/lib/x_session.sh"
build="$(cd "${1:-$here/build-test}" && pwd)"
seconds="${RUNNING_COST_SECONDS:-30}"
rounds="${RUNNING_COST_ROUNDS:-3}"
forms="${RUNNING_COST_FORMS:-full mini masked mini-masked hidden}"
reference="${RUNNING_COST_REFERENCE:-$here/bench/tk_reference.py}"
starts="${RUNNING_COST_STARTS:-5}"
scale="${RUNNING_COST_SCALE:-1}"
[[ "$scale" =~ ^[1-9]$ ]] || { echo "RUNNING_COST_SCALE: a whole ratio from 1 to 9" >&2; exit 1; }
bin="$build/src/app/coinlark"
first_frame="$build/bench/coinlark_first_frame"
lag_probe="$build/bench/coinlark_repaint_lag"
rate_probe="$build/bench/coinlark_repaint_rate"
floor="$build/bench/coinlark_qt_floor"
moments="$build/bench/coinlark_change_moments"
for f in "$bin" "$first_frame" "$lag_probe" "$rate_probe" "$floor" "$moments"; do
  [[ -x "$f" ]] || { echo "missing $f (build with -DCOINLARK_BENCH=ON)" >&2; exit 1; }
done
# A program just linked still has pages in the page cache that are not on
# disk yet; while they are, the kernel counts its mapped code as the
# process's own dirty memory (up to 0.4 MiB here), which it is not.
sync "$bin"
[[ -f "$reference" ]] || { echo "missing the reference $reference" >&2; exit 1; }
/usr/bin/python3 -c 'import tkinter' 2>/dev/null || { echo "python3-tk missing" >&2; exit 1; }
# The close glyph hides the card only where a notification area keeps the
# program reachable; without one it ends the program.
command -v trayer >/dev/null || { echo "trayer missing (scripts/bootstrap --test)" >&2; exit 1; }

# The accessibility bus lives on a session bus and home of its own, ended
# with the run.
if [[ "${RUNNING_COST_A11Y:-0}" == 1 ]]; then
  on_own_session_bus RUNNING_COST_BUS "${BASH_SOURCE[0]}" "$@"
fi
x_session_begin KEEP_RUNNING_COST
private_folders
cat >"$APPDATA/CoinlarkWidget/coinlark_config.json" <<EOF
{
  "salary_mode": "monthly",
  "salary_amount": 3000000.0
}
EOF

start_xvfb

if [[ "${RUNNING_COST_A11Y:-0}" == 1 ]]; then
  start_accessibility_bus
  /usr/bin/python3 "$here/bench/a11y_listener.py" "$work/a11y.count" >"$work/a11y.log" 2>&1 &
  listener=$!
  pids+=($listener)
  listening() { [[ -s "$work/a11y.count" ]]; }
  wait_for 100 listening || { cat "$work/a11y.log" >&2; echo "no listener" >&2; exit 1; }
fi

run=("$bin")
if [[ "${RUNNING_COST_FAKETIME:-0}" != 1 && "$(date -u +%u)" -le 5 ]]; then
  # 14:00 of today's (UTC) date: an offset between -10 and +14 hours, which
  # a POSIX TZ rule can hold ("<CLK>-5:30:00" is 5 h 30 min east of UTC).
  now="$(date -u +%s)"
  offset=$(($(date -u -d 'today 14:00' +%s) - now))
  sign=-
  ((offset >= 0)) || { sign=+; offset=$((-offset)); }
  zone="$(printf '<CLK>%s%d:%02d:%02d' "$sign" $((offset / 3600)) $((offset % 3600 / 60)) $((offset % 60)))"
  run=(env TZ="$zone" QT_SCALE_FACTOR="$scale" COINLARK_DUMP_TEXTS="$work/texts.tsv" "$bin")
  ref_run=(env TZ="$zone" /usr/bin/python3 "$reference")
  floor_run=(env QT_SCALE_FACTOR="$scale" "$floor")
  clock="real clock, TZ=$zone: $(TZ="$zone" date '+%A %H:%M')"
  # The program's reading of a moment of this shell's clock (date -d @S.N).
  local_moment() { TZ="$zone" date -d "@$1" '+%Y-%m-%dT%H:%M:%S.%6N'; }
else
  # Only the wall clock is set, shifted by a fixed number of seconds so that
  # it is 14:00 at the start of the benchmark, and every process on it reads
  # the same moment; the monotonic clock that drives the timers keeps its
  # pace. The library is preloaded directly rather than through the faketime
  # program, which would stay in between as the widget's parent.
  lib="$(libfaketime)"
  shift_s=$(($(TZ=UTC date -d '2025-03-12 14:00:00' +%s) - $(date +%s)))
  fake=(env LD_PRELOAD="$lib" FAKETIME="$shift_s" FAKETIME_DONT_FAKE_MONOTONIC=1 TZ=UTC)
  run=("${fake[@]}" QT_SCALE_FACTOR="$scale" COINLARK_DUMP_TEXTS="$work/texts.tsv" "$bin")
  ref_run=("${fake[@]}" /usr/bin/python3 "$reference")
  floor_run=("${fake[@]}" QT_SCALE_FACTOR="$scale" "$floor")
  clock="libfaketime: Wednesday 2025-03-12 14:00 at the start"
  local_moment() {
    local s="${1%.*}" n="${1#*.}"
    TZ=UTC date -d "@$((s + shift_s)).$n" '+%Y-%m-%dT%H:%M:%S.%6N'
  }
fi

# CPU time of a process and all its threads, in nanoseconds on the CPU.
cpu_ns() {
  local total=0 t v
  for t in /proc/"$1"/task/*/schedstat; do
    read -r v _ <"$t" && total=$((total + v))
  done
  echo "$total"
}
# Voluntary context switches of a process and all its threads: each is a
# sleep, and so a wake after it.
wakes() {
  cat /proc/"$1"/task/*/status | awk '$1 == "voluntary_ctxt_switches:" { n += $2 } END { print n }'
}
# One line of /proc/PID/smaps_rollup, in KiB.
rollup_kib() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/smaps_rollup"; }

# Starts the widget once; sets $pid and $frame_ms, $map_ms.
start_widget() {
  local log="$work/start.log" line
  : >"$log"
  "$first_frame" "${run[@]}" >"$log" 2>"$work/start.err" &
  pids+=($!)
  has_line() { grep -q first_frame_ms "$log"; }
  wait_for 300 has_line || { cat "$work/start.err" >&2; echo "no first picture" >&2; exit 1; }
  line="$(grep first_frame_ms "$log")"
  pid="$(sed -E 's/.*pid=([0-9]+).*/\1/' <<<"$line")"
  map_ms="$(sed -E 's/.*map_ms=([0-9.]+).*/\1/' <<<"$line")"
  frame_ms="$(sed -E 's/.*first_frame_ms=([0-9.]+).*/\1/' <<<"$line")"
  pids+=($pid)
}
# Puts the card in the window $wid into FORM as a user does: a click on the
# "–" glyph, left of the gear at the strip's right end, for the strip, and
# Ctrl+H, with the card given the keyboard, to hide the amounts. The strip
# is made first: Ctrl+H then finds the keyboard's focus on the window.
take_form() {
  local form="$1"
  if [[ "$form" == mini* ]]; then
    xdotool mousemove --window "$wid" $((285 * scale)) $((18 * scale)) click 1
    strip() { xwininfo -id "$wid" | grep -q "Width: $((220 * scale))\$"; }
    wait_for 50 strip || { echo "the card did not turn into the strip" >&2; exit 1; }
  fi
  if [[ "$form" == *masked ]]; then
    xdotool windowfocus --sync "$wid" key ctrl+h
    sleep 1
  fi
}
stop() {
  kill "$1" 2>/dev/null || true
  wait_for 50 bash -c "! kill -0 $1" || kill -9 "$1" 2>/dev/null || true
}
widget_window() { xdotool search --onlyvisible --name '^Coinlark$' | head -1; }
window_named() { xdotool search --onlyvisible --name "^$1\$" | head -1; }

echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) cores, $(uname -r)"
echo "program: $bin"
echo "reference: $reference"
echo "clock: $clock"
echo "pixel ratio: $scale"
echo "screen reader listening: $([[ "${RUNNING_COST_A11Y:-0}" == 1 ]] && echo yes || echo no)"
frames=()
for ((i = 1; i <= starts; i++)); do
  start_widget
  frames+=("$frame_ms")
  printf 'start %d: mapped after %s ms, first picture after %s ms\n' "$i" "$map_ms" "$frame_ms"
  if ((i == starts)); then
    # Where the clock is drawn on the card (its label, at the body's top left).
    sleep 2
    printf 'new second on screen: %s\n' \
      "$("$lag_probe" "$(widget_window)" $((10 * scale)) $((19 * scale)) $((30 * scale)) $((70 * scale)) $((24 * scale)))"
  fi
  stop "$pid"
done
median() { sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
printf 'first picture: median %s ms of %d starts\n' "$(printf '%s\n' "${frames[@]}" | median)" "$starts"

# A tray host, as on a desktop, from here on (the starts above are measured
# as before, without one): the program starts its tray icon, and the icon's
# watch for a vanished notification area, in every form.
trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
  >"$work/trayer.log" 2>&1 &
pids+=($!)
tray_up() { xdotool search --classname panel; }
wait_for 100 tray_up || { cat "$work/trayer.log" >&2; echo "the tray host did not start" >&2; exit 1; }

# The card's own repaints in a form, as Qt flushes them to its window (Qt's
# painting log, with each one's time), for Qt's floor to repeat: the last
# $repeated seconds of a run of their own, so the log costs the measured
# rounds nothing. Written as "T N X Y W H ..." lines (T in microseconds into
# the stretch, N rectangles in the window's own units) and "end T".
repeated=8
record_repaints() {
  local form="$1" out="$work/repaints-$1" wid
  local -a measured=("${run[@]}")
  run=(env QT_LOGGING_RULES='qt.widgets.painting.info=true' QT_MESSAGE_PATTERN='%{time process}|%{message}'
    "${measured[@]}")
  start_widget
  run=("${measured[@]}")
  wid="$(widget_window)"
  take_form "$form"
  sleep $((repeated + 4))
  stop "$pid"
  # The X server copies the bounding box of each flush to the window, so
  # its reports of damage would make one large area of a few small ones.
  awk -v span="$repeated" '
    /\|Flushing top level QRegion\(/ {
      split($0, parts, "|")
      s = $0
      sub(/.*Flushing top level QRegion\(/, "", s)
      sub(/\) and children.*/, "", s)
      if (s ~ /^size=/) { sub(/.* - \[/, "", s); sub(/\]$/, "", s) }
      gsub(/[()]/, "", s)
      if (s == "") next
      t[++n] = parts[1] + 0
      areas[n] = s
    }
    END {
      if (n == 0) exit 1
      from = t[n] - span
      for (i = 1; i < n; i++) {
        if (t[i] < from) continue
        k = split(areas[i], r, ", ")
        line = sprintf("%d %d", (t[i] - from) * 1e6, k)
        for (j = 1; j <= k; j++) { split(r[j], v, /[ ,x]/); line = line " " v[1] " " v[2] " " v[3] " " v[4] }
        print line
      }
      printf "end %d\n", span * 1e6
    }' "$work/start.err" >"$out" || { echo "no repaints of the $form form logged" >&2; exit 1; }
}

# One round: the widget (in the given form), the reference and Qt's floor
# side by side for $seconds (the hidden card alone); prints, each as widget,
# floor, reference: CPU (ms/s), wakes a second, own memory, PSS, RSS (KiB),
# then repaints a second (widget, floor), then the moments a second at which
# what the form shows changes, and the refreshes that show them (0 for the
# hidden card: nothing of it is seen).
round() {
  local form="$1" ref=0 flo wid fwid rwid t0 t1 right changes refreshes
  local -a c0 c1 w0 w1 rates counted
  start_widget
  wid="$(widget_window)"
  # The reference opens over the card: moved to its right, so that the
  # server reports every repaint of the card (drawing into a covered part
  # of a window is no damage on the screen). The floor goes beside it. The
  # card stands at (80, 80) in its own units, which the ratio scales too.
  right=$(((80 + 340) * scale + 20))
  if [[ "$form" != hidden ]]; then
    "${ref_run[@]}" >/dev/null 2>&1 &
    ref=$!
    pids+=($ref)
    ref_up() { [[ -n "$(window_named tk-reference)" ]]; }
    wait_for 100 ref_up || { echo "no window of the reference" >&2; exit 1; }
    rwid="$(window_named tk-reference)"
    xdotool windowmove "$rwid" "$right" 80
  fi
  if [[ "$form" != hidden ]]; then
    take_form "$form"
  else
    # The "×" glyph at the card's right end: hidden, kept in the tray.
    xdotool mousemove --window "$wid" $((325 * scale)) $((18 * scale)) click 1
    unmapped() { xwininfo -id "$wid" | grep -q 'Map State: IsUnMapped'; }
    wait_for 50 unmapped || { echo "the close glyph did not hide the card" >&2; exit 1; }
  fi
  # Start-up work (fonts, the first layout) is over after a couple of
  # seconds; from then on only the refresh runs.
  sleep 2
  if [[ "$form" != hidden ]]; then
    "${floor_run[@]}" replay "$work/repaints-$form" >"$work/floor.log" 2>&1 &
  else
    "${floor_run[@]}" still >"$work/floor.log" 2>&1 &
  fi
  flo=$!
  pids+=("$flo")
  floor_up() { [[ -n "$(window_named 'Qt floor')" ]]; }
  wait_for 100 floor_up || { cat "$work/floor.log" >&2; echo "no window of Qt's floor" >&2; exit 1; }
  fwid="$(window_named 'Qt floor')"
  xdotool windowmove "$fwid" $((right + 360 * scale)) 80
  sleep 2
  c0=("$(cpu_ns "$pid")" "$(cpu_ns "$flo")" "$( ((ref)) && cpu_ns "$ref" || echo 0)")
  w0=("$(wakes "$pid")" "$(wakes "$flo")" "$( ((ref)) && wakes "$ref" || echo 0)")
  t0="$EPOCHREALTIME"
  # The probe's watch is the round's stretch of time. (Tk draws its
  # labels in windows of their own: the reference's repaints are not seen.)
  mapfile -t rates < <("$rate_probe" "$seconds" "$wid" "$fwid" | awk '{ print $2 }')
  c1=("$(cpu_ns "$pid")" "$(cpu_ns "$flo")" "$( ((ref)) && cpu_ns "$ref" || echo 0)")
  w1=("$(wakes "$pid")" "$(wakes "$flo")" "$( ((ref)) && wakes "$ref" || echo 0)")
  t1="$EPOCHREALTIME"
  t0="${t0/,/.}"
  t1="${t1/,/.}"
  local span
  span="$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f", b - a }')"
  if [[ "$form" == hidden || "$form" == mini-masked ]]; then
    # Nothing of it is seen, or nothing it shows changes.
    changes=0
    refreshes=0
  else
    local shown_form=card
    [[ "$form" == mini ]] && shown_form=strip
    [[ "$form" == masked ]] && shown_form=masked_card
    mapfile -t counted < <("$moments" "$APPDATA/CoinlarkWidget/coinlark_config.json" \
      "$shown_form" "$(local_moment "$t0")" "$span" |
      tr ' ' '\n' | sed 's/.*=//')
    changes="${counted[0]}"
    refreshes="${counted[1]}"
  fi
  awk -v t="$span" \
    -v c="$((c1[0] - c0[0])) $((c1[1] - c0[1])) $((c1[2] - c0[2]))" \
    -v w="$((w1[0] - w0[0])) $((w1[1] - w0[1])) $((w1[2] - w0[2]))" \
    'BEGIN { split(c, cs, " "); for (i = 1; i <= 3; i++) printf "%.3f ", cs[i] / 1e6 / t
             split(w, ws, " "); for (i = 1; i <= 3; i++) printf "%.2f ", ws[i] / t }'
  local k
  for k in Private_Dirty Pss Rss; do
    printf '%s %s %s ' "$(rollup_kib "$pid" $k)" "$(rollup_kib "$flo" $k)" \
      "$( ((ref)) && rollup_kib "$ref" $k || echo 0)"
  done
  echo "${rates[0]:-0} ${rates[1]:-0} $(awk -v n="$changes" -v m="$refreshes" -v t="$span" \
    'BEGIN { printf "%.2f %.2f", n / t, m / t }')"
  stop "$flo"
  if ((ref)); then stop "$ref"; fi
  stop "$pid"
}

for form in $forms; do
  [[ "$form" == hidden ]] || record_repaints "$form"
done
for form in $forms; do
  : >"$work/$form.rounds"
  for ((i = 1; i <= rounds; i++)); do
    round "$form" | tee -a "$work/$form.rounds" |
      awk -v f="$form" -v i="$i" '{
        printf "%s, round %d (card / Qt floor / Tk): CPU %.2f / %.2f / %.2f ms/s, ", f, i, $1, $2, $3
        printf "wakes %.2f / %.2f / %.2f per s, own memory %.2f / %.2f / %.2f MiB, ", $4, $5, $6, $7 / 1024, $8 / 1024, $9 / 1024
        printf "repaints %.2f / %.2f per s; shown changes %.2f, refreshes due %.2f per s\n", $16, $17, $18, $19 }'
  done
done

# What the card showed last (time, status, today's amount): the figures
# above are only worth as much as the state they were taken in.
tail -n 1 "$work/texts.tsv" | awk -F'\t' '{ printf "card showed: %s, %s, today %s\n", $2, $3, $4 }'
if [[ "${RUNNING_COST_A11Y:-0}" == 1 ]]; then
  echo "events the listener received from the widget: $(cat "$work/a11y.count")"
fi

# Medians of each column and of the per-round ratios.
echo
printf '| %-36s | %-11s | %-8s | %-8s | %-8s | %-7s | %-7s |\n' "median of $rounds rounds of ${seconds} s" \
  form Coinlark "Qt floor" "Tk" "/ floor" "/ Tk"
printf '|%s|%s|%s|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..38})" ------------- ---------- ---------- ---------- --------- ---------
for form in $forms; do
  awk -v f="$form" '
    function med(v, n,   i, j, t) {
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
      return v[int((n + 1) / 2)]
    }
    function ratio(a, b) { return b > 0 ? a / b : 0 }
    function cell(x, fmt) { return x > 0 || f != "hidden" ? sprintf(fmt, x) : sprintf("%8s", "-") }
    { for (k = 1; k <= NF; k++) col[k, NR] = $k }
    END {
      # name, first column (widget; floor and reference follow), divisor
      split("CPU (ms per s)|wakes per second|own memory, Private_Dirty (MiB)|PSS (MiB)|RSS (MiB)|repaints per second", names, "|")
      split("1 4 7 10 13 16", first, " ")
      split("1 1 1024 1024 1024 1", div, " ")
      for (m = 1; m <= 6; m++) {
        delete a; delete fl; delete b; delete rf; delete rb
        for (i = 1; i <= NR; i++) {
          a[i] = col[first[m], i]; fl[i] = col[first[m] + 1, i]; b[i] = col[first[m] + 2, i]
          rf[i] = ratio(a[i], fl[i]); rb[i] = ratio(a[i], b[i])
        }
        if (m == 6)
          printf "| %-36s | %-11s | %8.2f | %8.2f | %8s | %7s | %7s |\n", names[m], f,
            med(a, NR), med(fl, NR), "-", cell(med(rf, NR), "%7.2f"), "-"
        else
          printf "| %-36s | %-11s | %8.2f | %8.2f | %8s | %7s | %7s |\n", names[m], f,
            med(a, NR) / div[m], med(fl, NR) / div[m], cell(med(b, NR) / div[m], "%8.2f"),
            cell(med(rf, NR), "%7.2f"), cell(med(rb, NR), "%7.2f")
      }
      # What the form showed: the moments its figures changed, the refreshes
      # that show them, and the wakes beyond one for each such refresh.
      delete ch; delete rs; delete ex
      for (i = 1; i <= NR; i++) { ch[i] = col[18, i]; rs[i] = col[19, i]; ex[i] = col[4, i] - col[19, i] }
      printf "| %-36s | %-11s | %8.2f | %8s | %8s | %7s | %7s |\n", "changes shown per second (engine)", f, med(ch, NR), "-", "-", "-", "-"
      printf "| %-36s | %-11s | %8.2f | %8s | %8s | %7s | %7s |\n", "refreshes due per second (engine)", f, med(rs, NR), "-", "-", "-", "-"
      printf "| %-36s | %-11s | %8.2f | %8s | %8s | %7s | %7s |\n", "wakes per second beyond those", f, med(ex, NR), "-", "-", "-", "-"
    }' "$work/$form.rounds"
done
