#!/usr/bin/env bash
# What the widget costs as a whole process on a real X server (Xvfb, no
# window manager): the time from its start to its first picture on screen,
# its resident memory once started, and its CPU time over a stretch of
# ordinary running: full card, shown, default schedule (09:00-18:00, lunch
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
#   RUNNING_COST_SECONDS   length of the CPU measurement (default 60)
#   RUNNING_COST_STARTS    starts measured for the first picture (default 5)
#   RUNNING_COST_FAKETIME  1: always the fixed day through libfaketime
#   RUNNING_COST_FLOOR_SECONDS  length of each measurement of the bare Qt
#                          program (bench/qt_floor.cpp) that follows
#                          (default 20; 0 leaves it out)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$here/build-test}" && pwd)"
seconds="${RUNNING_COST_SECONDS:-60}"
starts="${RUNNING_COST_STARTS:-5}"
bin="$build/src/app/coinlark"
first_frame="$build/bench/coinlark_first_frame"
floor="$build/bench/coinlark_qt_floor"
floor_seconds="${RUNNING_COST_FLOOR_SECONDS:-20}"
for f in "$bin" "$first_frame" "$floor"; do
  [[ -x "$f" ]] || { echo "missing $f (build with -DCOINLARK_BENCH=ON)" >&2; exit 1; }
done

# shellcheck source=../scripts/lib/x_session.sh
. "$here/scripts/lib/x_session.sh"
x_session_begin KEEP_RUNNING_COST
private_folders
cat >"$APPDATA/CoinlarkWidget/coinlark_config.json" <<EOF
{
  "salary_mode": "monthly",
  "salary_amount": 3000000.0
}
EOF

start_xvfb

run=("$bin")
if [[ "${RUNNING_COST_FAKETIME:-0}" != 1 && "$(date -u +%u)" -le 5 ]]; then
  # 14:00 of today's (UTC) date: an offset between -10 and +14 hours, which
  # a POSIX TZ rule can hold ("<CLK>-5:30:00" is 5 h 30 min east of UTC).
  now="$(date -u +%s)"
  offset=$(($(date -u -d 'today 14:00' +%s) - now))
  sign=-
  ((offset >= 0)) || { sign=+; offset=$((-offset)); }
  zone="$(printf '<CLK>%s%d:%02d:%02d' "$sign" $((offset / 3600)) $((offset % 3600 / 60)) $((offset % 60)))"
  run=(env TZ="$zone" COINLARK_DUMP_TEXTS="$work/texts.tsv" "$bin")
  clock="real clock, TZ=$zone: $(TZ="$zone" date '+%A %H:%M')"
else
  # Only the wall clock is set; the monotonic clock that drives the timers
  # keeps its pace. The library is preloaded directly rather than through
  # the faketime program, which would stay in between as the widget's parent.
  lib="$(libfaketime)"
  run=(env LD_PRELOAD="$lib" FAKETIME='@2025-03-12 14:00:00' FAKETIME_DONT_FAKE_MONOTONIC=1
    COINLARK_DUMP_TEXTS="$work/texts.tsv" "$bin")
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
status_kib() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status"; }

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
stop_widget() {
  kill "$pid" 2>/dev/null || true
  wait_for 50 bash -c "! kill -0 $pid" || kill -9 "$pid" 2>/dev/null || true
}

echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) cores, $(uname -r)"
echo "program: $bin"
echo "clock: $clock"
frames=()
for ((i = 1; i <= starts; i++)); do
  start_widget
  frames+=("$frame_ms")
  printf 'start %d: mapped after %s ms, first picture after %s ms\n' "$i" "$map_ms" "$frame_ms"
  ((i == starts)) || stop_widget
done
median="$(printf '%s\n' "${frames[@]}" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')"

# The last start keeps running. Start-up work (fonts, the first layout) is
# over after a couple of seconds; from then on only the refresh runs.
sleep 2
rss="$(status_kib "$pid" VmRSS)"
anon="$(status_kib "$pid" RssAnon)"
file="$(status_kib "$pid" RssFile)"
threads="$(status_kib "$pid" Threads)"
c0="$(cpu_ns "$pid")"
x0="$(cpu_ns "$xvfb")"
s0="$(awk '{ print $14 + $15 }' "/proc/$pid/stat")"
t0="$(date +%s%N)"
sleep "$seconds"
c1="$(cpu_ns "$pid")"
x1="$(cpu_ns "$xvfb")"
s1="$(awk '{ print $14 + $15 }' "/proc/$pid/stat")"
t1="$(date +%s%N)"
rss_end="$(status_kib "$pid" VmRSS)"
hz="$(getconf CLK_TCK)"

awk -v c="$((c1 - c0))" -v x="$((x1 - x0))" -v s="$((s1 - s0))" -v hz="$hz" -v t="$((t1 - t0))" \
  -v rss="$rss" -v anon="$anon" -v file="$file" -v rss_end="$rss_end" -v threads="$threads" \
  -v median="$median" -v starts="$starts" 'BEGIN {
  secs = t / 1e9
  printf "first picture: median %s ms of %d starts\n", median, starts
  printf "resident after start-up: %.1f MiB (anonymous %.1f, files %.1f), %d threads\n",
         rss / 1024, anon / 1024, file / 1024, threads
  printf "resident after %.0f s more: %.1f MiB\n", secs, rss_end / 1024
  printf "CPU over %.1f s: %.1f ms = %.2f ms/s = %.3f %% of one core (utime+stime %.0f ms)\n",
         secs, c / 1e6, c / 1e6 / secs, c / 1e7 / secs, s * 1000 / hz
  printf "X server CPU over the same time: %.2f ms/s\n", x / 1e6 / secs
}'
# What the card showed last (time, status, today's amount): the figures
# above are only worth as much as the state they were taken in.
tail -n 1 "$work/texts.tsv" | awk -F'\t' '{ printf "card showed: %s, %s, today %s\n", $2, $3, $4 }'

# The same measurements for a bare Qt program: what no widget built on Qt
# Widgets can go below on this system.
((floor_seconds > 0)) || exit 0
stop_widget
for mode in still timer figure; do
  "$floor" "$mode" >/dev/null 2>&1 &
  fpid=$!
  pids+=($fpid)
  sleep 2
  frss="$(status_kib "$fpid" VmRSS)"
  f0="$(cpu_ns "$fpid")"
  sleep "$floor_seconds"
  f1="$(cpu_ns "$fpid")"
  awk -v m="$mode" -v r="$frss" -v c="$((f1 - f0))" -v s="$floor_seconds" 'BEGIN {
    printf "bare Qt label, %-6s: resident %.1f MiB, CPU %.2f ms/s\n", m, r / 1024, c / 1e6 / s
  }'
  kill "$fpid"
  wait "$fpid" 2>/dev/null || true
done
