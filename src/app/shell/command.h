#pragma once
// What the program does with a command line that asks for something other
// than the widget: it shows its help or its version, turns the start at
// login on or off, or refuses a mistake, and ends, without a window and
// without taking the single-instance token (a running widget does not stand
// in the way). Qt's parser reads the arguments (app/command_line.h); this
// half carries the request out and is Qt-free, so its Windows side is tested
// under Wine.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/shell/autostart.h"

namespace coinlark::shell {

// Exit statuses of a run that ends at its command line.
inline constexpr int EXIT_DONE = 0;
inline constexpr int EXIT_FAILED = 1;  // the start at login could not be changed
inline constexpr int EXIT_USAGE = 2;   // an unknown option, an argument, a wrong value

// What the command line asks for.
struct Command {
  enum class Kind { StartWidget, ShowHelp, ShowVersion, Mistake, AutostartOn, AutostartOff };
  Kind kind = Kind::StartWidget;
  // ShowHelp, ShowVersion: the text to show; Mistake: what is wrong. UTF-8,
  // ending with a line break.
  std::string text;
};

enum class Stream { Out, Err };

// Shows a text of the command line on the standard output (Out) or error
// (Err). On Windows a program started without a console and without
// redirected standard handles (from the Start menu, a shortcut, Run) has
// nowhere to write: there the text is shown in a message box, an
// information box for Out and an error box for Err, as Qt's own
// command-line parser does.
void show_command_line_text(std::string_view utf8, Stream stream);

using TextSink = std::function<void(std::string_view utf8, Stream stream)>;
using AutostartSetter = std::function<AutostartChange(bool on)>;

// Carries out `command`. Returns the exit status when the program ends here,
// none when the widget is to start. Texts go to `show`, the start at login
// is changed through `set_autostart` (tests pass their own).
std::optional<int> carry_out(const Command& command, const TextSink& show = show_command_line_text,
                             const AutostartSetter& change_autostart = set_autostart);

}  // namespace coinlark::shell
