// "금액 가리기": the tray's entry and Ctrl+H mask every won figure (the
// card's, the strip's, the hourly line's and the tray's tip) and bring them
// back; a screen reader hears that they are hidden, never the figure; the
// refresh wakes only for what is still shown; nothing is stored, so a start
// shows the amounts. And the tray's tip: today's amount, the status and the
// minute, refreshed each minute. Run at 100 % and 200 % (CMakeLists.txt).
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLoggingCategory>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <chrono>

#include "app_fixture.h"
#include "engine/texts.h"

using namespace coinlark;
using namespace coinlark::testing;
using namespace std::chrono_literals;

namespace {

// Offscreen there is no tray; the tests stand one in.
struct TrayHarness : AppHarness {
  Coinlark& start_with_tray() {
    app = std::make_unique<Coinlark>(
        true, [this] { return now; }, [] { return true; });
    app->card()->set_system_move_enabled(false);
    return *app;
  }
};

using Field = ui::FigureView* (ui::MainWindowProbe::*)() const;

// Every won figure of the card: what it shows hidden, and what a screen
// reader hears then. At 3,000,000 a month, Wednesday 12 March 2025 at
// 14:00, they show 57,416, ₩57,416, 861,244 and 시급 14,354원.
struct Place {
  const char* name;
  Field label;
  const char* shown;
  const char* hidden;
  const char* spoken;
};
const Place PLACES[] = {
    {"today", &ui::MainWindowProbe::today_amount_label, "57,416", "••••••", "가려짐"},
    {"strip", &ui::MainWindowProbe::mini_amount_label, "₩57,416", "₩••••••", "가려짐"},
    {"month", &ui::MainWindowProbe::month_amount_label, "861,244", "••••••", "가려짐"},
    {"hourly", &ui::MainWindowProbe::hourly_label, "시급 14,354원", "시급 ••••••원", "시급 가려짐"},
};

QString name_of(QWidget* w) {
  return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
}

// What the card shows that is not an amount.
QStringList the_rest(const ui::MainWindowProbe& card) {
  return {card.clock_label()->text(), card.status_label()->text(),      card.pct_label()->text(),
          card.time_label()->text(),  card.month_hours_label()->text(), card.date_label()->text()};
}

enum class Gesture { tray_entry, ctrl_h };

// The user's own gesture: the tray menu's entry, or Ctrl+H wherever the
// keyboard is in the card.
void make(Gesture g, Coinlark& app) {
  if (g == Gesture::tray_entry) {
    probe(app).tray_icon()->hide_amounts_action()->trigger();
    QCoreApplication::processEvents();
    return;
  }
  app.card()->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(app.card()));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::ControlModifier);
}

// Fires a timer as its time would.
void fire(QTimer* timer) {
  QVERIFY(timer->isActive());
  QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
}

QString tip_of(Coinlark& app) { return probe(app).tray_icon()->icon()->toolTip(); }

}  // namespace

class HiddenAmountsTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    // Qt's offscreen platform has no tray window to report on.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.core.qobject.connect=false"));
  }

  void gesture_masks_every_place_and_shows_them_again_data() {
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<bool>("mini");
    QTest::newRow("tray entry, card") << Gesture::tray_entry << false;
    QTest::newRow("tray entry, strip") << Gesture::tray_entry << true;
    QTest::newRow("Ctrl+H, card") << Gesture::ctrl_h << false;
    QTest::newRow("Ctrl+H, strip") << Gesture::ctrl_h << true;
  }
  void gesture_masks_every_place_and_shows_them_again() {
    QFETCH(Gesture, gesture);
    QFETCH(bool, mini);
    TrayHarness h;
    h.write_settings(MONTHLY_3M);
    const QDir folder =
        QFileInfo(QString::fromStdU16String(locations().CONFIG_PATH.u16string())).dir();
    const QStringList files = folder.entryList(QDir::AllEntries | QDir::Hidden, QDir::Name);
    Coinlark& app = h.start_with_tray();
    if (mini) app.toggle_mini();
    const ui::MainWindowProbe card(*app.card());
    QAction* entry = probe(app).tray_icon()->hide_amounts_action();
    QVERIFY(entry->isEnabled());
    QVERIFY(!entry->isChecked());
    const QStringList rest = the_rest(card);

    make(gesture, app);
    QVERIFY(probe(app).amounts_hidden());
    QVERIFY(entry->isChecked());
    for (const Place& p : PLACES) {
      ui::FigureView* label = (card.*p.label)();
      QCOMPARE(label->text(), QString::fromUtf8(p.hidden));
      QCOMPARE(name_of(label), QString::fromUtf8(p.spoken));
      QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label);
      QCOMPARE(iface->text(QAccessible::Value), QString::fromUtf8(p.spoken));
      QAccessibleTextInterface* text = iface->textInterface();
      QCOMPARE(text->text(0, text->characterCount()), QString::fromUtf8(p.spoken));
    }
    QCOMPARE(tip_of(app), QStringLiteral("Coinlark · 오늘 ₩•••••• · 근무 중 (14:00)"));
    // Not a digit of any amount anywhere on the card, nor read out.
    for (QWidget* w : ui::text_widgets(app.card()))
      for (const char* figure : {"57,416", "861,244", "14,354"}) {
        QVERIFY2(!ui::shown_text(w).contains(QLatin1String(figure)), qPrintable(ui::shown_text(w)));
        QVERIFY2(!name_of(w).contains(QLatin1String(figure)), qPrintable(name_of(w)));
      }
    QCOMPARE(the_rest(card), rest);

    // The same gesture shows them again, as they were.
    make(gesture, app);
    QVERIFY(!probe(app).amounts_hidden());
    QVERIFY(!entry->isChecked());
    for (const Place& p : PLACES) {
      QCOMPARE((card.*p.label)()->text(), QString::fromUtf8(p.shown));
      QCOMPARE(name_of((card.*p.label)()), QString::fromUtf8(p.shown));
    }
    QCOMPARE(tip_of(app), QStringLiteral("Coinlark · 오늘 ₩57,416 · 근무 중 (14:00)"));
    QCOMPARE(the_rest(card), rest);

    // Never a word of it in the settings: the file as it was, no other file.
    QCOMPARE(h.settings_text(), MONTHLY_3M);
    QCOMPARE(folder.entryList(QDir::AllEntries | QDir::Hidden, QDir::Name), files);
  }

  // Ctrl+H needs no tray.
  void ctrl_h_without_a_tray() {
    AppHarness h;
    h.write_settings(MONTHLY_3M);
    Coinlark& app = h.start();
    make(Gesture::ctrl_h, app);
    QCOMPARE(h.card().today_amount_label()->text(), QStringLiteral("••••••"));
    make(Gesture::ctrl_h, app);
    QCOMPARE(h.card().today_amount_label()->text(), QStringLiteral("57,416"));
  }

  // Each masked place fits its room in both forms, at every scale this runs
  // at, and the card with its amounts shown again looks exactly like one
  // that never hid them.
  void masked_places_fit_and_leave_no_trace() {
    AppHarness h;
    h.write_settings(MONTHLY_3M);
    Coinlark& app = h.start();
    QVERIFY(QTest::qWaitForWindowExposed(app.card()));
    const QImage never_hidden = app.card()->grab().toImage();
    app.set_amounts_hidden(true);
    h.settle();
    const ui::MainWindowProbe card(*app.card());
    for (bool mini : {false, true}) {
      if (mini) app.toggle_mini();
      h.settle();
      const QRect inside = app.card()->rect().adjusted(1, 1, -1, -1);
      for (const Place& p : PLACES) {
        ui::FigureView* l = (card.*p.label)();
        if (!l->isVisibleTo(app.card())) continue;
        QVERIFY2(inside.contains(QRect(l->mapTo(app.card(), QPoint(0, 0)), l->size())), p.name);
        const qreal advance = QFontMetricsF(l->font(), l).horizontalAdvance(l->text());
        QVERIFY2(l->contentsRect().width() >= advance, p.name);
      }
      if (mini) {
        QVERIFY(card.mini_amount_label()->geometry().right() < card.min_btn()->geometry().left());
        app.toggle_mini();
      }
    }
    // The mask keeps the amounts' own sizes: it is no longer than their
    // figures at an ordinary salary.
    QCOMPARE(card.today_amount_label()->font().pointSize(), 26);
    QCOMPARE(card.month_amount_label()->font().pointSize(), 15);
    app.set_amounts_hidden(false);
    h.settle();
    QCOMPARE(app.card()->grab().toImage(), never_hidden);
  }

  // While hidden, the card wakes for the clock, not for the amounts; the
  // strip, which then shows nothing that changes, does not wake at all.
  void the_refresh_wakes_only_for_what_is_shown() {
    AppHarness h;
    h.write_settings(MONTHLY_3M);
    // Today's next won is due at .4344, the clock's turn 0.7 s away.
    h.now = make_moment(2025, 3, 12, 14, 0, 0, 300000);
    Coinlark& app = h.start();
    h.settle();
    const QTimer* tick = probe(app).refresh_timer();
    QVERIFY(tick->isActive());
    // The month's won 62.4 ms after today's: one tick shows both.
    QCOMPARE(app.next_tick_in(), 197ms);
    app.set_amounts_hidden(true);
    QVERIFY(tick->isActive());
    QCOMPARE(app.next_tick_in(), 700ms);

    app.toggle_mini();
    QVERIFY(!tick->isActive());
    // Shown again: the strip wakes for its amount.
    app.set_amounts_hidden(false);
    QVERIFY(tick->isActive());
    QCOMPARE(app.next_tick_in(), 135ms);
    app.set_amounts_hidden(true);
    QVERIFY(!tick->isActive());
    // The card back: its clock wakes it again.
    app.toggle_mini();
    QVERIFY(tick->isActive());
    QCOMPARE(app.next_tick_in(), 700ms);
  }

  // A start after the amounts were hidden shows them, whatever the last run
  // did: nothing of it was kept.
  void a_restart_shows_the_amounts() {
    TrayHarness h;
    h.write_settings(MONTHLY_3M);
    make(Gesture::tray_entry, h.start_with_tray());
    QVERIFY(probe(*h.app).amounts_hidden());
    h.app.reset();
    h.settle();
    Coinlark& app = h.start_with_tray();
    QVERIFY(!probe(app).amounts_hidden());
    QVERIFY(!probe(app).tray_icon()->hide_amounts_action()->isChecked());
    for (const Place& p : PLACES)
      QCOMPARE((h.card().*p.label)()->text(), QString::fromUtf8(p.shown));
    QCOMPARE(tip_of(app), QStringLiteral("Coinlark · 오늘 ₩57,416 · 근무 중 (14:00)"));
    QCOMPARE(h.settings_text(), MONTHLY_3M);
  }

  // The tip says the amount of its minute, and is refreshed at the next
  // one, where the status changes too; a card hidden in the tray wakes for
  // nothing else, once a minute.
  void the_tip_follows_the_minute_and_the_status() {
    TrayHarness h;
    h.write_settings(MONTHLY_3M);
    // 3,000,000 ÷ 209 ÷ 3,600 won a second: 10,770 s worked by 11:59:30
    // make 42,942.58 won, 10,800 s by noon 43,062.2.
    h.now = make_moment(2025, 3, 12, 11, 59, 30);
    Coinlark& app = h.start_with_tray();
    QCOMPARE(tip_of(app), QStringLiteral("Coinlark · 오늘 ₩42,942 · 근무 중 (11:59)"));
    QTimer* tip = probe(app).tip_timer();
    QVERIFY(tip->isActive());
    QCOMPARE(tip->interval(), 30000);

    app.on_close();  // hidden in the tray: its refresh sleeps
    QVERIFY(app.card()->isHidden());
    QVERIFY(!probe(app).refresh_timer()->isActive());
    h.now = make_moment(2025, 3, 12, 12, 0);
    fire(tip);
    QCOMPARE(tip_of(app), QStringLiteral("Coinlark · 오늘 ₩43,062 · 점심시간 (12:00)"));
    QCOMPARE(tip->interval(), 60000);
    // A timer that fires a little early finds the old minute and waits out
    // the rest of it.
    h.now = make_moment(2025, 3, 12, 12, 0, 59, 995000);
    fire(tip);
    QCOMPARE(tip_of(app), QStringLiteral("Coinlark · 오늘 ₩43,062 · 점심시간 (12:00)"));
    QCOMPARE(tip->interval(), 5);
    h.now = make_moment(2025, 3, 12, 12, 1);
    fire(tip);
    QCOMPARE(tip_of(app), QStringLiteral("Coinlark · 오늘 ₩43,062 · 점심시간 (12:01)"));

    // Hidden amounts: the tip masks its own, at once and at each minute.
    probe(app).tray_icon()->hide_amounts_action()->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(tip_of(app), QStringLiteral("Coinlark · 오늘 ₩•••••• · 점심시간 (12:01)"));
    h.now = make_moment(2025, 3, 12, 13, 0);
    fire(tip);
    QCOMPARE(tip_of(app), QStringLiteral("Coinlark · 오늘 ₩•••••• · 근무 중 (13:00)"));
    QVERIFY(!probe(app).refresh_timer()->isActive());

    // New settings are told at once.
    Config next = probe(app).cfg();
    next[keys::WORK_START] = "14:00";
    QVERIFY(app.use_settings(next));
    QCOMPARE(tip_of(app), QStringLiteral("Coinlark · 오늘 ₩•••••• · 출근 전 (13:00)"));
  }
};

QTEST_MAIN(HiddenAmountsTest)
#include "hidden_amounts_test.moc"
