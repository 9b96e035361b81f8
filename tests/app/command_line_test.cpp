// The program's command line, run as the built program: what each request
// prints, its exit status, what it does to the start at login, and that
// none of them starts the widget or asks for the single-instance token (the
// token is held by this test all along, so a request that took it would sit
// on the second-start notice until the time limit).
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "app/shell/autostart_posix.h"
#include "app/shell/lock_file.h"
#include "app/shell/shell.h"

using namespace coinlark;

namespace {

// Ample for a program that answers and ends; a widget would run on.
constexpr int kEndsWithinMs = 30'000;

enum class Entry { None, Ours, Hand };

// Where the program finds a window system: Qt's offscreen platform, or no
// display at all, with X11 asked for (QT_QPA_PLATFORM=xcb) or nothing asked
// (the program's own choice, X11 then Wayland). Without a display, anything
// that reached QApplication would abort.
enum class Platform { Offscreen, NoDisplayXcb, NoDisplayUnset };

}  // namespace

Q_DECLARE_METATYPE(Entry)
Q_DECLARE_METATYPE(Platform)

class CommandLineTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    QVERIFY(runtime.isValid());
    const auto lock = std::filesystem::path(runtime.path().toStdString()) /
                      (std::string(shell::LOCK_FILE_STEM) + ".lock");
    QCOMPARE(shell::acquire_single_instance_at(lock), shell::Guard::Proceed);
  }

  void request_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("config_is_a_file");
    QTest::addColumn<Entry>("before");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");  // the whole output, or a part of it with "..."
    QTest::addColumn<QString>("err");  // a part of the errors; empty: none at all
    QTest::addColumn<Entry>("after");
    QTest::addColumn<Platform>("platform");

    const QString version = QStringLiteral("coinlark " COINLARK_VERSION "\n");
    const QString help = QStringLiteral("...--autostart <on|off>");
    const QStringList on{QStringLiteral("--autostart=on")};
    const QStringList off{QStringLiteral("--autostart=off")};
    // clang-format off
    QTest::newRow("--help") << QStringList{"--help"} << false << Entry::None << 0 << help << "" << Entry::None << Platform::Offscreen;
    QTest::newRow("-h") << QStringList{"-h"} << false << Entry::None << 0 << help << "" << Entry::None << Platform::Offscreen;
    QTest::newRow("--version") << QStringList{"--version"} << false << Entry::None << 0 << version << "" << Entry::None << Platform::Offscreen;
    QTest::newRow("-v") << QStringList{"-v"} << false << Entry::None << 0 << version << "" << Entry::None << Platform::Offscreen;
    // Qt's own options are Qt's, taken out before the program reads its own.
    QTest::newRow("Qt's option and --version") << QStringList{"-platform", "offscreen", "--version"} << false << Entry::None << 0 << version << "" << Entry::None << Platform::Offscreen;
    QTest::newRow("Qt's QML debugger and --version") << QStringList{"-qmljsdebugger=port:1234", "--version"} << false << Entry::None << 0 << version << "" << Entry::None << Platform::Offscreen;
    // Qt reads the platform's options before the QML debugger's, which then
    // takes the next argument left: "port:1234", never "-platform" (whose
    // value would then be left to the program as an argument of its own).
    QTest::newRow("the QML debugger's value after -platform") << QStringList{"-qmljsdebugger", "-platform", "offscreen", "port:1234", "--autostart=off"} << false << Entry::Ours << 0 << "" << "" << Entry::None << Platform::Offscreen;
    QTest::newRow("unknown option") << QStringList{"--salary=3"} << false << Entry::None << 2 << "" << "'salary'" << Entry::None << Platform::Offscreen;
    QTest::newRow("unknown option with --help") << QStringList{"--help", "-x"} << false << Entry::None << 2 << "" << "'x'" << Entry::None << Platform::Offscreen;
    QTest::newRow("an argument") << QStringList{"today"} << false << Entry::None << 2 << "" << "'today'" << Entry::None << Platform::Offscreen;
    QTest::newRow("wrong value") << QStringList{"--autostart=yes"} << false << Entry::None << 2 << "" << "'yes'" << Entry::None << Platform::Offscreen;
    QTest::newRow("no value") << QStringList{"--autostart"} << false << Entry::None << 2 << "" << "autostart" << Entry::None << Platform::Offscreen;
    QTest::newRow("on") << on << false << Entry::None << 0 << "" << "" << Entry::Ours << Platform::Offscreen;
    QTest::newRow("on, on already") << on << false << Entry::Ours << 0 << "" << "" << Entry::Ours << Platform::Offscreen;
    QTest::newRow("on over an entry switched off") << on << false << Entry::Hand << 0 << "" << "" << Entry::Ours << Platform::Offscreen;
    QTest::newRow("off") << off << false << Entry::Ours << 0 << "" << "" << Entry::None << Platform::Offscreen;
    QTest::newRow("off, off already") << off << false << Entry::None << 0 << "" << "" << Entry::None << Platform::Offscreen;
    QTest::newRow("on, no folder can be made") << on << true << Entry::None << 1 << "" << "/autostart: " << Entry::None << Platform::Offscreen;
    // Answered before the GUI starts, so no display is needed.
    QTest::newRow("--help, no display") << QStringList{"--help"} << false << Entry::None << 0 << help << "" << Entry::None << Platform::NoDisplayXcb;
    QTest::newRow("--version, no display") << QStringList{"--version"} << false << Entry::None << 0 << version << "" << Entry::None << Platform::NoDisplayXcb;
    QTest::newRow("on, no display") << on << false << Entry::None << 0 << "" << "" << Entry::Ours << Platform::NoDisplayXcb;
    // A mistake is told before the GUI starts: with no display it still gets
    // its message and status 2, also beside Qt's own options, which are
    // known by name.
    QTest::newRow("unknown option, no display") << QStringList{"--bogus"} << false << Entry::None << 2 << "" << "'bogus'" << Entry::None << Platform::NoDisplayXcb;
    QTest::newRow("unknown option, no display, no platform asked") << QStringList{"--bogus"} << false << Entry::None << 2 << "" << "'bogus'" << Entry::None << Platform::NoDisplayUnset;
    QTest::newRow("an argument, no display") << QStringList{"extra"} << false << Entry::None << 2 << "" << "'extra'" << Entry::None << Platform::NoDisplayXcb;
    QTest::newRow("an argument, no display, no platform asked") << QStringList{"extra"} << false << Entry::None << 2 << "" << "'extra'" << Entry::None << Platform::NoDisplayUnset;
    QTest::newRow("wrong value, no display") << QStringList{"--autostart=bad"} << false << Entry::None << 2 << "" << "'bad'" << Entry::None << Platform::NoDisplayUnset;
    QTest::newRow("Qt's option with its value and a mistake, no display") << QStringList{"-style", "fusion", "--bogus"} << false << Entry::None << 2 << "" << "'bogus'" << Entry::None << Platform::NoDisplayUnset;
    QTest::newRow("Qt's --platform NAME and an argument, no display") << QStringList{"--platform", "xcb", "extra"} << false << Entry::None << 2 << "" << "'extra'" << Entry::None << Platform::NoDisplayUnset;
    // Qt leaves -style alone without a value after it; so does the program,
    // whose parser reads it as the single-letter options it spells.
    QTest::newRow("Qt's option without its value, no display") << QStringList{"--version", "-style"} << false << Entry::None << 2 << "" << "s, t, y, l, e" << Entry::None << Platform::NoDisplayUnset;
    QTest::newRow("the QML debugger's value after -platform, no display") << QStringList{"-qmljsdebugger", "-platform", "xcb", "port:1234", "--autostart=off"} << false << Entry::Ours << 0 << "" << "" << Entry::None << Platform::NoDisplayUnset;
    QTest::newRow("Qt's options and --version, no display") << QStringList{"-platform", "xcb", "-reverse", "--version"} << false << Entry::None << 0 << version << "" << Entry::None << Platform::NoDisplayUnset;
    QTest::newRow("Qt's option and off, no display") << QStringList{"-display", ":99", "--autostart=off"} << false << Entry::Ours << 0 << "" << "" << Entry::None << Platform::NoDisplayUnset;
    // clang-format on
  }

  void request() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, config_is_a_file);
    QFETCH(Entry, before);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(Entry, after);
    QFETCH(Platform, platform);

    QTemporaryDir dir;
    const QString config = dir.path() + QStringLiteral("/config");
    if (config_is_a_file) QVERIFY(QFile(config).open(QIODevice::WriteOnly));
    const QString entry_path = config + QStringLiteral("/autostart/coinlark.desktop");
    const std::filesystem::path program = std::filesystem::canonical(COINLARK_PROGRAM);
    const QByteArray ours = QByteArray::fromStdString(shell::autostart_entry_text(program));
    const QByteArray hand =
        QByteArray("[Desktop Entry]\nType=Application\nName=Coinlark\nHidden=true\nExec=") +
        QByteArray(COINLARK_PROGRAM) + "\n";
    if (before != Entry::None) {
      QVERIFY(std::filesystem::create_directories(config.toStdString() + "/autostart"));
      QFile file(entry_path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(before == Entry::Ours ? ours : hand);
    }

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (platform == Platform::NoDisplayUnset) {
      env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    } else {
      env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform == Platform::NoDisplayXcb
                                                        ? QStringLiteral("xcb")
                                                        : QStringLiteral("offscreen"));
    }
    if (platform != Platform::Offscreen) {
      env.remove(QStringLiteral("DISPLAY"));
      env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    }
    env.insert(QStringLiteral("APPDATA"), dir.path() + QStringLiteral("/appdata"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(COINLARK_PROGRAM), arguments);
    QVERIFY(process.waitForStarted());
    if (!process.waitForFinished(kEndsWithinMs)) {
      process.kill();
      process.waitForFinished();
      QFAIL("the program did not end: it started the widget or waits on a notice");
    }
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), status);

    const QString printed = QString::fromUtf8(process.readAllStandardOutput());
    const QString complained = QString::fromUtf8(process.readAllStandardError());
    if (out.startsWith(QStringLiteral("..."))) {
      QVERIFY2(printed.contains(out.mid(3)), qPrintable(printed));
    } else {
      QCOMPARE(printed, out);
    }
    if (err.isEmpty()) {
      QCOMPARE(complained, QString());
    } else {
      QVERIFY2(complained.contains(err), qPrintable(complained));
      // A short message: what is wrong, and where to look.
      QVERIFY2(complained.count(QLatin1Char('\n')) <= 2, qPrintable(complained));
    }

    QFile file(entry_path);
    if (after == Entry::None) {
      QVERIFY(!file.exists());
    } else {
      QVERIFY(file.open(QIODevice::ReadOnly));
      QCOMPARE(file.readAll(), ours);
    }
    // Never the settings: no settings folder appears for any request.
    QVERIFY(!QFileInfo::exists(dir.path() + QStringLiteral("/appdata/CoinlarkWidget")));
  }

 private:
  QTemporaryDir runtime;
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
