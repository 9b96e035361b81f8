// Start-up with settings a hand-edited file may hold: the widget runs on the
// defaults for what it cannot use, says so once, and leaves the file alone.
#include <QTest>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "app_fixture.h"

using namespace coinlark;
using namespace coinlark::testing;

// Settings fall into three groups here: a readable file with unusable values gives one warning, a
// file that cannot be read at all gives none, and a good or absent file gives none either. In
// every group the start itself must write nothing to the settings path.
class StartupTest : public QObject {
  Q_OBJECT
 private slots:
  // "keys" lists what must be named in the message and replaced by its default. Any other key in
  // the file must come through unchanged, which is why some rows carry a "note" or a valid time
  // besides the bad value.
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
    QTest::newRow("time out of range")
        << R"({"salary_amount": 3000000.0, "lunch_start": "12:60"})" << QStringList{"lunch_start"};
    QTest::newRow("time empty") << R"({"work_start": ""})" << QStringList{"work_start"};
    QTest::newRow("time null") << R"({"work_end": null})" << QStringList{"work_end"};
    // A JSON true must not pass for the number 1.
    QTest::newRow("amount true") << R"({"salary_amount": true})" << QStringList{"salary_amount"};
    QTest::newRow("amount an object")
        << R"({"salary_amount": {"won": 3000000}})" << QStringList{"salary_amount"};
    QTest::newRow("amount too large, negative")
        << R"({"salary_amount": -1e308, "work_start": "00:00", "work_end": "23:59",
              "lunch_start": "23:59", "lunch_end": "00:00"})"
        << QStringList{"salary_amount"};
    // Finite and harmless to calculate with, but above the 1e15 that the settings window accepts
    // too.
    QTest::newRow("amount beyond the largest salary")
        << R"({"salary_amount": 1.5e15})" << QStringList{"salary_amount"};
    // Two bad keys still give one message that names both. Their order in this list does not
    // matter, as each is looked for separately.
    QTest::newRow("several") << R"({"salary_amount": [], "work_end": "25:00"})"
                             << QStringList{"work_end", "salary_amount"};
    // Values JSON allows but no figure can be built from, which the reader
    // keeps as the file's text.
    QTest::newRow("amount beyond a double")
        << R"({"salary_amount": 1e400, "work_start": "08:00", "note": "x"})"
        << QStringList{"salary_amount"};
    QTest::newRow("half surrogate pairs")
        << R"({"salary_mode": "annual\ud800", "salary_amount": 3000000.0, "work_end": "\udc00",
              "work_start": "08:00", "note": "x"})"
        << QStringList{"salary_mode", "work_end"};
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
      // Only the keys at fault go back to their defaults, and only in memory.
      QVERIFY(probe(app).cfg()[k.toStdString()] == DEFAULT_CONFIG[k.toStdString()]);
    }
    QVERIFY(h.messages[0].text.contains(QString::fromStdString(locations().CONFIG_PATH.string())));
    QCOMPARE(h.settings_text(), file.toStdString());  // not rewritten
    // Whatever else the file held stays, so the next save loses nothing.
    const std::optional<Config> original = read_config_text(file.toStdString());
    QVERIFY(original);
    // Reads the same text once more and goes through its keys, so unknown ones such as "note" are
    // checked as well. original is a named variable because items() refers to it throughout the
    // loop.
    for (const auto& [key, value] : original->items())
      if (!keys.contains(QString::fromStdString(key))) QVERIFY(probe(app).cfg()[key] == value);
    QVERIFY(!h.card().today_amount_label()->text().isEmpty());
  }

  // Files the reader cannot take at all: the widget runs on the defaults,
  // silently, and leaves the file exactly as it was for the user to mend.
  void damaged_file_runs_on_defaults_and_stays_as_it_was_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    // The first 30 bytes of a good file, which end before the object is closed. MONTHLY_3M must
    // stay longer than that for the row to mean anything.
    QTest::newRow("cut off mid-save") << QByteArray(MONTHLY_3M.data(), 30);
    // The text after the mark is valid, so the mark alone makes the file unreadable here.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF") + MONTHLY_3M.c_str();
    // This row and the next two are valid JSON, but settings need an object at the top.
    QTest::newRow("array") << QByteArray("[3000000]");
    QTest::newRow("number") << QByteArray("3000000");
    QTest::newRow("string") << QByteArray("\"monthly\"");
    // E9 is é in Latin-1. In UTF-8 it opens a sequence of three bytes, and the quote after it
    // cannot continue one.
    QTest::newRow("not UTF-8") << QByteArray(
        "{\"salary_amount\": 3000000.0, \"note\": \"caf\xE9\"}");
    const QString json = QString::fromStdString(MONTHLY_3M);
    // Two bytes for each UTF-16 unit, with no byte-order mark. QByteArray copies them, so the row
    // does not depend on json afterwards.
    QTest::newRow("UTF-16") << QByteArray(reinterpret_cast<const char*>(json.utf16()),
                                          json.size() * 2);
    // The length is given because a zero byte would otherwise end the text at once.
    QTest::newRow("zero bytes") << QByteArray(4096, '\0');
    QTest::newRow("NaN") << QByteArray("{\"salary_amount\": NaN}");
  }
  void damaged_file_runs_on_defaults_and_stays_as_it_was() {
    QFETCH(QByteArray, bytes);
    AppHarness h;
    h.write_settings(bytes.toStdString());
    Coinlark& app = h.start();
    // Three further seconds of running, since a later tick must not save the defaults over the
    // file or complain late.
    for (int i = 0; i < 3; ++i) {
      h.now += std::chrono::seconds(1);
      app.update_loop();
      h.settle();
    }
    QVERIFY(probe(app).cfg() == DEFAULT_CONFIG);
    QVERIFY(h.messages.empty());
    QCOMPARE(h.card().today_amount_label()->text(), QStringLiteral("0"));
    // Compared as bytes, because several rows are not text that could be decoded.
    QCOMPARE(QByteArray::fromStdString(h.settings_text()), bytes);
  }

  void folder_at_the_settings_path_runs_on_defaults_and_stays() {
    AppHarness h;
    std::filesystem::create_directory(locations().CONFIG_PATH);
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the program starts. The file inside shows whether the folder was removed and made again.
    std::ofstream(locations().CONFIG_PATH / "inside") << "kept";
    Coinlark& app = h.start();
    h.settle();
    QVERIFY(probe(app).cfg() == DEFAULT_CONFIG);
    QVERIFY(h.messages.empty());
    QVERIFY(std::filesystem::is_directory(locations().CONFIG_PATH));
    std::ifstream in(locations().CONFIG_PATH / "inside");
    std::string kept;
    in >> kept;
    QCOMPARE(kept, std::string("kept"));
  }

  // A usable file, or none: no message, the first tick on the card before
  // the event loop has run, and the settings folder left as it was.
  void clean_start_data() {
    QTest::addColumn<bool>("file");
    QTest::addColumn<QString>("hourly");
    QTest::addColumn<QString>("today");
    // 3,000,000 / 209 = 14,354.07 won an hour. At 14:00 four hours are worked, 9 to 14 less lunch,
    // which makes 57,416.
    QTest::newRow("3,000,000 a month")
        << true << QStringLiteral("시급 14,354원") << QStringLiteral("57,416");
    QTest::newRow("no file, the defaults")
        << false << QStringLiteral("시급 0원") << QStringLiteral("0");
  }
  void clean_start() {
    QFETCH(bool, file);
    QFETCH(QString, hourly);
    QFETCH(QString, today);
    AppHarness h;
    if (file) h.write_settings(MONTHLY_3M);
    // start() must make the first tick itself: the checks before settle() fail if the figures wait
    // for a timer.
    Coinlark& app = h.start();
    // No event has been dispatched yet.
    QCOMPARE(h.card().clock_label()->text(), QStringLiteral("14:00:00"));
    QCOMPARE(h.card().status_label()->text(), QStringLiteral("근무 중"));
    QCOMPARE(h.card().today_amount_label()->text(), today);
    QCOMPARE(h.card().hourly_label()->text(), hourly);
    h.settle();
    QVERIFY(h.messages.empty());
    if (file) {
      QCOMPARE(h.settings_text(), MONTHLY_3M);
    } else {
      QVERIFY(probe(app).cfg() == DEFAULT_CONFIG);
      // Without a file the defaults live in memory only; starting does not write them out.
      QVERIFY(!std::filesystem::exists(locations().CONFIG_PATH));
      QVERIFY(std::filesystem::is_directory(locations().CONFIG_DIR));
    }
  }
};

// The one QApplication serves all rows, while each row has its own harness.
QTEST_MAIN(StartupTest)
#include "startup_test.moc"
