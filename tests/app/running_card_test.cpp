// The card while it runs: figures that change because the settings or the
// calendar did, not because a second went by.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app_fixture.h"

using namespace coinlark;
using namespace coinlark::testing;

namespace {

// The settings window's field that `caption` labels, found as a screen
// reader finds it.
QLineEdit* field(QWidget* dialog, const QString& caption) {
  for (QLabel* l : dialog->findChildren<QLabel*>())
    if (l->text() == caption) return qobject_cast<QLineEdit*>(l->buddy());
  return nullptr;
}

QPushButton* button(QWidget* dialog, const QString& text) {
  for (QPushButton* b : dialog->findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

}  // namespace

class RunningCardTest : public QObject {
  Q_OBJECT
 private slots:
  // "적용하기" puts the new figures on the card at once, not at the next
  // wake of the tick, which the old figures set.
  void applied_settings_are_on_the_card_at_once() {
    AppHarness h;
    h.write_settings(MONTHLY_3M);  // Wednesday 12 March 2025, 14:00
    Coinlark& app = h.start();
    h.settle();
    QCOMPARE(h.card().today_amount_label()->text(), QStringLiteral("57,416"));
    QCOMPARE(h.card().month_amount_label()->text(), QStringLiteral("861,244"));
    QCOMPARE(h.card().pct_label()->text(), QStringLiteral("50%"));

    app.open_settings();
    QWidget* dialog = app.settings_window();
    QLineEdit* amount = field(dialog, QStringLiteral("금액(원)"));
    QLineEdit* start = field(dialog, QStringLiteral("출근 시간 (HH:MM)"));
    QPushButton* apply = button(dialog, QStringLiteral("적용하기"));
    QVERIFY(amount && start && apply);
    amount->setText(QStringLiteral("6000000"));
    start->setText(QStringLiteral("10:00"));
    // click() runs the apply before anything else: no tick can come between.
    apply->click();

    // 6,000,000 / 209 won an hour over a 7-hour day: 3 hours today,
    // 7 full days before it.
    QCOMPARE(h.card().today_amount_label()->text(), QStringLiteral("86,124"));
    QCOMPARE(h.card().month_amount_label()->text(), QStringLiteral("1,492,822"));
    QCOMPARE(h.card().month_hours_label()->text(), QStringLiteral("52시간 0분"));
    QCOMPARE(h.card().pct_label()->text(), QStringLiteral("43%"));
    QCOMPARE(h.card().last_pct(), 300.0 / 7);
    QCOMPARE(h.card().hourly_label()->text(), QStringLiteral("시급 28,708원"));
    h.settle();
    QVERIFY(!app.settings_window());
    QVERIFY(h.messages.empty());
  }

  // Past the last evening of a month the running card starts the new
  // month from nothing, and from then on the month holds only its own days.
  void the_month_starts_again_on_the_first() {
    AppHarness h;
    h.write_settings(MONTHLY_3M);
    h.now = make_moment(2025, 3, 31, 17, 0);  // a Monday, 20 weekdays before it
    Coinlark& app = h.start();
    QCOMPARE(h.card().month_amount_label()->text(), QStringLiteral("2,397,129"));
    QCOMPARE(h.card().month_hours_label()->text(), QStringLiteral("167시간 0분"));

    h.now = make_moment(2025, 4, 1, 8, 0);
    app.update_loop();
    QCOMPARE(h.card().date_label()->text(), QStringLiteral("4월 1일(화)"));
    QCOMPARE(h.card().status_label()->text(), QStringLiteral("출근 전"));
    QCOMPARE(h.card().month_amount_label()->text(), QStringLiteral("0"));
    QCOMPARE(h.card().month_hours_label()->text(), QStringLiteral("0시간 0분"));

    h.now = make_moment(2025, 4, 1, 10, 0);
    app.update_loop();
    QCOMPARE(h.card().today_amount_label()->text(), QStringLiteral("14,354"));
    QCOMPARE(h.card().month_amount_label()->text(), QStringLiteral("14,354"));
    QCOMPARE(h.card().month_hours_label()->text(), QStringLiteral("1시간 0분"));
  }
};

QTEST_MAIN(RunningCardTest)
#include "running_card_test.moc"
