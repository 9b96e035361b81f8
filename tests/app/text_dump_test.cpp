// The optional record of the card's texts (COINLARK_DUMP_TEXTS): one line at
// the first refresh and one whenever the minute changes, holding the moment
// the refresh read and every text as the card shows it.
#include <QFile>
#include <QTest>
#include <chrono>

#include "app_fixture.h"

using namespace coinlark;
using namespace coinlark::testing;
using namespace std::chrono_literals;

namespace {

QStringList lines_of(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList out = QString::fromUtf8(f.readAll()).split(u'\n');
  if (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
  return out;
}

QStringList shown(const ui::MainWindow& w) {
  const ui::MainWindowProbe r(w);
  return {r.clock_label()->text(),        r.status_label()->text(),
          r.today_amount_label()->text(), r.mini_amount_label()->text(),
          r.month_amount_label()->text(), r.month_hours_label()->text(),
          r.pct_label()->text(),          r.time_label()->text(),
          r.date_label()->text(),         r.hourly_label()->text()};
}

}  // namespace

class TextDumpTest : public QObject {
  Q_OBJECT
 private slots:
  void one_line_per_minute_with_the_moment_and_every_text() {
    AppHarness h;
    h.write_settings(MONTHLY_3M);
    const QString path = h.dir.filePath(QStringLiteral("texts.tsv"));
    qputenv("COINLARK_DUMP_TEXTS", path.toUtf8());
    h.now = make_moment(2025, 3, 31, 23, 59, 0, 250000);
    Coinlark& app = h.start();
    qunsetenv("COINLARK_DUMP_TEXTS");

    QStringList expected{QStringLiteral("2025-03-31T23:59:00.250000\t") +
                         shown(*app.card()).join(u'\t')};
    // The rest of the minute adds nothing; the next minute, on the first of
    // the next month, adds one line.
    for (int i = 0; i < 597; ++i) {
      h.now += 100ms;
      app.update_loop();
    }
    QCOMPARE(lines_of(path), expected);
    h.now = make_moment(2025, 4, 1, 0, 0, 0, 7);
    app.update_loop();
    expected << QStringLiteral("2025-04-01T00:00:00.000007\t") + shown(*app.card()).join(u'\t');
    QCOMPARE(lines_of(path), expected);
    QCOMPARE(h.card().date_label()->text(), QStringLiteral("4월 1일(화)"));

#ifndef Q_OS_WIN
    // Windows has no such bits (Qt reads only the read-only flag there); the
    // file is in a folder of the user's own.
    QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
#endif
  }
};

QTEST_MAIN(TextDumpTest)
#include "text_dump_test.moc"
