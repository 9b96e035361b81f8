#!/usr/bin/env bash
# The real program on an X server while libfaketime races its wall clock
# (1800 times real speed by default: an hour in two seconds) from the
# evening of 31 October 2025, a Friday, across midnight into November, over
# the weekend and into Monday morning. The refresh timer keeps its real
# pace (the monotonic clock is left alone), so each refresh lands a few
# simulated minutes after the last.
#
# Checks: the process stays up; its resident memory at the end is within
# COINLARK_MONTH_RSS_SLACK_KIB (default 768) of what it was after the first
# simulated hour (the first weekend and the first working morning draw
# glyphs and take paths not taken before, a few hundred KiB once; a run of a
# simulated fortnight stays flat after that); the settings file is left as
# it was; and every text it recorded (COINLARK_DUMP_TEXTS) is what
# coinlark_month_check works out for that moment from the settings file
# alone (whole microseconds and won, in integer arithmetic of its own, none
# of the program's reckoning), and the run passes the checkpoints it names.
#
#   simulated_month.sh COINLARK_BINARY MONTH_CHECK_BINARY
set -euo pipefail

bin="$1"
check="$2"
speed="${COINLARK_MONTH_SPEED:-1800}"
slack="${COINLARK_MONTH_RSS_SLACK_KIB:-768}"
start="2025-10-31 20:00:00"
hours=62 # to Monday 3 November, 10:00

# shellcheck source=../../scripts/lib/x_session.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/x_session.sh"
x_session_begin KEEP_MONTH
lib="$(libfaketime)"
export TZ=Asia/Seoul
private_folders
settings="$APPDATA/CoinlarkWidget/coinlark_config.json"
printf '{\n  "salary_mode": "monthly",\n  "salary_amount": 3000000.0\n}' >"$settings"
cp "$settings" "$work/settings-before"
start_xvfb

texts="$work/texts.tsv"
echo "running $bin from $start at ${speed}x for $hours simulated hours"
env LD_PRELOAD="$lib" FAKETIME="@$start x$speed" FAKETIME_DONT_FAKE_MONOTONIC=1 \
  COINLARK_DUMP_TEXTS="$texts" "$bin" >"$work/program.log" 2>&1 &
pid=$!
pids+=($pid)

rss_kib() { awk '$1 == "VmRSS:" { print $2 }' "/proc/$pid/status"; }
# Real seconds for a number of simulated hours.
real_s() { awk -v h="$1" -v s="$speed" 'BEGIN { printf "%.2f", h * 3600 / s }'; }

has_texts() { [[ -s "$texts" ]]; }
wait_for 300 has_texts || fail "no texts recorded; log: $(cat "$work/program.log")"
sleep "$(real_s 1)"
kill -0 "$pid" || fail "the program ended within the first simulated hour"
rss_first="$(rss_kib)"
echo "resident after the first simulated hour: $rss_first KiB"

sleep "$(real_s $((hours - 1)))"
kill -0 "$pid" || fail "the program ended; log: $(cat "$work/program.log")"
rss_end="$(rss_kib)"
echo "resident at the end: $rss_end KiB ($((rss_end - rss_first)) KiB more)"
kill "$pid"
wait "$pid" 2>/dev/null || true

cmp -s "$settings" "$work/settings-before" || fail "the settings file was changed"
"$check" "$settings" "$texts" || fail "recorded texts differ from the figures worked out from the settings"
((rss_end - rss_first <= slack)) ||
  fail "resident memory grew by $((rss_end - rss_first)) KiB (allowed: $slack KiB)"
echo "ok: the program ran the simulated days through; memory stayed flat"
