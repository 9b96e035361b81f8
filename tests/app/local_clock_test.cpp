// The local reading of the clock: the zone's offset is asked once a minute,
// so the reading must still turn exactly at a change of daylight saving
// time and agree with Qt's own conversion everywhere else.
#include <QDateTime>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <random>

#include "app/wall_clock.h"

using namespace coinlark;
using namespace std::chrono;

namespace {

using Utc = sys_time<microseconds>;

Utc utc(int y, unsigned mo, unsigned d, int h, int mi, int s, int us) {
  return Utc{sys_days{year_month_day{year{y}, month{mo}, day{d}}}.time_since_epoch()} + hours{h} +
         minutes{mi} + seconds{s} + microseconds{us};
}

// Whether the clock now reads in zone `tz`. Linux's C library takes the
// zone's name from TZ. Windows' C runtime reads only its own form there
// ("CET-1CEST", with the United States' rules), so the zone is Windows' own,
// chosen for the whole program before it starts (under Wine from the TZ the
// program is started with, tests/app/CMakeLists.txt): TZ is cleared so that
// the runtime asks Windows, and a case runs in the zone the program has.
bool use_zone(const char* tz) {
#ifdef Q_OS_WIN
  qunsetenv("TZ");
#else
  qputenv("TZ", tz);
#endif
  tzset();
  // 2025-07-01 00:00 UTC; Seoul is 9 hours ahead all year, Berlin 2 in summer.
  const int offset = QDateTime::fromSecsSinceEpoch(1751328000).offsetFromUtc();
  return offset == (QByteArray(tz) == "Asia/Seoul" ? 9 * 3600 : 2 * 3600);
}

// Qt's answer, taken apart and put together again: the way the reading was
// built before the offset was kept.
Moment by_qt(Utc t) {
  const auto secs = floor<seconds>(t);
  const QDateTime local = QDateTime::fromSecsSinceEpoch(secs.time_since_epoch().count());
  const QDate d = local.date();
  const QTime tm = local.time();
  return make_moment(d.year(), static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()),
                     tm.hour(), tm.minute(), tm.second(), static_cast<int>((t - secs).count()));
}

}  // namespace

class LocalClockTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanupTestCase() {
    qunsetenv("TZ");
    tzset();
  }

  void turns_exactly_at_daylight_saving_changes_data() {
    QTest::addColumn<qint64>("before_utc_us");
    QTest::addColumn<qint64>("after_utc_us");
    QTest::addColumn<int>("jump_minutes");
    // Berlin: 30 March 2025, 02:00 becomes 03:00; 26 October, 03:00 becomes
    // 02:00; both at 01:00 UTC.
    QTest::newRow("spring")
        << qint64{utc(2025, 3, 30, 0, 59, 59, 999999).time_since_epoch().count()}
        << qint64{utc(2025, 3, 30, 1, 0, 0, 1).time_since_epoch().count()} << 60;
    QTest::newRow("autumn")
        << qint64{utc(2025, 10, 26, 0, 59, 59, 999999).time_since_epoch().count()}
        << qint64{utc(2025, 10, 26, 1, 0, 0, 1).time_since_epoch().count()} << -60;
  }
  void turns_exactly_at_daylight_saving_changes() {
    QFETCH(qint64, before_utc_us);
    QFETCH(qint64, after_utc_us);
    QFETCH(int, jump_minutes);
    if (!use_zone("Europe/Berlin")) QSKIP("the program does not run in Europe/Berlin");
    const Utc before{microseconds{before_utc_us}};
    const Utc after{microseconds{after_utc_us}};
    WallClock clock;
    const Moment a = clock.local_at(before);
    const Moment b = clock.local_at(after);
    QCOMPARE(a, by_qt(before));
    QCOMPARE(b, by_qt(after));
    QCOMPARE((b - a).count(), 2 + minutes{jump_minutes} / microseconds{1});
  }

  void agrees_with_qt_over_a_year_data() {
    QTest::addColumn<QByteArray>("tz");
    QTest::newRow("Asia/Seoul") << QByteArray("Asia/Seoul");
    QTest::newRow("Europe/Berlin") << QByteArray("Europe/Berlin");
  }
  void agrees_with_qt_over_a_year() {
    QFETCH(QByteArray, tz);
    if (!use_zone(tz.constData())) QSKIP("the program does not run in this zone");
    std::mt19937_64 rng(42);
    std::uniform_int_distribution<long long> us(0, 366LL * 86400 * 1000000);
    const Utc start = utc(2025, 1, 1, 0, 0, 0, 0);
    WallClock clock;
    for (int i = 0; i < 2000; ++i) {
      const Utc t = start + microseconds{us(rng)};
      // Also the moment a tenth of a second later, in the same minute or not.
      for (const Utc u : {t, t + milliseconds{100}})
        QVERIFY2(clock.local_at(u) == by_qt(u), tz.constData());
    }
  }
};

QTEST_MAIN(LocalClockTest)
#include "local_clock_test.moc"
