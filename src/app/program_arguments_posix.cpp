/*
 * Copies argv into a QStringList in order, decoding each entry and leaving argv untouched.
 */
#include "app/program_arguments.h"

namespace coinlark {

QStringList program_arguments(int argc, char** argv) {
  QStringList arguments;
  arguments.reserve(argc);
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

}  // namespace coinlark
