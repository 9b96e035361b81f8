#include <windows.h>
// After <windows.h>, whose types it uses.
#include <shellapi.h>

#include "app/program_arguments.h"

namespace coinlark {

// argv is in the ANSI code page, which cannot hold every name a user may
// type; Windows keeps the command line in UTF-16, as Qt reads it too.
QStringList program_arguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  QStringList arguments;
  if (wide == nullptr) {
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
  }
  arguments.reserve(count);
  for (int i = 0; i < count; ++i) arguments << QString::fromWCharArray(wide[i]);
  ::LocalFree(wide);
  return arguments;
}

}  // namespace coinlark
