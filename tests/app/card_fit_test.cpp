// Every figure on the card is shown whole: for the salaries people have
// (from the first start's 0 to the largest amount accepted, negative ones
// too) at the moments when figures are longest, in both forms. Run at 100 %,
// 125 %, 150 % and 200 % (see CMakeLists.txt).
#include <QFontMetricsF>
#include <QLabel>
#include <QTest>

#include "app_fixture.h"
#include "engine/schedule.h"

using namespace coinlark;
using namespace coinlark::testing;

namespace {

std::string settings(const char* mode, double amount, const char* start = "09:00",
                     const char* end = "18:00") {
  return std::string("{\"salary_mode\": \"") + mode +
         "\", \"salary_amount\": " + QByteArray::number(amount, 'g', 17).toStdString() +
         ", \"work_start\": \"" + start + "\", \"work_end\": \"" + end + "\"}";
}

// The labels that show live values, with what each shows.
std::vector<ui::FigureView*> live_labels(ui::MainWindow& w) {
  const ui::MainWindowProbe card(w);
  return {card.clock_label(),        card.status_label(), card.today_amount_label(),
          card.month_amount_label(), card.pct_label(),    card.time_label(),
          card.month_hours_label(),  card.hourly_label(), card.date_label(),
          card.mini_amount_label()};
}

QRect in_window(QWidget* w, QWidget* window) {
  return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// The "₩" sign of each amount: the gold labels of the body, left to right.
std::vector<QLabel*> won_signs(ui::MainWindow& w) {
  std::vector<QLabel*> signs;
  const ui::MainWindowProbe card(w);
  for (QLabel* l : card.body()->findChildren<QLabel*>())
    if (l->text() == QStringLiteral("₩")) signs.push_back(l);
  std::sort(signs.begin(), signs.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
  return signs;
}

void check_whole(ui::MainWindow& w) {
  // Inside the card's outline.
  const QRect inside = w.rect().adjusted(1, 1, -1, -1);
  for (ui::FigureView* l : live_labels(w)) {
    if (!l->isVisibleTo(&w)) continue;
    const QString what = l->accessibleDescription() + QStringLiteral(": ") + l->text();
    QVERIFY2(inside.contains(in_window(l, &w)), qPrintable(what));
    const qreal advance = QFontMetricsF(l->font(), l).horizontalAdvance(l->text());
    QVERIFY2(l->contentsRect().width() >= advance,
             qPrintable(
                 what +
                 QStringLiteral(" needs %1, has %2").arg(advance).arg(l->contentsRect().width())));
  }
}

}  // namespace

class CardFitTest : public QObject {
  Q_OBJECT
 private slots:
  void figures_are_whole_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QDateTime>("at");
    // Ordinary salaries fit at the card's own sizes.
    QTest::addColumn<bool>("ordinary");
    const QDateTime friday_evening(QDate(2025, 3, 14), QTime(17, 0));
    const QDateTime month_end_evening(QDate(2025, 3, 31), QTime(17, 59, 59));
    const QDateTime month_end_night(QDate(2025, 3, 31), QTime(23, 59, 59));
    const QDateTime first_morning(QDate(2025, 3, 3), QTime(9, 0, 1));
    struct Salary {
      const char* name;
      std::string file;
      bool ordinary;
    };
    const Salary salaries[] = {
        {"first start", "{}", true},
        {"3,000,000 a month", settings("monthly", 3e6), true},
        {"5,000,000 a month", settings("monthly", 5e6), true},
        {"150,000,000 a year", settings("annual", 1.5e8), true},
        {"-30,000,000 a month", settings("monthly", -3e7), false},
        {"10,000,000,000 a month", settings("monthly", 1e10), false},
        {"the largest a month", settings("monthly", MAX_SALARY_AMOUNT), false},
        {"the largest, negative", settings("monthly", -MAX_SALARY_AMOUNT), false},
        // The longest day there is: every figure at its longest.
        {"the largest, negative, all day",
         settings("monthly", -MAX_SALARY_AMOUNT, "00:00", "23:59"), false},
    };
    for (const Salary& s : salaries)
      for (const auto& [when, at] : {std::pair{"friday 17:00", friday_evening},
                                     std::pair{"31st 17:59:59", month_end_evening},
                                     std::pair{"31st 23:59:59", month_end_night},
                                     std::pair{"monday 09:00:01", first_morning}})
        QTest::addRow("%s, %s", s.name, when) << QString::fromStdString(s.file) << at << s.ordinary;
  }
  void figures_are_whole() {
    QFETCH(QString, file);
    QFETCH(QDateTime, at);
    QFETCH(bool, ordinary);
    AppHarness h;
    h.write_settings(file.toStdString());
    h.now = make_moment(at.date().year(), at.date().month(), at.date().day(), at.time().hour(),
                        at.time().minute(), at.time().second());
    Coinlark& app = h.start();
    QVERIFY(QTest::qWaitForWindowExposed(app.card()));
    h.settle();
    QVERIFY(h.messages.empty());
    ui::MainWindow& w = *app.card();
    const ui::MainWindowProbe card(w);

    check_whole(w);
    // Each sign right against its figure, and nothing over the divider.
    const auto signs = won_signs(w);
    QCOMPARE(signs.size(), std::size_t{2});
    QCOMPARE(signs[0]->geometry().right() + 1, card.today_amount_label()->x());
    QCOMPARE(signs[1]->geometry().right() + 1, card.month_amount_label()->x());
    QVERIFY(card.today_amount_label()->geometry().right() + 16 < signs[1]->x());
    if (ordinary) {
      QCOMPARE(card.today_amount_label()->font().pointSize(), 26);
      QCOMPARE(card.month_amount_label()->font().pointSize(), 15);
    }
    // Today's figure is never drawn smaller than the month's.
    QVERIFY(QFontInfo(card.today_amount_label()->font()).pixelSize() >=
            QFontInfo(card.month_amount_label()->font()).pixelSize());

    app.toggle_mini();
    h.settle();
    check_whole(w);
    QVERIFY(in_window(card.mini_amount_label(), &w).right() < in_window(card.min_btn(), &w).left());
  }

  // A figure drawn smaller while it is long takes its own size again once
  // it is short: after a large salary, the ordinary one is shown as usual.
  void a_short_figure_gets_its_size_back() {
    AppHarness h;
    h.write_settings(settings("monthly", MAX_SALARY_AMOUNT));
    h.now = make_moment(2025, 3, 31, 17, 59, 59);
    Coinlark& app = h.start();
    QVERIFY(QTest::qWaitForWindowExposed(app.card()));
    h.settle();
    ui::MainWindow& w = *app.card();
    const ui::MainWindowProbe card(w);
    QVERIFY(QFontInfo(card.today_amount_label()->font()).pointSize() < 26);

    Config ordinary = probe(app).cfg();
    ordinary["salary_amount"] = 3000000.0;
    QVERIFY(app.use_settings(ordinary));
    h.settle();
    QCOMPARE(card.today_amount_label()->font().pointSize(), 26);
    QCOMPARE(card.month_amount_label()->font().pointSize(), 15);
    QCOMPARE(card.mini_amount_label()->font().pointSize(), 11);
    QCOMPARE(card.hourly_label()->font().pointSize(), 9);
    check_whole(w);
  }
};

QTEST_MAIN(CardFitTest)
#include "card_fit_test.moc"
