// The part of the command line's work that is the same on every system.
#include "app/shell/command.h"

namespace coinlark::shell {

std::optional<int> carry_out(const Command& command, const TextSink& show,
                             const AutostartSetter& change_autostart) {
  using Kind = Command::Kind;
  // Each kind returns from its own case; the return after the switch only serves a value outside
  // the enumeration.
  switch (command.kind) {
    case Kind::StartWidget:
      return std::nullopt;
    case Kind::ShowHelp:
    case Kind::ShowVersion:
      show(command.text, Stream::Out);
      return EXIT_DONE;
    case Kind::Mistake:
      show(command.text, Stream::Err);
      return EXIT_USAGE;
    case Kind::AutostartOn:
    case Kind::AutostartOff: {
      // Both kinds share this path: success prints nothing, failure goes to the error stream.
      const bool on = command.kind == Kind::AutostartOn;
      const AutostartChange change = change_autostart(on);
      if (change.ok) return EXIT_DONE;
      // `place` and `reason` are filled in on failure, giving for example "coinlark: could not
      // turn on the start at login: <place>: <reason>".
      show(std::string("coinlark: could not turn ") + (on ? "on" : "off") +
               " the start at login: " + change.place + ": " + change.reason + "\n",
           Stream::Err);
      return EXIT_FAILED;
    }
  }
  return std::nullopt;
}

}  // namespace coinlark::shell
