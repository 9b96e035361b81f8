#pragma once
// The program's arguments as the system hands them over, program name first,
// with Qt's own options still among them.
#include <QStringList>

namespace coinlark {

// What QCoreApplication::arguments() says of an argv that no Qt object has
// touched: on Windows from the wide command line (any script), elsewhere
// argv in the locale's encoding. Needs no QCoreApplication.
QStringList program_arguments(int argc, char** argv);

}  // namespace coinlark
