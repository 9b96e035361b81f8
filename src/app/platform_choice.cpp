/*
 * Decides whether QT_QPA_PLATFORM has to be set before QApplication reads it, leaving it alone
 * where the environment or the arguments already name a plugin.
 */
#include "app/platform_choice.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdlib>

#include "app/qt_options.h"

namespace coinlark {

bool platform_chosen(const char* env_value, int argc, const char* const* argv) {
  // Set but empty counts as unset, so the arguments still decide.
  if (env_value != nullptr && *env_value != '\0') return true;
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return take_out_qt_options(arguments).platform_named;
}

bool ask_for_x11_first(int argc, const char* const* argv) {
#if defined(Q_OS_LINUX)
  if (platform_chosen(std::getenv("QT_QPA_PLATFORM"), argc, argv)) return false;
  qputenv("QT_QPA_PLATFORM", QByteArray(X11_FIRST_PLATFORMS));
  return true;
#else
  (void)argc;
  (void)argv;
  return false;
#endif
}

}  // namespace coinlark
