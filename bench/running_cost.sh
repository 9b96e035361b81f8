#!/usr/bin/env bash
# What the widget costs as a whole process on a real X server (Xvfb, no
# window manager), side by side with a plain Tk widget of the same size that
# updates its labels and bar every 100 ms (the reference, run with the
# system's python3 on the same display at the same time): the time from the
# widget's start to its first picture, how late a new second reaches the
# screen, and for the full card and for the mini strip the CPU time over a
# stretch of ordinary running and the memory a system monitor shows
# (/proc/PID/smaps_rollup: Private_Dirty, the process's own memory; PSS;
# RSS), each beside the reference's and as a ratio. The reference's CPU
# varies from run to run, so both run several rounds and the median ratio
# is reported. Default schedule (09:00-18:00, lunch 12:00-13:00), a monthly
# salary of 3,000,000, a weekday at 14:00.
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
reference="${RUNNING_COST_REFERENCE:-$here/bench/tk_reference.py}"
starts="${RUNNING_COST_STARTS:-5}"
scale="${RUNNING_COST_SCALE:-1}"
[[ "$scale" =~ ^[1-9]$ ]] || { echo "RUNNING_COST_SCALE: a whole ratio from 1 to 9" >&2; exit 1; }
bin="$build/src/app/coinlark"
first_frame="$build/bench/coinlark_first_frame"
lag_probe="$build/bench/coinlark_repaint_lag"
for f in "$bin" "$first_frame" "$lag_probe"; do
  [[ -x "$f" ]] || { echo "missing $f (build with -DCOINLARK_BENCH=ON)" >&2; exit 1; }
done
# A program just linked still has pages in the page cache that are not on
# disk yet; while they are, the kernel counts its mapped code as the
# process's own dirty memory (up to 0.4 MiB here), which it is not.
sync "$bin"
[[ -f "$reference" ]] || { echo "missing the reference $reference" >&2; exit 1; }
/usr/bin/python3 -c 'import tkinter' 2>/dev/null || { echo "python3-tk missing" >&2; exit 1; }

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
  clock="real clock, TZ=$zone: $(TZ="$zone" date '+%A %H:%M')"
else
  # Only the wall clock is set; the monotonic clock that drives the timers
  # keeps its pace. The library is preloaded directly rather than through
  # the faketime program, which would stay in between as the widget's parent.
  lib="$(libfaketime)"
  run=(env LD_PRELOAD="$lib" FAKETIME='@2025-03-12 14:00:00' FAKETIME_DONT_FAKE_MONOTONIC=1
    QT_SCALE_FACTOR="$scale" COINLARK_DUMP_TEXTS="$work/texts.tsv" "$bin")
  ref_run=(env LD_PRELOAD="$lib" FAKETIME='@2025-03-12 14:00:00' FAKETIME_DONT_FAKE_MONOTONIC=1
    /usr/bin/python3 "$reference")
  clock="libfaketime: Wednesday 2025-03-12 14:00"
fi

# CPU time of a process and all its threads, in nanoseconds on the CPU.
cpu_ns() {
  local total=0 t v
  for t in /proc/"$1"/task/*/schedstat; do
    read -r v _ <"$t" && total=$((total + v))
  done
  echo "$total"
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
stop() {
  kill "$1" 2>/dev/null || true
  wait_for 50 bash -c "! kill -0 $1" || kill -9 "$1" 2>/dev/null || true
}
widget_window() { xdotool search --onlyvisible --name '^Coinlark$' | head -1; }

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

# One round: the widget (in the given form) and the reference side by side
# for $seconds; prints "cpu_w cpu_r dirty_w dirty_r pss_w pss_r rss_w rss_r"
# (CPU in ms/s, memory in KiB).
round() {
  local form="$1" ref c0 r0 c1 r1 t0 t1 wid
  start_widget
  "${ref_run[@]}" >/dev/null 2>&1 &
  ref=$!
  pids+=($ref)
  if [[ "$form" == mini ]]; then
    wid="$(widget_window)"
    # The "–" glyph, left of the gear at the strip's right end.
    xdotool mousemove --window "$wid" $((285 * scale)) $((18 * scale)) click 1
    strip() { xwininfo -id "$wid" | grep -q "Width: $((220 * scale))\$"; }
    wait_for 50 strip || { echo "the card did not turn into the strip" >&2; exit 1; }
  fi
  # Start-up work (fonts, the first layout) is over after a couple of
  # seconds; from then on only the refresh runs.
  sleep 2
  c0="$(cpu_ns "$pid")"
  r0="$(cpu_ns "$ref")"
  t0="$(date +%s%N)"
  sleep "$seconds"
  c1="$(cpu_ns "$pid")"
  r1="$(cpu_ns "$ref")"
  t1="$(date +%s%N)"
  awk -v cw="$((c1 - c0))" -v cr="$((r1 - r0))" -v t="$((t1 - t0))" \
    'BEGIN { printf "%.3f %.3f ", cw / 1e6 / (t / 1e9), cr / 1e6 / (t / 1e9) }'
  echo "$(rollup_kib "$pid" Private_Dirty) $(rollup_kib "$ref" Private_Dirty)" \
    "$(rollup_kib "$pid" Pss) $(rollup_kib "$ref" Pss)" \
    "$(rollup_kib "$pid" Rss) $(rollup_kib "$ref" Rss)"
  stop "$ref"
  stop "$pid"
}

for form in full mini; do
  : >"$work/$form.rounds"
  for ((i = 1; i <= rounds; i++)); do
    round "$form" | tee -a "$work/$form.rounds" |
      awk -v f="$form" -v i="$i" '{ printf "%s card, round %d: CPU %.2f vs %.2f ms/s, own memory %.1f vs %.1f MiB\n", f, i, $1, $2, $3 / 1024, $4 / 1024 }'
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
printf '| %-44s | %-8s | %-9s | %-12s | %-9s |\n' "median of $rounds rounds of ${seconds} s" "form" "Coinlark" "Tk reference" "ratio"
printf '|%s|%s|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..46})" "----------" "-----------" "--------------" "-----------"
for form in full mini; do
  awk -v f="$form" '
    function med(col,   n, i, j, t, v) {
      n = 0
      for (i = 1; i <= NR; i++) v[++n] = col[i]
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
      return v[int((n + 1) / 2)]
    }
    { for (k = 1; k <= 8; k++) col[k, NR] = $k }
    END {
      split("CPU (ms per s)|own memory, Private_Dirty (MiB)|PSS (MiB)|RSS (MiB)", names, "|")
      for (m = 1; m <= 4; m++) {
        delete a; delete b; delete r
        for (i = 1; i <= NR; i++) {
          a[i] = col[2 * m - 1, i]; b[i] = col[2 * m, i]
          r[i] = b[i] > 0 ? a[i] / b[i] : 0
        }
        scale = m == 1 ? 1 : 1024
        printf "| %-44s | %-8s | %9.2f | %12.2f | %9.2f |\n", names[m], f, med(a) / scale, med(b) / scale, med(r)
      }
    }' "$work/$form.rounds"
done
