// Qt's own options, set aside by name before the GUI starts: what is left
// for the program is what QApplication leaves, value for value, so that the
// program's own options and its mistakes can be told without a display.
#include "app/qt_options.h"

#include <QApplication>
#include <QTest>
#include <vector>

using namespace coinlark;

class QtOptionsTest : public QObject {
  Q_OBJECT
 private slots:
  void takes_what_qt_takes_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("rest");
    QTest::addColumn<bool>("platform_named");
    using L = QStringList;
    // clang-format off
    QTest::newRow("nothing") << L{} << L{} << false;
    QTest::newRow("the program's own") << L{"--autostart=on", "extra"} << L{"--autostart=on", "extra"} << false;
    QTest::newRow("-platform NAME") << L{"-platform", "xcb", "--version"} << L{"--version"} << true;
    QTest::newRow("--platform NAME") << L{"--platform", "xcb", "--bogus"} << L{"--bogus"} << true;
    // Qt takes a last -platform alone, and chooses nothing with it.
    QTest::newRow("-platform last") << L{"--help", "-platform"} << L{"--help"} << false;
    QTest::newRow("-platform=NAME is not Qt's") << L{"-platform=xcb"} << L{"-platform=xcb"} << false;
    QTest::newRow("-style NAME") << L{"-style", "fusion", "--bogus"} << L{"--bogus"} << false;
    QTest::newRow("--style=NAME") << L{"--style=fusion", "extra"} << L{"extra"} << false;
    // Without a value after it, Qt leaves -style (and -display, -session,
    // -stylesheet) to the program, which calls it a mistake.
    QTest::newRow("-style last") << L{"--version", "-style"} << L{"--version", "-style"} << false;
    QTest::newRow("-display last") << L{"-display"} << L{"-display"} << false;
    // A value is never an option, whatever it looks like.
    QTest::newRow("a title that looks like an option") << L{"-qwindowtitle", "--bogus"} << L{} << false;
    QTest::newRow("a title that looks like -platform") << L{"-qwindowtitle", "-platform", "wayland"} << L{"wayland"} << false;
    // Qt reads the platform's options before the others: "-platform xcb" is
    // not -style's value, and -style is then left without one.
    QTest::newRow("the platform first") << L{"-style", "-platform", "xcb"} << L{"-style"} << true;
    QTest::newRow("X11's") << L{"-display", ":1", "-name", "card", "-nograb", "-visual", "33", "-v"} << L{"-v"} << false;
    QTest::newRow("flags") << L{"-reverse", "-h", "-testability", "--widgetcount", "-v", "-qdebug", "x"} << L{"-h", "-v", "x"} << false;
    QTest::newRow("style sheets") << L{"-stylesheet", "a.qss", "-stylesheet=b.qss", "x"} << L{"x"} << false;
    QTest::newRow("window") << L{"-qwindowgeometry", "10x10", "-geometry", "1x1", "-title", "t", "-qwindowicon", "i", "-icon", "j"} << L{} << false;
    QTest::newRow("plugins and theme") << L{"-plugin", "evdev", "-platformtheme", "gtk3", "-platformpluginpath", "/p"} << L{} << false;
    QTest::newRow("session") << L{"-session", "1_2", "--autostart=off"} << L{"--autostart=off"} << false;
    QTest::newRow("QML debugger") << L{"-qmljsdebugger=port:1", "-qmljsdebugger", "port:2"} << L{} << false;
    QTest::newRow("a single dash and empty") << L{"-", ""} << L{"-", ""} << false;
    QTest::newRow("three dashes") << L{"---platform", "xcb"} << L{"---platform", "xcb"} << false;
    // The platform's options and X11's are read before the QML debugger's:
    // -qmljsdebugger never takes one of them as its value, but takes what
    // follows them.
    QTest::newRow("the QML debugger after -platform") << L{"-qmljsdebugger", "-platform", "xcb", "--version"} << L{} << true;
    QTest::newRow("the QML debugger after -platform alone") << L{"-qmljsdebugger", "-platform"} << L{"-qmljsdebugger"} << false;
    QTest::newRow("the QML debugger after a title") << L{"-qmljsdebugger", "-qwindowtitle", "t", "--version"} << L{} << false;
    QTest::newRow("the QML debugger after -display") << L{"-qmljsdebugger", "-display", ":1", "--version"} << L{} << false;
    QTest::newRow("-name before the QML debugger") << L{"-name", "-qmljsdebugger", "x"} << L{"x"} << false;
    // "--" ends nothing for Qt: it stays, and Qt's options after it are Qt's.
    QTest::newRow("--") << L{"--"} << L{"--"} << false;
    QTest::newRow("Qt's options after --") << L{"--", "-platform", "xcb", "-style", "fusion", "x"} << L{"--", "x"} << true;
    QTest::newRow("-- as a value") << L{"-style", "--", "-qwindowtitle", "--", "x"} << L{"x"} << false;
    // The option last, without its value: Qt takes it alone, or leaves it.
    QTest::newRow("-platformpluginpath last") << L{"x", "-platformpluginpath"} << L{"x"} << false;
    QTest::newRow("-platformtheme last") << L{"x", "-platformtheme"} << L{"x"} << false;
    QTest::newRow("-qwindowgeometry last") << L{"x", "-qwindowgeometry"} << L{"x"} << false;
    QTest::newRow("-qwindowtitle last") << L{"x", "-qwindowtitle"} << L{"x"} << false;
    QTest::newRow("-qwindowicon last") << L{"x", "-qwindowicon"} << L{"x"} << false;
    QTest::newRow("-plugin last") << L{"x", "-plugin"} << L{"x"} << false;
    QTest::newRow("-name last") << L{"x", "-name"} << L{"x", "-name"} << false;
    QTest::newRow("-visual last") << L{"x", "-visual"} << L{"x", "-visual"} << false;
    QTest::newRow("-qmljsdebugger last") << L{"x", "-qmljsdebugger"} << L{"x", "-qmljsdebugger"} << false;
    QTest::newRow("-session last") << L{"x", "-session"} << L{"x", "-session"} << false;
    QTest::newRow("-stylesheet last") << L{"x", "-stylesheet"} << L{"x", "-stylesheet"} << false;
    // clang-format on
  }
  void takes_what_qt_takes() {
    QFETCH(QStringList, args);
    QFETCH(QStringList, rest);
    QFETCH(bool, platform_named);
    const QStringList arguments = QStringList{QStringLiteral("coinlark")} + args;
    const QtOptionsTaken taken = take_out_qt_options(arguments);
    QCOMPARE(taken.rest, QStringList{QStringLiteral("coinlark")} + rest);
    QCOMPARE(taken.platform_named, platform_named);
  }

  // The table's answers held against Qt's own: a QApplication built from the
  // same arguments leaves the same ones. Options that Qt takes only on X11
  // are left out (this runs offscreen), and -platform names only offscreen,
  // the platform this test runs on.
  void leaves_what_qapplication_leaves_data() {
    QTest::addColumn<QStringList>("args");
    using L = QStringList;
    // clang-format off
    QTest::newRow("the program's own") << L{"--autostart=on", "extra"};
    QTest::newRow("-style NAME") << L{"-style", "fusion", "--bogus"};
    QTest::newRow("--style=NAME") << L{"--style=fusion", "extra"};
    QTest::newRow("-style last") << L{"--version", "-style"};
    QTest::newRow("a title that looks like an option") << L{"-qwindowtitle", "--bogus"};
    QTest::newRow("flags") << L{"-reverse", "-h", "--widgetcount", "-v", "-qdebug", "x"};
    QTest::newRow("style sheets") << L{"-stylesheet", "a.qss", "-stylesheet=b.qss", "x"};
    QTest::newRow("-stylesheet last") << L{"x", "-stylesheet"};
// clang-format on
#if QT_CONFIG(sessionmanager)
    // A Qt without a session manager (as built for Windows here) leaves it.
    QTest::newRow("session") << L{"-session", "1_2", "--autostart=off"};
#endif
    // clang-format off
    QTest::newRow("QML debugger") << L{"-qmljsdebugger=port:1", "-v"};
    QTest::newRow("a single dash and empty") << L{"-", ""};
    QTest::newRow("the QML debugger after -platform") << L{"-qmljsdebugger", "-platform", "offscreen", "--version"};
    QTest::newRow("the QML debugger after -platform alone") << L{"-qmljsdebugger", "-platform"};
    QTest::newRow("the QML debugger after a title") << L{"-qmljsdebugger", "-qwindowtitle", "t", "--version"};
    QTest::newRow("--") << L{"--"};
    QTest::newRow("Qt's options after --") << L{"--", "-qwindowtitle", "t", "-style", "fusion", "x"};
    QTest::newRow("-plugin last") << L{"x", "-plugin"};
    QTest::newRow("-qwindowtitle last") << L{"x", "-qwindowtitle"};
    QTest::newRow("-platformtheme last") << L{"x", "-platformtheme"};
    QTest::newRow("-qmljsdebugger last") << L{"x", "-qmljsdebugger"};
    QTest::newRow("-session last") << L{"x", "-session"};
    // clang-format on
  }
  void leaves_what_qapplication_leaves() {
    QFETCH(QStringList, args);
    QVERIFY(QCoreApplication::instance() == nullptr);
    std::vector<QByteArray> bytes{"coinlark"};
    for (const QString& a : args) bytes.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& b : bytes) argv.push_back(b.data());
    int argc = static_cast<int>(argv.size());
    argv.push_back(nullptr);
    const QStringList expected = take_out_qt_options(QStringList{"coinlark"} + args).rest;
    QStringList left;
    {
      const QApplication app(argc, argv.data());
      left = QCoreApplication::arguments();
    }
    QCOMPARE(expected, left);
  }
};

// No QApplication of its own: the second test makes one for each row.
QTEST_APPLESS_MAIN(QtOptionsTest)
#include "qt_options_test.moc"
