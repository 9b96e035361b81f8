#pragma once
// The program's own options, read with Qt's parser:
//
//   -h, --help           this list
//   -v, --version        "coinlark <version>"
//   --autostart=on|off   start the widget at login, or not
//
// Anything else (an unknown option, an argument, a wrong value) is a
// mistake: a short message and exit status 2.
#include <QStringList>
#include <optional>

#include "app/shell/command.h"

namespace coinlark {

// What `arguments` (program name first) ask for.
shell::Command read_command_line(const QStringList& arguments);

// Reads `arguments` and carries out what needs no widget. Returns the exit
// status when the program ends here, none when the widget is to start. Runs
// before the single-instance guard, so it answers also while a widget runs.
std::optional<int> answer_command_line(const QStringList& arguments);

// The same before the GUI starts, with Qt's own options set aside by name
// (app/qt_options.h), so that help, version, the start at login and a
// mistake are answered where there is no display too. Starting the widget is
// left to answer_command_line, once QApplication has taken Qt's options
// itself. Needs a QCoreApplication.
std::optional<int> answer_before_gui(const QStringList& arguments);

}  // namespace coinlark
