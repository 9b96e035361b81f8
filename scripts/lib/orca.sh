# shellcheck shell=bash
# $work and $pids come from x_session_begin; the small functions handed to
# wait_for and orca_poll are called through them; $said, $lines, $objects
# and $orca_version are for the caller.
# shellcheck disable=SC2034,SC2154,SC2317
# A screen reader's desktop and what it says: Orca on the session's own
# accessibility bus, speaking through speech-dispatcher and espeak-ng into
# ALSA's null device (the whole speech path runs, and nothing is heard), its
# keys pressed with xdotool, and what it says read from its debug log. Sourced,
# not run, after x_session.sh, in a session of its own (in_own_session): a
# home, session bus and display that are the session's. Messages are in
# English (Orca's own), so the log reads the same on every machine.
#
#   switch_on_accessibility    the desktop's switch, then the accessibility bus
#   start_speech_dispatcher    speech-dispatcher with espeak-ng, no sound
#   start_orca                 Orca, logging to $orca_log; sets $orca
#   orca_log_lines             how many lines the log has now
#   spoken_since LINE          the utterances logged after line LINE
#   logged_since LINE TEXT     0 when TEXT was logged after line LINE
#   orca_poll LIMIT COMMAND... polls COMMAND every fiftieth of a second
#   orca_settle                waits until Orca has caught up with events
#   show_spoken STEP UTTERANCES
#                              prints what a step made Orca say
#   orca_key KEY               an Orca command; what it said in $said
#   app_key KEY PATTERN LIMIT  a key for the program; what Orca said in $said
#   review_on, review_off      flat review, on or off
#   read_lines                 flat review, line by line; all of it in $lines
#   read_objects               current object on every item; in $objects
#   press_through_atspi NAME   presses a showing push button of the program

# switch_on_accessibility
#   Sets the switch a desktop flips for assistive technologies
#   (org.gnome.desktop.interface toolkit-accessibility, in the session's own
#   dconf database: needs the session's own home and bus), then starts the
#   accessibility bus, which reads it when it starts and tells toolkits
#   through org.a11y.Status. Returns once the bus says it is enabled; ends
#   the script with FAIL when the switch does not stick or the bus is not
#   enabled within 10 s.
switch_on_accessibility() {
  gsettings set org.gnome.desktop.interface toolkit-accessibility true
  [[ "$(gsettings get org.gnome.desktop.interface toolkit-accessibility)" == true ]] ||
    fail "toolkit-accessibility did not stick in the private dconf"
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
  pids+=($!)
  _a11y_enabled() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
      org.freedesktop.DBus.Properties.Get string:org.a11y.Status string:IsEnabled |
      grep -q 'boolean true'
  }
  wait_for 100 _a11y_enabled || fail "accessibility bus did not start enabled"
}

# start_speech_dispatcher
#   Starts speech-dispatcher with the espeak-ng module only, its sound going
#   to ALSA's null device, its configuration and logs in $work, listening on
#   a socket in $XDG_RUNTIME_DIR, which SPEECHD_ADDRESS names from then on.
#   Returns once the socket exists; ends the script with its output and FAIL
#   when it does not within 10 s.
start_speech_dispatcher() {
  local conf="$work/speechd" socket="$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock"
  mkdir -p "$conf/modules" "$work/speechd-log"
  cp /etc/speech-dispatcher/modules/espeak-ng.conf "$conf/modules/"
  cat >"$conf/speechd.conf" <<EOF
LogLevel 3
LogDir "$work/speechd-log"
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
EOF
  export SPEECHD_ADDRESS="unix_socket:$socket"
  speech-dispatcher --run-single --timeout 0 --config-dir "$conf" \
    --communication-method unix_socket --socket-path "$socket" \
    >"$work/speechd.out" 2>&1 &
  pids+=($!)
  _speechd_up() { [[ -S "$socket" ]]; }
  wait_for 100 _speechd_up || {
    cat "$work/speechd.out" >&2
    fail "speech-dispatcher did not start"
  }
}

# start_orca
#   Starts Orca (tests/e2e/orca_logged.py: Orca with its debug log written
#   line by line) in English, its debug log in $orca_log ($work/orca.log),
#   its pid in $orca and $pids. Returns once Orca logs that its start-up is
#   complete, with its version in $orca_version; ends the script with its
#   output and FAIL when that takes over 20 s.
orca_log="" orca="" orca_version=""
start_orca() {
  local repo
  repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
  orca_log="$work/orca.log"
  LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE='' /usr/bin/python3 "$repo/tests/e2e/orca_logged.py" \
    --debug-file "$orca_log" >"$work/orca.out" 2>&1 &
  orca=$!
  pids+=("$orca")
  _orca_up() { grep -q 'ORCA: Startup complete' "$orca_log"; }
  wait_for 200 _orca_up || {
    cat "$work/orca.out" >&2
    fail "Orca did not start (log: $orca_log)"
  }
  orca_version="$(sed -n 's/.*ORCA: Launching version //p' "$orca_log")"
}

# orca_log_lines
#   Prints how many lines Orca's log has: the mark that spoken_since and
#   logged_since count from.
orca_log_lines() { wc -l <"$orca_log"; }

# spoken_since LINE
#   Prints the utterances Orca logged after line LINE, one a line, without
#   the voice.
spoken_since() {
  tail -n +"$(($1 + 1))" "$orca_log" |
    sed -n "s/^[0-9:.]* - SPEECH OUTPUT: '\\(.*\\)' *[[{].*$/\\1/p"
}

# logged_since LINE TEXT
#   0 when a line after line LINE of Orca's log holds TEXT (as it is, not a
#   pattern); else 1.
logged_since() { tail -n +"$(($1 + 1))" "$orca_log" | grep -qF -- "$2"; }

# orca_poll LIMIT COMMAND ARGS...
#   Runs COMMAND every fiftieth of a second until it succeeds (0) or LIMIT
#   tries have failed (1). Orca answers a key within a few hundredths, and a
#   walk through the card presses many: wait_for's tenths would add up.
orca_poll() {
  local limit="$1" i
  shift
  for ((i = 0; i < limit; i++)); do
    if "$@"; then return 0; fi
    sleep 0.02
  done
  return 1
}

# orca_settle
#   Returns once Orca's log has been still for half a second, at most after
#   5 s (saying so). Orca takes the program's events in its own time, after
#   the keys: a review begun the moment the card changes form would race the
#   events that describe the change, which no listener does.
orca_settle() {
  local last now still=0 i
  last="$(orca_log_lines)"
  for ((i = 0; i < 250; i++)); do
    sleep 0.02
    now="$(orca_log_lines)"
    if [[ "$now" == "$last" ]]; then
      still=$((still + 1))
      ((still < 25)) || return 0
    else
      still=0
      last="$now"
    fi
  done
  echo "  (Orca was still busy after 5 s; going on)"
}

# show_spoken STEP UTTERANCES
#   Prints the step and, beside it, each utterance (one a line) quoted, or
#   "(nothing)": the log shows what a listener hears.
show_spoken() {
  local first=1 line
  if [[ -z "$2" ]]; then
    printf '  %-16s -> (nothing)\n' "$1"
    return
  fi
  while IFS= read -r line; do
    if ((first)); then printf '  %-16s -> %s\n' "$1" "'$line'"; else printf '  %-16s    %s\n' "" "'$line'"; fi
    first=0
  done <<<"$2"
}

# orca_key KEY
#   Presses KEY (xdotool's name) for Orca, a review or where-am-I command,
#   and returns once Orca's handler for it has run; what Orca said meanwhile
#   is in $said (empty when it said nothing) and printed. Ends the script
#   with FAIL when Orca has not handled the key within 10 s.
said=""
orca_key() {
  local from
  from="$(orca_log_lines)"
  xdotool key "$1"
  orca_poll 500 logged_since "$from" "^^^^^ CONSUME ATSPI_KEY_PRESSED_EVENT" ||
    fail "Orca did not handle $1 within 10 s (log: $orca_log)"
  said="$(spoken_since "$from")"
  show_spoken "$1" "$said"
}

# app_key KEY PATTERN LIMIT
#   Presses KEY for the program (Tab, Return): Orca speaks what the program
#   then reports. Waits at most LIMIT fiftieths of a second for an utterance
#   matching PATTERN (an extended regular expression); what Orca said is in
#   $said and printed. Returns 1 when nothing matching was said in time.
app_key() {
  local from pattern="$2" matched=0
  from="$(orca_log_lines)"
  xdotool key "$1"
  _heard() { spoken_since "$from" | grep -qE -- "$pattern"; }
  orca_poll "$3" _heard && matched=1
  said="$(spoken_since "$from")"
  show_spoken "$1" "$said"
  ((matched))
}

# review_on, review_off
#   Turns Orca's flat review on (KP_Subtract) or off, unless it already is.
in_review=0
review_on() { if ((!in_review)); then orca_key KP_Subtract; in_review=1; fi; }
review_off() { if ((in_review)); then orca_key KP_Subtract; in_review=0; fi; }

# read_lines
#   Flat review of the active window from its top line (Insert+KP_Home),
#   then KP_Page_Up until Orca has no next line (at most 30): everything
#   said, one utterance a line, in $lines. Leaves flat review on.
lines=""
read_lines() {
  review_on
  orca_key Insert+KP_Home
  local heard="$said" i
  for ((i = 0; i < 30; i++)); do
    orca_key KP_Page_Up
    [[ -n "$said" ]] || break
    heard+=$'\n'"$said"
  done
  lines="$heard"
}

# read_objects
#   Current object (Insert+KP_Begin) on every item of the active window,
#   from the top, KP_Right to the next until Orca has none (at most 120):
#   everything said in $objects. Leaves flat review on.
objects=""
read_objects() {
  review_on
  orca_key Insert+KP_Home
  local heard="" i
  for ((i = 0; i < 120; i++)); do
    orca_key Insert+KP_Begin
    heard+="$said"$'\n'
    orca_key KP_Right
    [[ -n "$said" ]] || break
  done
  objects="$heard"
}

# press_through_atspi NAME
#   Presses the showing push button NAME of the program "coinlark" through
#   AT-SPI (its "Press" action), as assistive technology can without keys;
#   returns 1 when there is no such button or no answer within 20 s.
press_through_atspi() {
  timeout 20 /usr/bin/python3 - "$1" <<'EOF'
import sys
import pyatspi

def walk(acc):
    yield acc
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)

for app in pyatspi.Registry.getDesktop(0):
    if app is None or app.name != "coinlark":
        continue
    for node in walk(app):
        if (node.getRoleName() == "push button" and node.name == sys.argv[1]
                and node.getState().contains(pyatspi.STATE_SHOWING)):
            action = node.queryAction()
            names = [action.getName(i) for i in range(action.nActions)]
            action.doAction(names.index("Press") if "Press" in names else 0)
            sys.exit(0)
sys.exit(1)
EOF
}
