#pragma once
// Start at login: whether the desktop session starts this program when the
// user logs in, and turning that on or off. The answer is read from the
// system every time it is asked, never kept in the settings file, so a
// change made by hand or by another copy of the program is seen at once.
//
//   XDG desktops (Linux): the autostart entry "coinlark.desktop" in
//     $XDG_CONFIG_HOME/autostart/, else ~/.config/autostart/.
//   Windows: the value "Coinlark" under the current user's
//     Software\Microsoft\Windows\CurrentVersion\Run key.
//
// Qt-free, so the Windows side is tested under Wine with its registry.
#include <string>

namespace coinlark::shell {

// What changing the start at login came to. On failure nothing changed:
// `place` names what could not be changed (the entry's path, the registry
// value) and `reason` why, as the system put it. Both UTF-8.
struct AutostartChange {
  bool ok = true;
  std::string place;
  std::string reason;
};

// True when the session will start this very program at login: our entry
// exists, is not switched off, and starts the running program. An entry that
// is switched off or starts another copy counts as off.
bool autostart_enabled();

// On: makes sure an entry starts this program at login. One that already
// does is left exactly as it is (whoever wrote it); one that is switched off
// or starts something else is replaced, in one step. Off: removes our entry,
// whatever it starts. Turning on what is on, or off what is off, succeeds.
AutostartChange set_autostart(bool on);

}  // namespace coinlark::shell
