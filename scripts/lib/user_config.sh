# shellcheck shell=bash
# The user's own settings folder, as a run found it and as it leaves it: no
# test or benchmark may write there (each session has a home of its own,
# scripts/lib/x_session.sh). dconf's database, where a desktop keeps its
# switches (toolkit-accessibility among them), is a file in this folder.
# Sourced, not run.
#
#   user_config_fingerprint    for each entry of ~/.config (and of
#                              $XDG_CONFIG_HOME where that is elsewhere) its
#                              path, type, mode, size and time of change, and
#                              for each file up to 16 MiB its SHA-256; status
#                              1, naming them on the standard error, when
#                              some entry cannot be read (a change to it
#                              would go unseen)
#   user_config_compare BEFORE AFTER
#                              0 when the two fingerprints agree; else 1,
#                              naming on the standard error what changed,
#                              or that they could not be compared

_user_config_folders() {
  local home="${HOME:-}" xdg="${XDG_CONFIG_HOME:-}"
  [[ -n "$home" ]] && echo "$home/.config"
  # A relative XDG_CONFIG_HOME counts as none, as the XDG rules say.
  [[ "$xdg" == /* && "$xdg" != "$home/.config" ]] && echo "$xdg"
  return 0
}

user_config_fingerprint() {
  local folder unreadable status=0
  while IFS= read -r folder; do
    if [[ ! -e "$folder" ]]; then
      printf '%s\tabsent\n' "$folder"
      continue
    fi
    # A folder that cannot be listed or entered, or a file that cannot be
    # read, would drop out of both fingerprints alike. find's own complaints
    # count too. (A file removed between the listing and its sum, by a
    # program of the user's, is no such entry: it shows in the listing.)
    unreadable="$(find "$folder" \( -type d \( ! -readable -o ! -executable \) \
      -o -type f ! -readable \) -print 2>&1)" || true
    if [[ -n "$unreadable" ]]; then
      {
        echo "FAIL: entries of the user's own settings cannot be read, so a change to them would" \
          "go unseen (give yourself read access, or remove them):"
        head -20 <<<"$unreadable" | sed 's/^/  /'
      } >&2
      status=1
    fi
    {
      # Folders too: a file made and removed again changes its folder's time.
      find "$folder" -printf '%p\t%y %m %s %T@ %l\n' 2>/dev/null
      find "$folder" -type f -size -16M -print0 2>/dev/null |
        xargs -0 -r sha256sum 2>/dev/null | sed -E 's/^([0-9a-f]+)  (.*)$/\2\tsha256 \1/' || true
    } | LC_ALL=C sort
  done < <(_user_config_folders)
  return "$status"
}

user_config_compare() {
  local differences changes status=0
  # diff says 1 when the files differ and 2 when it could not compare them
  # (a fingerprint missing or unreadable): then nothing is known, which is no
  # pass.
  differences="$(diff "$1" "$2")" || status=$?
  if ((status > 1)); then
    echo "FAIL: cannot compare the user's own settings before and after the run" \
      "(diff $1 $2: status $status)" >&2
    return 1
  fi
  # Each path whose lines differ: new, gone, or changed.
  changes="$(awk -F'\t' '
    /^[<>] / { side = substr($1, 1, 1); path = substr($1, 3); seen[path] = seen[path] side }
    END {
      for (path in seen) {
        what = "changed"
        if (seen[path] !~ /</) what = "new"
        if (seen[path] !~ />/) what = "gone"
        print "  " what ": " path
      }
    }' <<<"$differences" | LC_ALL=C sort -k2)" || {
    echo "FAIL: cannot read the differences of the user's own settings" >&2
    return 1
  }
  [[ -n "$changes" ]] || return 0
  {
    echo "FAIL: the run changed the user's own settings ($(_user_config_folders | paste -sd ' ')):"
    head -40 <<<"$changes"
    (($(wc -l <<<"$changes") <= 40)) || echo "  ..."
    echo "A test or benchmark that writes there needs a home of its own" \
      "(private_home in scripts/lib/x_session.sh); if another program of yours" \
      "wrote there during the run, run again."
  } >&2
  return 1
}
