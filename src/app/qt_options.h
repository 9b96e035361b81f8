#pragma once
// Qt's own command-line options (-platform NAME, -style NAME, -reverse, …),
// known by name. QApplication takes them out of the arguments when it
// starts, and starting it needs a window system: knowing them beforehand,
// the program reads its own options, and tells a mistake, where there is no
// display.
#include <QStringList>

namespace coinlark {

struct QtOptionsTaken {
  // The arguments Qt leaves to the program, its name first.
  QStringList rest;
  // Whether "-platform NAME" (or "--platform NAME") was among Qt's.
  bool platform_named = false;
};

// Takes Qt 6.4's options out of `arguments` (program name first) as
// QApplication does: each with the value it takes (the next argument, or
// after "=" where Qt reads it so), "--name" as "-name", in the order of
// Qt's own passes over the arguments, so that the value of one of them is
// never read as an option. A value-taking option that Qt leaves alone when
// it comes last ("-style", "-display") stays, as with Qt. Qt takes
// "-geometry", "-title" and "-icon" only when X11 leads, and "-display",
// "-name", "-visual", "-nograb", "-dograb" only on X11: they are taken out
// here all the same, so the rest never holds more than Qt leaves.
QtOptionsTaken take_out_qt_options(const QStringList& arguments);

}  // namespace coinlark
