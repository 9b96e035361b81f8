/*
 * Turns the arguments into one shell::Command and hands it to shell::carry_out, whose optional
 * exit status goes straight back to the caller. Both entry points set the application version
 * first, because the --version answer reads it back from QCoreApplication. They differ in the list
 * they parse: one takes the arguments as given, the other drops Qt's own options beforehand.
 */
#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include "app/qt_options.h"

namespace coinlark {

namespace {

std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

// The two-argument arg() fills both places in one pass, so a "%1" the user typed inside `what`
// stays as typed.
shell::Command mistake(const QString& program, const QString& what) {
  return {shell::Command::Kind::Mistake,
          utf8(QStringLiteral("%1: %2\nTry '%1 --help'.\n").arg(program, what))};
}

}  // namespace

shell::Command read_command_line(const QStringList& arguments) {
  using Kind = shell::Command::Kind;
  const QString program = QCoreApplication::applicationName();

  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Shows, live, what you have earned so far today and this month."));
  // Not addHelpOption(): it also adds --help-all, whose list of Qt's own
  // options Qt 6.4 prints only through calls that end the process.
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
                                QStringLiteral("Displays this help."));
  parser.addOption(help);
  const QCommandLineOption version = parser.addVersionOption();
  const QCommandLineOption autostart(
      QStringLiteral("autostart"),
      QStringLiteral("Start Coinlark when you log in (on) or not (off), then exit."),
      QStringLiteral("on|off"));
  parser.addOption(autostart);

  // parse() rather than process(), which would print and end the process itself.
  if (!parser.parse(arguments)) return mistake(program, parser.errorText());
  // Help wins over version, and both over a stray argument: "-h -v foo" shows the help. An unknown
  // option has already failed in parse(), so "-h --bogus" is a mistake.
  if (parser.isSet(help)) return {Kind::ShowHelp, utf8(parser.helpText())};
  if (parser.isSet(version))
    return {Kind::ShowVersion, utf8(program + QLatin1Char(' ') +
                                    QCoreApplication::applicationVersion() + QLatin1Char('\n'))};
  if (!parser.positionalArguments().isEmpty())
    return mistake(program, QStringLiteral("Unexpected argument '%1'; the program takes none.")
                                .arg(parser.positionalArguments().constFirst()));
  if (parser.isSet(autostart)) {
    // Given twice, the last value counts: "--autostart=on --autostart=off" yields AutostartOff.
    // The match is exact, so "ON" is a mistake.
    const QString value = parser.value(autostart);
    if (value == QLatin1String("on")) return {Kind::AutostartOn, {}};
    if (value == QLatin1String("off")) return {Kind::AutostartOff, {}};
    return mistake(program, QStringLiteral("--autostart takes on or off, not '%1'.").arg(value));
  }
  return {};
}

std::optional<int> answer_command_line(const QStringList& arguments) {
  // The one version, CMake's project version, for --version and the help.
  QCoreApplication::setApplicationVersion(QStringLiteral(COINLARK_VERSION));
  return shell::carry_out(read_command_line(arguments));
}

std::optional<int> answer_before_gui(const QStringList& arguments) {
  QCoreApplication::setApplicationVersion(QStringLiteral(COINLARK_VERSION));
  return shell::carry_out(read_command_line(take_out_qt_options(arguments).rest));
}

}  // namespace coinlark
