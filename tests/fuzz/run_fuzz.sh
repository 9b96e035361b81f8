#!/usr/bin/env bash
# Runs one fuzz target for a bounded time, starting from its seed corpus.
# libFuzzer ends with a non-zero status on a crash, a leak, a sanitizer
# report, a timeout or a broken property of the target; this script passes
# that on, shows the end of the log and names the input that failed, and
# otherwise prints how many inputs were run.
#
#   run_fuzz.sh FUZZER SEED_DIR WORK_DIR SECONDS [libFuzzer options...]
set -euo pipefail
fuzzer="$1" seeds="$2" work="$3" seconds="$4"
shift 4
name="$(basename "$fuzzer")"

# New inputs that reach new code go to the work folder, so a second local run
# starts where the first ended; the seed folder in the sources stays as it is.
# An allocation's own stack is recorded for reports only; unwinding it at
# every allocation costs the runs more than anything they test. A kept
# input run again by hand shows it (malloc_context_size is AddressSanitizer's
# own default then), and a caller's choice stands.
#
# Freed memory waits in AddressSanitizer's quarantine so that a late use of
# it is caught. One input's run frees well under a megabyte, so 32 MiB still
# hold many runs' worth; the default 256 MiB only make every allocation
# touch memory that has left the cache or been handed back to the system.
asan_default() {
  case ":${ASAN_OPTIONS:-}:" in
    *:"$1"=*) ;;
    *) export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}$1=$2" ;;
  esac
}
asan_default malloc_context_size 0
asan_default quarantine_size_mb 32

mkdir -p "$work/corpus" "$work/artifacts"
log="$work/fuzz.log"
echo "$name: ${seconds}s from $(find "$seeds" -type f | wc -l) seeds"
touch "$work/started"
status=0
# No other process adds to the work folder, so it is not read again every
# second (-reload=0).
"$fuzzer" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 -reload=0 \
  -artifact_prefix="$work/artifacts/" "$@" "$work/corpus" "$seeds" >"$log" 2>&1 || status=$?

runs="$(grep -Eo 'Done [0-9]+ runs in [0-9]+ second' "$log" | tail -1 || true)"
if [[ $status -ne 0 ]]; then
  tail -n 60 "$log"
  echo "FAIL: $name exited with status $status; failing inputs:"
  find "$work/artifacts" -type f -newer "$work/started"
  exit 1
fi
[[ -n "$runs" ]] || { tail -n 30 "$log"; echo "FAIL: $name did not report its runs"; exit 1; }
execs="$(grep -Eo '^stat::number_of_executed_units: *[0-9]+' "$log" | grep -Eo '[0-9]+$' || true)"
echo "$name: ${runs% second} s, $execs executions, corpus $(find "$work/corpus" -type f | wc -l) files"
