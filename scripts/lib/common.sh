# shellcheck shell=bash
# What every script here says when it gives up, when it takes a step, and
# when one check among many fails. Sourced, not run.
#
#   fail MESSAGE...        "FAIL: MESSAGE" on the standard error, then ends
#                          the script (or the subshell) with status 1
#   run COMMAND ARGS...    "+ COMMAND ARGS" on the standard output, then
#                          runs it; returns the command's status
#   check WHAT COMMAND ARGS...
#                          runs the command; "ok: WHAT" when it succeeds,
#                          else "NOT OK: WHAT" and WHAT is kept in the array
#                          $failures; the script goes on either way
#   checks_passed          0 when no check has failed; else names each
#                          failed one ("FAIL: WHAT") on the standard error
#                          and returns 1

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

run() {
  echo "+ $*"
  "$@"
}

# Kept when sourced again: the checks made so far still count.
[[ -v failures ]] || failures=()
check() {
  local what="$1"
  shift
  if "$@"; then
    echo "ok: $what"
  else
    echo "NOT OK: $what"
    failures+=("$what")
  fi
}

checks_passed() {
  local what
  ((${#failures[@]})) || return 0
  for what in "${failures[@]}"; do echo "FAIL: $what" >&2; done
  return 1
}
