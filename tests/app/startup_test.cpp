// Start-up with settings a hand-edited file may hold: the widget runs on the
// defaults for what it cannot use, says so once, and leaves the file alone.
#include <QTest>

#include "app_fixture.h"

using namespace coinlark;
using namespace coinlark::testing;

class StartupTest : public QObject {
  Q_OBJECT
 private slots:
  void unusable_values_run_on_defaults_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("time not HH:MM")
        << R"({"salary_amount": 3000000.0, "work_start": "9시", "note": [1, {"a": "가"}]})"
        << QStringList{"work_start"};
    QTest::newRow("time not a text")
        << R"({"salary_amount": 3000000.0, "lunch_end": 1300})" << QStringList{"lunch_end"};
    QTest::newRow("amount a text")
        << R"({"salary_amount": "3000000"})" << QStringList{"salary_amount"};
    QTest::newRow("amount null") << R"({"salary_amount": null})" << QStringList{"salary_amount"};
    QTest::newRow("amount too large")
        << R"({"salary_amount": 1e308, "work_start": "00:00", "work_end": "23:59",
              "lunch_start": "23:59", "lunch_end": "00:00"})"
        << QStringList{"salary_amount"};
    QTest::newRow("several") << R"({"salary_amount": [], "work_end": "25:00"})"
                             << QStringList{"work_end", "salary_amount"};
  }
  void unusable_values_run_on_defaults() {
    QFETCH(QString, file);
    QFETCH(QStringList, keys);
    AppHarness h;
    h.write_settings(file.toStdString());
    Coinlark& app = h.start();
    h.settle();
    QCOMPARE(h.messages.size(), std::size_t{1});
    QCOMPARE(h.messages[0].kind, ui::MessageKind::Warning);
    for (const QString& k : keys) {
      QVERIFY2(h.messages[0].text.contains(k), qPrintable(h.messages[0].text));
      QVERIFY(app.cfg[k.toStdString()] == DEFAULT_CONFIG[k.toStdString()]);
    }
    QVERIFY(h.messages[0].text.contains(QString::fromStdString(locations().CONFIG_PATH.string())));
    QCOMPARE(h.settings_text(), file.toStdString());  // not rewritten
    // Whatever else the file held stays, so the next save loses nothing.
    const Config original = Config::parse(file.toStdString());
    for (const auto& [key, value] : original.items())
      if (!keys.contains(QString::fromStdString(key))) QVERIFY(app.cfg[key] == value);
    QVERIFY(!app.root->today_amount_label->text().isEmpty());
  }

  void good_file_starts_silently() {
    AppHarness h;
    h.write_settings(MONTHLY_3M);
    Coinlark& app = h.start();
    h.settle();
    QVERIFY(h.messages.empty());
    QCOMPARE(app.root->hourly_label->text(), QStringLiteral("시급 14,354원"));
  }

  void missing_file_uses_defaults_and_writes_nothing() {
    AppHarness h;
    Coinlark& app = h.start();
    h.settle();
    QVERIFY(h.messages.empty());
    QVERIFY(app.cfg == DEFAULT_CONFIG);
    QVERIFY(!std::filesystem::exists(locations().CONFIG_PATH));
    QVERIFY(std::filesystem::is_directory(locations().CONFIG_DIR));
  }

  void first_tick_runs_before_the_event_loop() {
    AppHarness h;
    h.write_settings(MONTHLY_3M);
    Coinlark& app = h.start();
    // No event has been dispatched yet.
    QCOMPARE(app.root->clock_label->text(), QStringLiteral("14:00:00"));
    QCOMPARE(app.root->status_label->text(), QStringLiteral("근무 중"));
  }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
