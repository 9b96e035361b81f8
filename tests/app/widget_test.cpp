// The main window: the figures a tick writes, the bar, mini mode and
// dragging, and the ways the program ends.
#include <QDesktopServices>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <utility>

#include "app_fixture.h"
#include "ui/palette.h"

using namespace coinlark;
using namespace coinlark::testing;

namespace {

QString text(QWidget* l) { return ui::shown_text(l); }

void press_and_move(QWidget* w, QPoint local, QPoint delta) {
  const QPoint global = w->mapToGlobal(local);
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
  QMouseEvent move(QEvent::MouseMove, local + delta, global + delta, Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(w, &move);
  QMouseEvent release(QEvent::MouseButtonRelease, local + delta, global + delta, Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &release);
}

// Everything the card shows that a refresh writes: every figure's text and
// the bar's fill.
QString card_face(const ui::MainWindowProbe& card) {
  QStringList face;
  for (QWidget* w : ui::text_widgets(card.body()->window())) face << text(w);
  face << QString::number(card.bar_canvas()->fill_width());
  return face.join(u'|');
}

// The refresh run as its timer runs it: each tick at the moment the last
// one set, on the card's injected clock. Stops where a tick shows nothing
// new, and says when.
QString first_wake_for_nothing(AppHarness& h, const std::function<QString()>& shown, int ticks) {
  Coinlark& app = *h.app;
  for (int i = 0; i < ticks; ++i) {
    if (!probe(app).refresh_timer()->isActive()) return QStringLiteral("no tick set");
    const QString before = shown();
    h.now += app.next_tick_in();
    app.update_loop();
    if (shown() == before)
      return QStringLiteral("tick %1 showed nothing new: %2").arg(i).arg(before);
  }
  return {};
}

// Every figure of the card as it is painted, in the order of the paints.
class PaintLog : public QObject {
 public:
  explicit PaintLog(QWidget* window) {
    for (QWidget* w : ui::text_widgets(window)) w->installEventFilter(this);
  }
  // The text each figure had when it was first painted.
  QMap<QWidget*, QString> first;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* w = static_cast<QWidget*>(o);
    if (e->type() == QEvent::Paint && !first.contains(w)) first.insert(w, text(w));
    return false;
  }
};

// Stands in for the web browser.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  void open(const QUrl& url) { opened.append(url); }
};

}  // namespace

class WidgetTest : public QObject {
  Q_OBJECT
 private slots:
  // Every figure a tick writes, at the moments of a working day and on a
  // weekend, for 3,000,000 a month: 14,354.07 an hour, 114,832.54 a day;
  // 7 weekdays of March 2025 lie before the 12th, 10 before the 15th.
  void tick_writes_every_figure_data() {
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QStringList>("texts");  // clock, status, countdown, today, month, hours, pct
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("bar");  // of 302 px
    QTest::newRow("working") << 12 << 14 << 0
                             << QStringList{"14:00:00", "근무 중", "퇴근까지 04:00:00",
                                            "57,416",   "861,244", "60시간 0분",
                                            "50%"}
                             << ui::GREEN << "3월 12일(수)" << 151;
    QTest::newRow("before work") << 12 << 8 << 30
                                 << QStringList{"08:30:00", "출근 전", "출근까지 30:00",
                                                "0",        "803,827", "56시간 0분",
                                                "0%"}
                                 << ui::RED << "3월 12일(수)" << 0;
    QTest::newRow("lunch") << 12 << 12 << 30
                           << QStringList{"12:30:00", "점심시간", "복귀까지 30:00",
                                          "43,062",   "846,889",  "59시간 0분",
                                          "38%"}
                           << ui::GOLD << "3월 12일(수)" << 113;
    QTest::newRow("after work") << 12 << 18 << 0
                                << QStringList{"18:00:00", "퇴근 완료", "오늘 근무 종료",
                                               "114,832",  "918,660",   "64시간 0분",
                                               "100%"}
                                << ui::RED << "3월 12일(수)" << 302;
    QTest::newRow("saturday") << 15 << 10 << 0
                              << QStringList{"10:00:00",  "휴무일",     "주말 휴무", "0",
                                             "1,148,325", "80시간 0분", "0%"}
                              << ui::RED << "3월 15일(토)" << 0;
  }
  void tick_writes_every_figure() {
    QFETCH(int, day);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(QStringList, texts);
    QFETCH(QString, colour);
    AppHarness h;
    h.write_settings(MONTHLY_3M);
    h.now = make_moment(2025, 3, static_cast<unsigned>(day), hour, minute);
    Coinlark& app = h.start();
    QVERIFY(QTest::qWaitForWindowExposed(app.card()));
    h.settle();
    const ui::MainWindowProbe r(*app.card());
    const QStringList shown{text(r.clock_label()),        text(r.status_label()),
                            text(r.time_label()),         text(r.today_amount_label()),
                            text(r.month_amount_label()), text(r.month_hours_label()),
                            text(r.pct_label())};
    QCOMPARE(shown, texts);
    QCOMPARE(text(r.mini_amount_label()), QStringLiteral("₩") + texts[3]);
    QTEST(text(r.date_label()), "date");
    QCOMPARE(text(r.hourly_label()), QStringLiteral("시급 14,354원"));
    QCOMPARE(r.status_dot()->fill(), QColor(colour));
    QCOMPARE(r.status_label()->palette().color(QPalette::WindowText), QColor(colour));
    QTEST(r.bar_canvas()->fill_width(), "bar");
  }

  // The status colour follows the day while the card runs, not only at its
  // first refresh.
  void status_colour_changes_while_running() {
    AppHarness h;
    h.write_settings(MONTHLY_3M);
    h.now = make_moment(2025, 3, 12, 11, 59);
    Coinlark& app = h.start();
    const ui::MainWindowProbe r(*app.card());
    const std::pair<Moment, const char*> steps[] = {
        {make_moment(2025, 3, 12, 11, 59), ui::GREEN}, {make_moment(2025, 3, 12, 12, 30), ui::GOLD},
        {make_moment(2025, 3, 12, 13, 0), ui::GREEN},  {make_moment(2025, 3, 12, 18, 0), ui::RED},
        {make_moment(2025, 3, 13, 9, 30), ui::GREEN},  {make_moment(2025, 3, 15, 10, 0), ui::RED}};
    for (const auto& [moment, ink] : steps) {
      h.now = moment;
      app.update_loop();
      QCOMPARE(r.status_dot()->fill(), ui::colour(ink));
      QCOMPARE(r.status_label()->palette().color(QPalette::WindowText), ui::colour(ink));
    }
  }

  void later_ticks_follow_the_clock() {
    AppHarness h;
    h.write_settings(MONTHLY_3M);
    Coinlark& app = h.start();
    h.now = make_moment(2025, 3, 12, 17, 57, 36);  // 144 s before the end
    app.update_loop();
    QCOMPARE(text(h.card().pct_label()), QStringLiteral("100%"));
    QCOMPARE(text(h.card().status_label()), QStringLiteral("근무 중"));
    QCOMPARE(text(h.card().time_label()), QStringLiteral("퇴근까지 02:24"));
    QVERIFY(h.card().bar_canvas()->fill_width() < h.card().bar_canvas()->track_width());
  }

  void zero_length_day_keeps_ticking() {
    AppHarness h;
    h.write_settings(
        "{\"salary_amount\": 1000.0, \"work_start\": \"09:00\", \"work_end\": \"18:00\","
        " \"lunch_start\": \"09:00\", \"lunch_end\": \"18:00\"}");
    h.now = make_moment(2025, 3, 12, 10, 0);
    h.start();
    QCOMPARE(text(h.card().pct_label()), QStringLiteral("0%"));
    h.now = make_moment(2025, 3, 12, 10, 0, 1);
    QTRY_COMPARE_WITH_TIMEOUT(text(h.card().clock_label()), QStringLiteral("10:00:01"), 2000);
  }

  // The tick sleeps until something shown changes, but never less than the
  // 100 ms beat.
  void tick_wakes_when_the_card_changes_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("micros");
    QTest::addColumn<int>("wait_ms");
    // 3,000,000 a month: today's next won 183.6 ms after 14:00, the month's
    // 62.4 ms later; one tick shows both.
    QTest::newRow("working") << QString::fromStdString(MONTHLY_3M) << 14 << 0 << 1000 << 245;
    // Only the clock turns, at the next second.
    QTest::newRow("before work") << QString::fromStdString(MONTHLY_3M) << 8 << 30 << 400000 << 600;
    QTest::newRow("unpaid, working") << QStringLiteral("{}") << 14 << 0 << 1 << 1000;
    QTest::newRow("huge salary: the beat")
        << QStringLiteral("{\"salary_amount\": 1e13}") << 14 << 0 << 0 << 100;
  }
  void tick_wakes_when_the_card_changes() {
    QFETCH(QString, file);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, micros);
    QFETCH(int, wait_ms);
    AppHarness h;
    h.write_settings(file.toStdString());
    h.now = make_moment(2025, 3, 12, hour, minute) + std::chrono::microseconds(micros);
    Coinlark& app = h.start();
    QCOMPARE(app.next_tick_in().count(), wait_ms);
  }

  // The strip shows only today's amount, so only that wakes it; the card
  // comes back with the figures of its moment.
  void strip_wakes_for_its_amount() {
    AppHarness h;
    h.write_settings(MONTHLY_3M);
    h.now = make_moment(2025, 3, 12, 14, 0) + std::chrono::microseconds(1000);
    Coinlark& app = h.start();
    QCOMPARE(app.next_tick_in().count(), 245);
    h.now += std::chrono::milliseconds(50);
    app.toggle_mini();
    QCOMPARE(app.next_tick_in().count(), 133);
    h.now = make_moment(2025, 3, 12, 14, 0, 1);
    app.toggle_mini();
    QCOMPARE(text(h.card().clock_label()), QStringLiteral("14:00:01"));
  }

  // The strip shows today's amount alone: a tick for the clock, the
  // countdown or the month's amount would show nothing new in it.
  void the_strip_wakes_only_for_its_amount() {
    AppHarness h;
    h.write_settings(MONTHLY_3M);
    // Today's next won is due 64 ms before the clock turns.
    h.now = make_moment(2025, 3, 12, 14, 0, 0, 800000);
    Coinlark& app = h.start();
    app.toggle_mini();
    const ui::MainWindowProbe card = h.card();
    const QString failed = first_wake_for_nothing(
        h, [&] { return text(card.mini_amount_label()); }, 120);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    // Half a minute of the strip: one tick for each won, 4 a second.
    QVERIFY(h.now < make_moment(2025, 3, 12, 14, 0, 31));
    // The card comes back with every figure of the moment at once:
    // 14,430.5 paid seconds make 57,537.88 won.
    h.now = make_moment(2025, 3, 12, 14, 0, 30, 500000);
    app.toggle_mini();
    QCOMPARE(text(card.clock_label()), QStringLiteral("14:00:30"));
    QCOMPARE(text(card.today_amount_label()), QStringLiteral("57,537"));
    QCOMPARE(text(card.time_label()), QStringLiteral("퇴근까지 03:59:29"));
  }

  // One tick for each moment something on the card changes: none wakes to
  // find the card as it was (a timer that fires early and is set again).
  void every_card_tick_shows_something_new() {
    AppHarness h;
    h.write_settings(MONTHLY_3M);
    h.now = make_moment(2025, 3, 12, 14, 0, 0, 800000);
    h.start();
    const ui::MainWindowProbe card = h.card();
    const QString failed = first_wake_for_nothing(
        h, [&] { return card_face(card); }, 60);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
  }

  void bar_widths() {
    AppHarness h;
    h.write_settings(MONTHLY_3M);
    h.now = make_moment(2025, 3, 12, 14, 0);  // 50 %
    Coinlark& app = h.start();
    auto* bar = h.card().bar_canvas();
    // The first tick ran inside construction, before any layout.
    QVERIFY(QTest::qWaitForWindowExposed(app.card()));
    h.settle();
    QCOMPARE(bar->width(), 302);
    QCOMPARE(bar->track_width(), 302);
    QCOMPARE(bar->fill_width(), 151);
    // A new width is drawn at once, with the last percentage.
    app.card()->resize(400, 352);
    h.settle();
    QCOMPARE(bar->width(), 362);
    QCOMPARE(bar->track_width(), 362);
    QCOMPARE(bar->fill_width(), 181);
  }

  void first_tick_before_layout_uses_fallback_width() {
    ui::MainWindow w;
    const ui::MainWindowProbe card(w);
    w.draw_bar(50.0);
    QCOMPARE(card.bar_canvas()->track_width(), 300);
    QCOMPARE(card.bar_canvas()->fill_width(), 150);
    w.draw_bar(0.2);
    QCOMPARE(card.bar_canvas()->fill_width(), 0);
    // The first layout draws the last percentage at the real width.
    w.draw_bar(75.0);
    QCOMPARE(card.bar_canvas()->fill_width(), 225);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(card.bar_canvas()->track_width(), 302);
    QCOMPARE(card.bar_canvas()->fill_width(), 226);
  }

  // Made, and nothing more asked of it, the card is whole: it drags by its
  // strip, and its glyphs and link tell it they were pressed.
  void a_card_made_alone_is_whole() {
    ui::MainWindow w;
    const ui::MainWindowProbe card(w);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QPoint before = w.pos();
    press_and_move(card.title_label(), QPoint(5, 5), QPoint(37, 21));
    QCOMPARE(w.pos(), before + QPoint(37, 21));
    const std::pair<ui::PressLabel*, void (ui::MainWindow::*)()> presses[] = {
        {card.min_btn(), &ui::MainWindow::min_pressed},
        {card.gear_btn(), &ui::MainWindow::gear_pressed},
        {card.close_btn(), &ui::MainWindow::close_pressed},
        {card.banner_label(), &ui::MainWindow::link_pressed},
    };
    for (const auto& [label, signal] : presses) {
      QSignalSpy pressed(&w, signal);
      QTest::mouseClick(label, Qt::LeftButton);
      QCOMPARE(pressed.count(), 1);
    }
  }

  void window_geometry_and_glyph_places() {
    AppHarness h;
    Coinlark& app = h.start();
    QVERIFY(QTest::qWaitForWindowExposed(app.card()));
    auto* r = app.card();
    const ui::MainWindowProbe card(*r);
    QCOMPARE(r->geometry(), QRect(80, 80, 340, 352));
    QVERIFY(r->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(r->windowFlags() & Qt::WindowStaysOnTopHint);
    const int strip_right = card.handle()->width();
    QCOMPARE(strip_right - (card.close_btn()->geometry().right() + 1), 12);
    QCOMPARE(card.close_btn()->x() - (card.gear_btn()->geometry().right() + 1), 6);
    QCOMPARE(card.gear_btn()->x() - (card.min_btn()->geometry().right() + 1), 6);
    QCOMPARE(card.min_btn()->text(), QStringLiteral("\u2013"));
    QCOMPARE(card.gear_btn()->text(), QStringLiteral("\u2699"));
    QCOMPARE(card.close_btn()->text(), QStringLiteral("\u00d7"));
  }

  void mini_and_back_keeps_position() {
    AppHarness h;
    h.write_settings(MONTHLY_3M);
    Coinlark& app = h.start();
    QVERIFY(QTest::qWaitForWindowExposed(app.card()));
    const ui::MainWindowProbe card = h.card();
    app.card()->move(300, 200);
    QTest::mousePress(card.min_btn(), Qt::LeftButton);
    h.settle();
    QVERIFY(probe(app).is_mini());
    QCOMPARE(app.card()->geometry(), QRect(300, 200, 220, 40));
    QVERIFY(card.mini_amount_label()->isVisible());
    QVERIFY(!card.body()->isVisible());
    QVERIFY(!card.title_label()->isVisible());
    QCOMPARE(card.min_btn()->text(), QStringLiteral("+"));
    // The glyphs keep their places; the amount is what gives way.
    QVERIFY(card.mini_amount_label()->geometry().right() < card.min_btn()->x());
    QCOMPARE(card.handle()->width() - (card.close_btn()->geometry().right() + 1), 12);

    // An hour passes in the strip: the hidden body is kept up to date.
    h.now = make_moment(2025, 3, 12, 15, 0);
    app.update_loop();
    app.card()->move(310, 210);
    QTest::mousePress(card.min_btn(), Qt::LeftButton);
    h.settle();
    QVERIFY(!probe(app).is_mini());
    QCOMPARE(app.card()->geometry(), QRect(310, 210, 340, 352));
    QVERIFY(card.body()->isVisible());
    QCOMPARE(card.min_btn()->text(), QStringLiteral("\u2013"));
    QCOMPARE(text(card.clock_label()), QStringLiteral("15:00:00"));
    QCOMPARE(text(card.today_amount_label()), QStringLiteral("71,770"));
  }

  void drag_keeps_the_grabbed_point_under_the_pointer() {
    AppHarness h;
    Coinlark& app = h.start();
    QVERIFY(QTest::qWaitForWindowExposed(app.card()));
    for (QWidget* source : {h.card().handle(), static_cast<QWidget*>(h.card().title_label())}) {
      const QPoint before = app.card()->pos();
      press_and_move(source, QPoint(5, 5), QPoint(37, 21));
      QCOMPARE(app.card()->pos(), before + QPoint(37, 21));
    }
    // Not limited to the screen.
    press_and_move(h.card().title_label(), QPoint(5, 5), QPoint(-1000, -1000));
    QVERIFY(app.card()->x() < 0);
    // The strip is dragged by its amount.
    app.toggle_mini();
    h.settle();
    const QPoint before = app.card()->pos();
    press_and_move(h.card().mini_amount_label(), QPoint(20, 5), QPoint(60, 30));
    QCOMPARE(app.card()->pos(), before + QPoint(60, 30));
  }

  void glyph_press_does_not_drag() {
    AppHarness h;
    Coinlark& app = h.start();
    QVERIFY(QTest::qWaitForWindowExposed(app.card()));
    const QPoint before = app.card()->pos();
    press_and_move(h.card().gear_btn(), QPoint(3, 3), QPoint(40, 40));
    QCOMPARE(app.card()->pos(), before);
    QVERIFY(app.settings_window());  // its own action ran instead
    press_and_move(h.card().min_btn(), QPoint(3, 3), QPoint(40, 40));
    QCOMPARE(app.card()->pos(), before);
    QVERIFY(probe(app).is_mini());
  }

  void close_glyph_without_tray_ends_the_loop() {
    AppHarness h;
    Coinlark& app = h.start();
    QTimer::singleShot(0, [&] { QTest::mousePress(h.card().close_btn(), Qt::LeftButton); });
    QCOMPARE(app.run(), 0);
    QVERIFY(!app.card());
  }

  void window_system_close_ends_the_loop_and_the_dialog() {
    AppHarness h;
    Coinlark& app = h.start();
    app.open_settings();
    QPointer<QWidget> dialog = app.settings_window();
    QTimer::singleShot(0, [&] { app.card()->close(); });
    QCOMPARE(app.run(), 0);
    QVERIFY(!app.card());
    QVERIFY(dialog.isNull());
  }

  void toggle_visibility_hides_and_shows_in_place() {
    AppHarness h;
    Coinlark& app = h.start();
    QVERIFY(QTest::qWaitForWindowExposed(app.card()));
    app.toggle_mini();
    app.card()->move(150, 90);
    app.toggle_visibility();
    QVERIFY(app.card()->isHidden());
    h.now = make_moment(2025, 3, 12, 14, 0, 42);
    app.toggle_visibility();
    QVERIFY(!app.card()->isHidden());
    QCOMPARE(app.card()->geometry(), QRect(150, 90, 220, 40));
    QCOMPARE(text(h.card().clock_label()), QStringLiteral("14:00:42"));
  }

  // Nothing of a hidden card can be seen, so nothing of it wakes: no timer
  // of the card runs, whatever refreshes it meanwhile. Shown again, it
  // paints the figures of the moment it comes back, and wakes for their
  // next change.
  void a_hidden_card_sleeps_and_comes_back_current_data() {
    QTest::addColumn<bool>("mini");
    QTest::newRow("card") << false;
    QTest::newRow("strip") << true;
  }
  void a_hidden_card_sleeps_and_comes_back_current() {
    QFETCH(bool, mini);
    AppHarness h;
    h.write_settings(MONTHLY_3M);
    Coinlark& app = h.start();
    QVERIFY(QTest::qWaitForWindowExposed(app.card()));
    if (mini) app.toggle_mini();
    const auto running_timers = [&] {
      QStringList running;
      for (const QTimer* t : app.card()->findChildren<QTimer*>())
        if (t->isActive()) running << QString::number(t->interval());
      return running.join(u',');
    };
    QVERIFY(probe(app).refresh_timer()->isActive());

    app.toggle_visibility();
    QVERIFY(app.card()->isHidden());
    QCOMPARE(running_timers(), QString());
    // A refresh while hidden (the settings applied, a change of form) sets
    // no tick either.
    h.now = make_moment(2025, 3, 12, 14, 30);
    app.update_loop();
    app.toggle_mini();
    app.toggle_mini();
    QCOMPARE(running_timers(), QString());
    h.settle();
    QCOMPARE(running_timers(), QString());

    // An hour later: 18,000.2 paid seconds make 71,771.13 won; the next is
    // due 217.6 ms later, the month's next (875,598.88 won now) in 30 ms.
    h.now = make_moment(2025, 3, 12, 15, 0, 0, 200000);
    const ui::MainWindowProbe card = h.card();
    PaintLog painted(app.card());
    app.toggle_visibility();
    const QStringList current{"15:00:00", "71,771", "퇴근까지 02:59:59", "₩71,771"};
    const QStringList shown{text(card.clock_label()), text(card.today_amount_label()),
                            text(card.time_label()), text(card.mini_amount_label())};
    QCOMPARE(shown, current);
    QVERIFY(QTest::qWaitForWindowExposed(app.card()));
    h.settle();
    ui::FigureView* first_seen = mini ? card.mini_amount_label() : card.clock_label();
    QVERIFY(painted.first.contains(first_seen));
    for (auto [figure, first_text] : painted.first.asKeyValueRange())
      QVERIFY2(first_text == text(figure), qPrintable(first_text + " before " + text(figure)));
    QVERIFY(probe(app).refresh_timer()->isActive());
    // The card's month inside the 100 ms floor; the strip's own amount.
    QCOMPARE(app.next_tick_in().count(), mini ? 218 : 100);
  }

  void link_turns_gold_under_the_pointer() {
    AppHarness h;
    h.start();
    auto* link = h.card().banner_label();
    // The events the window system's pointer brings, through the widget's
    // own event dispatch.
    const QPointF inside = link->rect().center();
    QEnterEvent enter(inside, link->mapTo(link->window(), inside), link->mapToGlobal(inside));
    QCoreApplication::sendEvent(link, &enter);
    QCOMPARE(link->palette().color(QPalette::WindowText), ui::colour(ui::GOLD));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(link, &leave);
    QCOMPARE(link->palette().color(QPalette::WindowText), ui::colour(ui::INK_DIM));
  }

  void link_press_opens_the_blog_and_leaves_the_widget_alone() {
    AppHarness h;
    Coinlark& app = h.start();
    UrlCatcher browser;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
    const QRect before = app.card()->geometry();
    QTest::mousePress(h.card().banner_label(), Qt::LeftButton);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(browser.opened.size(), 1);
    QCOMPARE(browser.opened[0].scheme(), QStringLiteral("https"));
    QVERIFY(h.card().banner_label()->text().endsWith(browser.opened[0].host()));
    QCOMPARE(app.card()->geometry(), before);
    QVERIFY(!app.card()->isHidden());
  }
};

QTEST_MAIN(WidgetTest)
#include "widget_test.moc"
