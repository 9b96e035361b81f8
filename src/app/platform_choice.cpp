#include "app/platform_choice.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstdlib>
#include <cstring>

namespace coinlark {

namespace {

// Qt's own options that take the next argument as their value, so that a
// value such as a window title of "-platform" is no choice. (-geometry,
// -title and -icon take one only when X11 leads, which it does when the
// program asks.)
constexpr const char* OPTIONS_WITH_VALUE[] = {
    "-platformpluginpath", "-platformtheme", "-qwindowgeometry", "-qwindowtitle",
    "-qwindowicon",        "-geometry",      "-title",           "-icon",
};

bool takes_value(const char* option) {
  for (const char* name : OPTIONS_WITH_VALUE)
    if (std::strcmp(option, name) == 0) return true;
  return false;
}

}  // namespace

bool platform_chosen(const char* env_value, int argc, const char* const* argv) {
  if (env_value != nullptr && *env_value != '\0') return true;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg == nullptr || arg[0] != '-') continue;
    if (arg[1] == '-') ++arg;  // "--platform" is "-platform" to Qt
    if (std::strcmp(arg, "-platform") == 0) {
      if (i + 1 < argc) return true;  // a trailing "-platform" names nothing
    } else if (takes_value(arg)) {
      ++i;
    }
  }
  return false;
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
