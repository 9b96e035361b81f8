#include "app/qt_options.h"

#include <QLatin1StringView>
#include <span>

namespace coinlark {

namespace {

enum class Takes {
  Nothing,
  NextIfAny,  // the next argument if there is one; the name alone otherwise
  Next,       // the next argument; with none, the option is not Qt's
  Joined,     // "-name=VALUE" in one argument; the name ends with '='
};

struct QtOption {
  const char* name;
  Takes takes;
};

// In the order Qt 6.4 reads them, each pass over what the one before
// left: QGuiApplication's platform options and then the platform plugin's
// own (X11's), both while QCoreApplication makes its event dispatcher;
// QCoreApplication's, once it has one; then QGuiApplication's others, and
// QApplication's last. So "-qmljsdebugger -platform xcb" chooses xcb, and
// the debugger takes what follows.
constexpr QtOption PLATFORM[] = {
    {"-platformpluginpath", Takes::NextIfAny},
    {"-platform", Takes::NextIfAny},
    {"-platformtheme", Takes::NextIfAny},
    {"-qwindowgeometry", Takes::NextIfAny},
    {"-geometry", Takes::NextIfAny},
    {"-qwindowtitle", Takes::NextIfAny},
    {"-title", Takes::NextIfAny},
    {"-qwindowicon", Takes::NextIfAny},
    {"-icon", Takes::NextIfAny},
};
constexpr QtOption X11[] = {
    {"-display", Takes::Next},   {"-name", Takes::Next},   {"-nograb", Takes::Nothing},
    {"-dograb", Takes::Nothing}, {"-visual", Takes::Next},
};
constexpr QtOption CORE[] = {
    {"-qmljsdebugger=", Takes::Joined},
    {"-qmljsdebugger", Takes::Next},
};
constexpr QtOption GUI[] = {
    {"-plugin", Takes::NextIfAny},    {"-reverse", Takes::Nothing}, {"-session", Takes::Next},
    {"-testability", Takes::Nothing}, {"-style=", Takes::Joined},   {"-style", Takes::Next},
};
constexpr QtOption WIDGETS[] = {
    {"-qdevel", Takes::Nothing},     {"-qdebug", Takes::Nothing},      {"-stylesheet", Takes::Next},
    {"-stylesheet=", Takes::Joined}, {"-widgetcount", Takes::Nothing},
};

bool matches(const QtOption& option, QStringView arg) {
  const QLatin1StringView name(option.name);
  return option.takes == Takes::Joined ? arg.startsWith(name) : arg == name;
}

// One of Qt's passes: what it leaves, and whether it took "-platform NAME".
bool take_out(QStringList& arguments, std::span<const QtOption> options) {
  bool platform_named = false;
  QStringList rest;
  if (!arguments.isEmpty()) rest << arguments.constFirst();
  const qsizetype count = arguments.size();
  for (qsizetype i = 1; i < count; ++i) {
    QStringView arg(arguments.at(i));
    if (arg.startsWith(u"--")) arg = arg.mid(1);
    const QtOption* found = nullptr;
    for (const QtOption& option : options)
      if (arg.startsWith(u'-') && matches(option, arg)) {
        found = &option;
        break;
      }
    if (found == nullptr || (found->takes == Takes::Next && i + 1 >= count)) {
      rest << arguments.at(i);
      continue;
    }
    if (found->takes == Takes::Next || found->takes == Takes::NextIfAny) {
      if (i + 1 < count && arg == u"-platform") platform_named = true;
      ++i;
    }
  }
  arguments = rest;
  return platform_named;
}

}  // namespace

QtOptionsTaken take_out_qt_options(const QStringList& arguments) {
  QtOptionsTaken taken{arguments, false};
  for (const std::span<const QtOption> pass :
       {std::span<const QtOption>(PLATFORM), std::span<const QtOption>(X11),
        std::span<const QtOption>(CORE), std::span<const QtOption>(GUI),
        std::span<const QtOption>(WIDGETS)})
    taken.platform_named = take_out(taken.rest, pass) || taken.platform_named;
  return taken;
}

}  // namespace coinlark
