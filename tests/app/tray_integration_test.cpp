// The main object with a notification area: the close glyph hides, the
// menu shows and hides, quits, and a vanished tray gives the window back.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMenu>
#include <QScopeGuard>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include "app_fixture.h"

using namespace coinlark;
using namespace coinlark::testing;

namespace {

// Offscreen there is no tray; the tests stand one in.
struct TrayHarness : AppHarness {
  Coinlark& start_with_tray(bool available = true) {
    app = std::make_unique<Coinlark>(
        available, [this] { return now; }, [this] { return tray_there; });
    return *app;
  }
  bool tray_there = true;
};

// The user's configuration folder as it was before a test pointed it
// elsewhere, given back however the test ends.
struct ConfigHomeKept {
  ConfigHomeKept()
      : was_set(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")), value(qgetenv("XDG_CONFIG_HOME")) {}
  ~ConfigHomeKept() {
    if (was_set) {
      qputenv("XDG_CONFIG_HOME", value);
    } else {
      qunsetenv("XDG_CONFIG_HOME");
    }
  }
  bool was_set;
  QByteArray value;
};

}  // namespace

class TrayIntegrationTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    // Qt's offscreen platform has no tray window to report on.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.core.qobject.connect=false"));
  }

  void cleanup() {
    // The drawn icon is also every later window's default; each start
    // begins without one.
    QApplication::setWindowIcon(QIcon());
  }

  // The drawn icon comes with the tray: without a notification area there
  // is neither (and the close glyph ends the run, as widget_test checks).
  void window_icon_comes_with_the_tray_data() {
    QTest::addColumn<bool>("available");
    QTest::newRow("tray") << true;
    QTest::newRow("no tray") << false;
  }
  void window_icon_comes_with_the_tray() {
    QFETCH(bool, available);
    TrayHarness h;
    Coinlark& app = h.start_with_tray(available);
    QCOMPARE(probe(app).tray_icon() != nullptr, available);
    QCOMPARE(!app.card()->windowIcon().isNull(), available);
    app.open_settings();
    QCOMPARE(!app.settings_window()->windowIcon().isNull(), available);
  }

  void close_glyph_hides_and_menu_brings_it_back_in_place() {
    TrayHarness h;
    Coinlark& app = h.start_with_tray();
    QVERIFY(probe(app).tray_icon());
    app.toggle_mini();
    app.card()->move(200, 120);
    QTest::mousePress(h.card().close_btn(), Qt::LeftButton);
    h.settle();
    QVERIFY(app.card());  // still alive, asleep: nothing of it is seen
    QVERIFY(app.card()->isHidden());
    QVERIFY(!probe(app).refresh_timer()->isActive());

    h.now = make_moment(2025, 3, 12, 16, 30);
    probe(app).tray_icon()->toggle_action()->trigger();
    QVERIFY(app.card()->isHidden());  // posted, not called
    QCoreApplication::processEvents();
    QVERIFY(!app.card()->isHidden());
    QCOMPARE(app.card()->geometry(), QRect(200, 120, 220, 40));
    QVERIFY(app.card()->windowFlags() & Qt::WindowStaysOnTopHint);
    // Back with the figures of the moment it was asked for, ticking again.
    QCOMPARE(h.card().clock_label()->text(), QStringLiteral("16:30:00"));
    QVERIFY(probe(app).refresh_timer()->isActive());

    probe(app).tray_icon()->toggle_action()->trigger();
    QCoreApplication::processEvents();
    QVERIFY(app.card()->isHidden());
    QVERIFY(!probe(app).refresh_timer()->isActive());
  }

  void quit_entry_ends_the_loop_with_settings_open() {
    TrayHarness h;
    Coinlark& app = h.start_with_tray();
    app.open_settings();
    QPointer<QWidget> dialog = app.settings_window();
    QPointer<tray::TrayIcon> tray = probe(app).tray_icon();
    QTimer::singleShot(0, [&] { tray->quit_action()->trigger(); });
    QCOMPARE(app.run(), 0);
    QVERIFY(!app.card());
    QVERIFY(dialog.isNull());
    QVERIFY(tray.isNull());
  }

  void vanished_tray_gives_the_window_back() {
    TrayHarness h;
    Coinlark& app = h.start_with_tray();
    app.on_close();
    QVERIFY(app.card()->isHidden());
    h.tray_there = false;
    h.now = make_moment(2025, 3, 12, 17, 45);
    probe(app).tray_icon()->check_facility();
    h.settle();
    QVERIFY(!probe(app).tray_icon());
    QVERIFY(!app.card()->isHidden());
    QCOMPARE(h.card().clock_label()->text(), QStringLiteral("17:45:00"));
    QVERIFY(probe(app).refresh_timer()->isActive());
    // Now the close glyph ends the program, so nothing can be lost from view.
    QTimer::singleShot(0, [&] { app.on_close(); });
    QCOMPARE(app.run(), 0);
  }

#ifdef Q_OS_WIN
 private:
  // On Windows the entry is the current user's Run value; the value the
  // machine had is put back afterwards.
  void run_value_changes_not_the_settings() {
    QSettings run(QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\"
                                 "CurrentVersion\\Run"),
                  QSettings::NativeFormat);
    const QString name = QStringLiteral("Coinlark");
    const QVariant before = run.value(name);
    const auto restore = qScopeGuard([&] {
      if (before.isValid()) {
        run.setValue(name, before);
      } else {
        run.remove(name);
      }
      run.sync();
    });
    run.remove(name);
    run.sync();
    TrayHarness h;
    h.write_settings(MONTHLY_3M);
    Coinlark& app = h.start_with_tray();
    QAction* entry = probe(app).tray_icon()->autostart_action();

    emit probe(app).tray_icon()->menu()->aboutToShow();
    QVERIFY(!entry->isChecked());
    entry->trigger();
    QCoreApplication::processEvents();
    QVERIFY(entry->isChecked());
    run.sync();
    // The value starts this very program (here the test) by its quoted path.
    QCOMPARE(run.value(name).toString(),
             u'"' + QDir::toNativeSeparators(QCoreApplication::applicationFilePath()) + u'"');
    emit probe(app).tray_icon()->menu()->aboutToShow();
    QVERIFY(entry->isChecked());

    entry->trigger();
    QCoreApplication::processEvents();
    QVERIFY(!entry->isChecked());
    run.sync();
    QVERIFY(!run.contains(name));
    QCOMPARE(h.settings_text(), MONTHLY_3M);
  }

 private slots:
#endif

  void autostart_entry_changes_the_session_entry_not_the_settings() {
#ifdef Q_OS_WIN
    run_value_changes_not_the_settings();
    return;
#endif
    QTemporaryDir config;
    const ConfigHomeKept kept;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    TrayHarness h;
    h.write_settings(MONTHLY_3M);
    Coinlark& app = h.start_with_tray();
    QAction* entry = probe(app).tray_icon()->autostart_action();
    QFile file(config.path() + QStringLiteral("/autostart/coinlark.desktop"));

    emit probe(app).tray_icon()->menu()->aboutToShow();
    QVERIFY(!entry->isChecked());
    entry->trigger();
    QCoreApplication::processEvents();
    QVERIFY(entry->isChecked());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The entry starts this very program (here the test) by its full path.
    QVERIFY(file.readAll().split('\n').contains("Exec=" +
                                                QCoreApplication::applicationFilePath().toUtf8()));
    file.close();
    emit probe(app).tray_icon()->menu()->aboutToShow();
    QVERIFY(entry->isChecked());

    entry->trigger();
    QCoreApplication::processEvents();
    QVERIFY(!entry->isChecked());
    QVERIFY(!file.exists());

    // A configuration folder that cannot hold the autostart folder.
    const QString blocker = config.path() + QStringLiteral("/not-a-folder");
    QVERIFY(QFile(blocker).open(QIODevice::WriteOnly));
    qputenv("XDG_CONFIG_HOME", blocker.toUtf8());
    entry->trigger();
    QCoreApplication::processEvents();
    QVERIFY(!entry->isChecked());
    QCOMPARE(h.messages.size(), std::size_t{1});
    QCOMPARE(h.messages[0].kind, ui::MessageKind::Warning);
    QCOMPARE(h.messages[0].title, QStringLiteral("로그인할 때 시작"));
    QVERIFY(h.messages[0].text.startsWith(QStringLiteral("로그인할 때 시작을 켜지 못했어요.\n")));
    QVERIFY2(h.messages[0].text.contains(blocker + QStringLiteral("/autostart")),
             qPrintable(h.messages[0].text));
    // Nothing was made: the file is still an empty file, the earlier
    // autostart folder still empty.
    QVERIFY(QFileInfo(blocker).isFile());
    QCOMPARE(QFileInfo(blocker).size(), 0);
    QVERIFY(QDir(config.path() + QStringLiteral("/autostart")).isEmpty());

    // Never a word of it in the settings file.
    QCOMPARE(h.settings_text(), MONTHLY_3M);
  }
};

QTEST_MAIN(TrayIntegrationTest)
#include "tray_integration_test.moc"
