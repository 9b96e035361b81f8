// The tray icon and its menu, built directly: no notification area is needed
// to construct them, and the watch gets its answer from the test.
#include "tray/tray_icon.h"

#include <QAction>
#include <QLoggingCategory>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "tray/icon_art.h"

using namespace coinlark::tray;

Q_DECLARE_METATYPE(QList<QSystemTrayIcon::ActivationReason>)

namespace {

// A tray whose entries record what they did and what the icon looked like
// when they did it.
struct Fixture {
  int toggles = 0;
  int quits = 0;
  bool visible_at_quit = true;
  QString order;
  bool available = true;
  std::unique_ptr<TrayIcon> tray;

  explicit Fixture(QObject* context = nullptr) {
    tray = std::make_unique<TrayIcon>(
        context,
        [this] {
          ++toggles;
          order += QLatin1Char('t');
        },
        [this] {
          ++quits;
          visible_at_quit = tray->is_visible();
          order += QLatin1Char('q');
        });
    tray->set_facility_probe([this] { return available; });
  }
};

}  // namespace

class TrayIconTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    // Without a display server Qt's tray code cannot reach the platform's
    // tray-window signal and says so on every show; our own connections are
    // all checked at compile time, so nothing of ours is hidden by this.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.core.qobject.connect.warning=false"));
  }

  void icon_carries_name_picture_and_title() {
    Fixture f;
    QSystemTrayIcon* icon = f.tray->icon();
    QCOMPARE(icon->objectName(), QStringLiteral("coinlark"));
    QCOMPARE(icon->toolTip(), QStringLiteral("Coinlark"));
    QCOMPARE(icon->contextMenu(), f.tray->menu());
    QCOMPARE(icon->icon().availableSizes(), QList<QSize>{QSize(64, 64)});
    const QImage want = make_icon_image(64);
    QCOMPARE(icon->icon().pixmap(QSize(64, 64)).toImage().convertToFormat(want.format()), want);
  }

  void menu_has_four_entries_first_default() {
    Fixture f;
    const QList<QAction*> actions = f.tray->menu()->actions();
    QCOMPARE(actions.size(), 4);
    QCOMPARE(actions[0]->text(), QStringLiteral("열기/숨기기"));
    QCOMPARE(actions[1]->text(), QStringLiteral("로그인할 때 시작"));
    QCOMPARE(actions[2]->text(), QStringLiteral("금액 가리기"));
    QCOMPARE(actions[3]->text(), QStringLiteral("종료"));
    QCOMPARE(f.tray->menu()->defaultAction(), actions[0]);
    QCOMPARE(f.tray->toggle_action(), actions[0]);
    QCOMPARE(f.tray->autostart_action(), actions[1]);
    QCOMPARE(f.tray->hide_amounts_action(), actions[2]);
    QCOMPARE(f.tray->quit_action(), actions[3]);
    QVERIFY(actions[1]->isCheckable());
    QVERIFY(actions[2]->isCheckable());
    QVERIFY(!actions[0]->isCheckable());
    QVERIFY(!actions[3]->isCheckable());
  }

  // The entry posts the wished state; its mark is what the program says it
  // did (Ctrl+H changes it too), not Qt's own flip.
  void hide_amounts_entry_posts_the_wish_and_shows_the_programs_state() {
    Fixture f;
    QAction* entry = f.tray->hide_amounts_action();
    QVERIFY(!entry->isEnabled());  // nothing to tell yet
    QList<bool> wishes;
    f.tray->set_hide_amounts([&](bool on) { wishes.append(on); });
    QVERIFY(entry->isEnabled());
    QVERIFY(!entry->isChecked());
    entry->trigger();
    QVERIFY(wishes.isEmpty());  // posted, not called
    QCoreApplication::processEvents();
    QCOMPARE(wishes, QList<bool>{true});
    f.tray->mark_amounts_hidden(true);
    QVERIFY(entry->isChecked());
    entry->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(wishes, (QList<bool>{true, false}));
    // Ctrl+H hid them meanwhile: the program marks the entry.
    f.tray->mark_amounts_hidden(true);
    QVERIFY(entry->isChecked());
    QCOMPARE(f.toggles, 0);
    QCOMPARE(f.quits, 0);
  }

  void autostart_mark_is_the_systems_answer_each_time_the_menu_opens() {
    Fixture f;
    QAction* entry = f.tray->autostart_action();
    // Nothing to ask yet: no mark, and nothing to click.
    QVERIFY(!entry->isEnabled());
    QVERIFY(!entry->isChecked());

    bool system_on = true;
    int asked = 0;
    f.tray->set_autostart(
        [&] {
          ++asked;
          return system_on;
        },
        [](bool) {});
    QVERIFY(entry->isEnabled());
    QVERIFY(entry->isChecked());
    for (const bool now : {false, false, true}) {
      // Changed behind the program's back (by hand, by another copy).
      system_on = now;
      const int before = asked;
      emit f.tray->menu()->aboutToShow();
      QCOMPARE(asked, before + 1);
      QCOMPARE(entry->isChecked(), now);
    }
  }

  void autostart_click_posts_the_wish_then_shows_the_answer_data() {
    QTest::addColumn<bool>("on_before");
    QTest::addColumn<bool>("change_works");
    QTest::newRow("off, turned on") << false << true;
    QTest::newRow("on, turned off") << true << true;
    QTest::newRow("off, turning on fails") << false << false;
    QTest::newRow("on, turning off fails") << true << false;
  }
  void autostart_click_posts_the_wish_then_shows_the_answer() {
    QFETCH(bool, on_before);
    QFETCH(bool, change_works);
    Fixture f;
    bool system_on = on_before;
    QList<bool> wishes;
    f.tray->set_autostart([&] { return system_on; },
                          [&](bool on) {
                            wishes.append(on);
                            if (change_works) system_on = on;
                          });
    f.tray->start();
    emit f.tray->menu()->aboutToShow();
    f.tray->autostart_action()->trigger();
    QVERIFY(wishes.isEmpty());  // posted, not called
    QCoreApplication::processEvents();
    QCOMPARE(wishes, QList<bool>{!on_before});
    QCOMPARE(f.tray->autostart_action()->isChecked(), change_works ? !on_before : on_before);
    QCOMPARE(f.toggles, 0);
    QCOMPARE(f.quits, 0);
    QVERIFY(f.tray->is_visible());
  }

  void nothing_shown_before_start() {
    Fixture f;
    QVERIFY(!f.tray->is_visible());
  }

  void toggle_entry_posts_its_work() {
    Fixture f;
    f.tray->start();
    f.tray->toggle_action()->trigger();
    QCOMPARE(f.toggles, 0);
    QCoreApplication::processEvents();
    QCOMPARE(f.toggles, 1);
    QCOMPARE(f.quits, 0);
    QVERIFY(f.tray->is_visible());
  }

  void activation_data() {
    using R = QSystemTrayIcon::ActivationReason;
    QTest::addColumn<QList<R>>("reasons");
    QTest::addColumn<int>("toggles");
    QTest::newRow("click") << QList<R>{R::Trigger} << 1;
    QTest::newRow("two clicks") << QList<R>{R::Trigger, R::Trigger} << 2;
    // Most platforms report a double click as its first click, then the pair.
    QTest::newRow("double click after its click") << QList<R>{R::Trigger, R::DoubleClick} << 1;
    QTest::newRow("two double clicks")
        << QList<R>{R::Trigger, R::DoubleClick, R::Trigger, R::DoubleClick} << 2;
    // Some report the pair alone.
    QTest::newRow("bare double click") << QList<R>{R::DoubleClick} << 1;
    QTest::newRow("bare double clicks") << QList<R>{R::DoubleClick, R::DoubleClick} << 2;
    QTest::newRow("context menu") << QList<R>{R::Context} << 0;
    QTest::newRow("middle button") << QList<R>{R::MiddleClick} << 0;
  }
  void activation() {
    using R = QSystemTrayIcon::ActivationReason;
    QFETCH(QList<R>, reasons);
    QFETCH(int, toggles);
    Fixture f;
    f.tray->start();
    for (R r : reasons) emit f.tray->icon()->activated(r);
    QCOMPARE(f.toggles, 0);
    QCoreApplication::processEvents();
    QCOMPARE(f.toggles, toggles);
    QCOMPARE(f.quits, 0);
  }

  void quit_hides_icon_before_posting() {
    Fixture f;
    QSignalSpy lost(f.tray.get(), &TrayIcon::lost);
    f.tray->start();
    QVERIFY(f.tray->is_visible());
    f.tray->quit_action()->trigger();
    QVERIFY(!f.tray->is_visible());
    QCOMPARE(f.quits, 0);
    QCoreApplication::processEvents();
    QCOMPARE(f.quits, 1);
    QVERIFY(!f.visible_at_quit);
    QCOMPARE(f.toggles, 0);
    // Putting the icon away on purpose is not a loss, even if the area then goes.
    f.available = false;
    f.tray->check_facility();
    QCOMPARE(lost.count(), 0);
  }

  void posts_run_in_order() {
    Fixture f;
    f.tray->start();
    f.tray->toggle_action()->trigger();
    f.tray->toggle_action()->trigger();
    f.tray->quit_action()->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(f.order, QStringLiteral("ttq"));
  }

  void posts_are_dropped_with_their_context() {
    auto context = std::make_unique<QObject>();
    Fixture f(context.get());
    f.tray->start();
    f.tray->toggle_action()->trigger();
    f.tray->quit_action()->trigger();
    context.reset();
    QCoreApplication::processEvents();
    QCOMPARE(f.toggles, 0);
    QCOMPARE(f.quits, 0);
  }

  // An entry without work posts nothing (calling an empty function would
  // throw once the loop ran it); the quit entry still takes the icon away.
  void empty_callbacks_are_skipped() {
    TrayIcon tray(nullptr, {}, {});
    tray.set_facility_probe([] { return true; });
    tray.start();
    QVERIFY(tray.is_visible());
    tray.toggle_action()->trigger();
    QCoreApplication::processEvents();
    QVERIFY(tray.is_visible());
    tray.quit_action()->trigger();
    QCoreApplication::processEvents();
    QVERIFY(!tray.is_visible());
    QVERIFY(!tray.is_lost());
  }

  void start_without_area_reports_loss_at_once() {
    Fixture f;
    f.available = false;
    QSignalSpy lost(f.tray.get(), &TrayIcon::lost);
    f.tray->start();
    QCOMPARE(lost.count(), 1);
    QVERIFY(f.tray->is_lost());
    QVERIFY(!f.tray->is_visible());
  }

  void offscreen_has_no_area() {
    // The real question, on the platform the tests run on: there is no tray.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
      QSKIP("only the offscreen platform is known to have no notification area");
    QVERIFY(!TrayIcon::facility_available());
    TrayIcon tray(
        nullptr, [] {}, [] {});
    QSignalSpy lost(&tray, &TrayIcon::lost);
    tray.start();
    QCOMPARE(lost.count(), 1);
    QVERIFY(!tray.is_visible());
  }

  void area_going_away_is_reported_once() {
    Fixture f;
    QSignalSpy lost(f.tray.get(), &TrayIcon::lost);
    f.tray->start();
    f.tray->check_facility();
    QCOMPARE(lost.count(), 0);
    QVERIFY(f.tray->is_visible());

    f.available = false;
    f.tray->check_facility();
    QCOMPARE(lost.count(), 1);
    QVERIFY(!f.tray->is_visible());
    // Lost for good: a returning area or another start does not bring it back.
    f.available = true;
    f.tray->check_facility();
    f.tray->start();
    QCOMPARE(lost.count(), 1);
    QVERIFY(!f.tray->is_visible());
  }

  void watch_timer_does_the_checking() {
    Fixture f;
    QSignalSpy lost(f.tray.get(), &TrayIcon::lost);
    f.tray->set_watch_interval(0);
    f.tray->start();
    f.available = false;
    QCOMPARE(lost.count(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(lost.count(), 1);
  }

  void icon_without_picture_is_a_loss() {
    Fixture f;
    QSignalSpy lost(f.tray.get(), &TrayIcon::lost);
    f.tray->icon()->setIcon(QIcon());
    QTest::ignoreMessage(QtWarningMsg, "QSystemTrayIcon::setVisible: No Icon set");
    f.tray->start();
    QCOMPARE(lost.count(), 1);
    QVERIFY(!f.tray->is_visible());
  }
};

QTEST_MAIN(TrayIconTest)
#include "tray_icon_test.moc"
