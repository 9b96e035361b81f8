// The settings window: what apply stores and saves, what it refuses, and
// how the window behaves when pressed again or closed.
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app_fixture.h"
#include "settings/locations.h"
#include "settings_dialog_probe.h"
#include "ui/palette.h"
#include "ui/qt_texts.h"

using namespace coinlark;
using namespace coinlark::testing;

namespace {

// Replaces the amount and the four time texts and applies nothing; the caller does that. times
// needs at least four entries, in the order work start, work end, lunch start, lunch end, since
// they are read by index.
void fill(ui::SettingsDialog* dialog, const QString& amount, const QStringList& times) {
  const ui::SettingsDialogProbe d(*dialog);
  d.amount_entry()->setText(amount);
  for (int i = 0; i < 4; ++i) d.time_entries()[static_cast<std::size_t>(i)]->setText(times[i]);
}

// A working day of nine hours less one for lunch, in the order that fill() expects. Valid as it
// stands, so a test using it can put any refusal down to the amount.
const QStringList DEFAULT_TIMES{"09:00", "18:00", "12:00", "13:00"};

// Relative luminance as WCAG defines it: each channel, 0 to 1, is made linear and then weighted by
// how bright the eye finds it. The weights add up to 1, so black gives 0 and white gives 1.
double luminance(QColor c) {
  const auto channel = [](double v) {
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The order of the two colours does not matter, because the lighter is put on top. Equal colours
// give 1, the least possible; black on white gives 1.05 / 0.05 = 21.
double contrast(QColor a, QColor b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast against the card anywhere on a radio button's
// indicator (its ring, and its dot when chosen), and at its centre.
struct Indicator {
  // The highest value over the whole indicator, its centre included, so it is never below centre.
  double ring;
  // One pixel only, which tells a painted dot from an empty ring.
  double centre;
};
// Measures what is really painted: the style says where the indicator lies, and a grab of the
// widget supplies the pixels. The option serves only to find the rectangle, so it need not carry
// the checked state. The rectangle is in widget coordinates and the image in device pixels; the
// two agree at a device pixel ratio of 1.
Indicator indicator_of(QRadioButton* r) {
  QStyleOptionButton opt;
  opt.initFrom(r);
  const QRect box = r->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, r);
  const QImage img = r->grab().toImage();
  const QColor card = ui::colour(ui::CARD);
  // The ring starts at 1.0, the contrast of a colour with itself, so an indicator that cannot be
  // told from the card ends at exactly that.
  Indicator out{1.0, contrast(img.pixelColor(box.center()), card)};
  // QRect's right and bottom are the last pixels inside it, hence <=; with < the outermost row and
  // column of the ring would be missed.
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x)
      out.ring = std::max(out.ring, contrast(img.pixelColor(x, y), card));
  return out;
}

}  // namespace

// Each test that needs the program builds its own AppHarness, so settings, messages and windows do
// not carry over. Input goes in through the probe, and the outcome is read from four places: the
// card, the harness's messages, the configuration in memory and the settings file.
class SettingsDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void window_properties_and_prefill() {
    AppHarness h;
    // The values are chosen to show how the fields are filled: 3000000.7 appears as 3000000, so
    // the fraction is cut off and not rounded up, and "9:5" appears as written, not as "09:05".
    h.write_settings(
        "{\"salary_mode\": \"annual\", \"salary_amount\": 3000000.7, \"work_start\": \"9:5\"}");
    Coinlark& app = h.start();
    app.open_settings();
    QVERIFY(app.settings_window());
    const ui::SettingsDialogProbe d(*app.settings_window());
    QCOMPARE(app.settings_window()->windowTitle(), QStringLiteral("설정"));
    QCOMPARE(app.settings_window()->size(), QSize(320, 480));
    QCOMPARE(app.settings_window()->minimumSize(), QSize(300, 420));
    QVERIFY(app.settings_window()->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!app.settings_window()->isModal());
    // As a child of the card the dialog is also deleted with it, if it is still open then.
    QCOMPARE(app.settings_window()->parentWidget(), app.card());
    QCOMPARE(d.amount_entry()->text(), QStringLiteral("3000000"));
    QCOMPARE(d.time_entries()[0]->text(), QStringLiteral("9:5"));
    QVERIFY(d.annual_radio()->isChecked());
    QVERIFY(!d.monthly_radio()->isChecked());
  }

  // The ring of the button not chosen can be seen on the card (3:1, the
  // least a control's outline needs); the chosen one is marked at its centre.
  void both_radio_buttons_can_be_seen() {
    AppHarness h;
    h.write_settings(MONTHLY_3M);
    Coinlark& app = h.start();
    app.open_settings();
    const ui::SettingsDialogProbe d(*app.settings_window());
    // MONTHLY_3M chooses the monthly button, which leaves the annual one as the example of a
    // button not chosen.
    const Indicator chosen = indicator_of(d.monthly_radio());
    const Indicator other = indicator_of(d.annual_radio());
    QVERIFY2(other.ring >= 3.0, qPrintable(QString::number(other.ring)));
    QVERIFY2(chosen.centre >= 3.0, qPrintable(QString::number(chosen.centre)));
    // The upper bound matters as much as the lower ones: a dot painted in both states would pass
    // the two checks above, yet nobody could tell which button is chosen.
    QVERIFY2(other.centre < 1.5, qPrintable(QString::number(other.centre)));
  }

  // Qt's own words in the boxes are Korean like the rest: a box's button
  // reads "확인", not "OK".
  void message_boxes_speak_korean() {
    QVERIFY(ui::install_korean_qt_texts());
    // The box is built but never shown, so the test waits for no answer.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("입력 오류"), QStringLiteral("-"),
                    QMessageBox::Ok);
    QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("확인"));
  }

  // Follows one apply from a real click to the card, the file and the derived figures. It starts
  // without a settings file, so the hourly figure is 0 until then.
  void apply_stores_saves_and_updates_caption() {
    AppHarness h;
    Coinlark& app = h.start();
    QCOMPARE(h.card().hourly_label()->text(), QStringLiteral("시급 0원"));
    app.open_settings();
    const ui::SettingsDialogProbe d(*app.settings_window());
    d.annual_radio()->setChecked(true);
    // Blanks around an entry are trimmed, while those inside a time are accepted and kept: " 9:5 "
    // is stored as "9:5", but "9 : 05" stays as typed.
    fill(app.settings_window(), QStringLiteral("  42000000 "),
         {QStringLiteral(" 9:5 "), QStringLiteral("9 : 05"), QStringLiteral("12:00"),
          QStringLiteral("13:00")});
    QTest::mouseClick(d.apply_btn(), Qt::LeftButton);
    h.settle();
    QVERIFY(h.messages.empty());
    QVERIFY(!app.settings_window());
    // A year's salary is divided by 12 and then by 209 hours: 42,000,000 / 12 = 3,500,000, and
    // 3,500,000 / 209 = 16,746.4. The odd working times entered here do not change it.
    QCOMPARE(h.card().hourly_label()->text(), QStringLiteral("시급 16,746원"));
    // Windows' own line breaks there, as its editors expect.
#ifdef Q_OS_WIN
#define NL "\r\n"
#else
#define NL "\n"
#endif
    // Compares the file as a whole, which fixes the order of the keys, the two-space indent and
    // the absence of a line break at the end. A change to any of these in the writer fails here.
    QCOMPARE(
        h.settings_text(),
        std::string("{" NL "  \"salary_mode\": \"annual\"," NL "  \"salary_amount\": 42000000.0," NL
                    "  \"work_start\": \"9:5\"," NL "  \"work_end\": \"9 : 05\"," NL
                    "  \"lunch_start\": \"12:00\"," NL "  \"lunch_end\": \"13:00\"" NL "}"));
#undef NL
    // The amount was typed without a decimal point but must be held as a floating-point number;
    // that is why the file reads 42000000.0.
    QVERIFY(probe(app).cfg()["salary_amount"].is_number_float());
    // The text stays "9:5" in the configuration, and only the derived value is the parsed time.
    QCOMPARE(probe(app).derived().WORK_START, (TimeOfDay{9, 5}));
  }

  // Return or Enter applies from any field, as a dialog's default button
  // does; a keyboard user need not reach "적용하기".
  void return_applies_from_anywhere_data() {
    QTest::addColumn<int>("field");  // 0 radio, 1 amount, 2 a time, 3 the button
    QTest::addColumn<int>("key");
    QTest::newRow("radio, Return") << 0 << int(Qt::Key_Return);
    QTest::newRow("amount, Return") << 1 << int(Qt::Key_Return);
    QTest::newRow("time, keypad Enter") << 2 << int(Qt::Key_Enter);
    QTest::newRow("button, Return") << 3 << int(Qt::Key_Return);
  }
  void return_applies_from_anywhere() {
    QFETCH(int, field);
    QFETCH(int, key);
    AppHarness h;
    Coinlark& app = h.start();
    app.open_settings();
    // 2,090,000 is 209 times 10,000, so the expected figure is round. It also shows that the
    // monthly mode applied: as a year's salary it would give 833.
    fill(app.settings_window(), QStringLiteral("2090000"), DEFAULT_TIMES);
    const ui::SettingsDialogProbe d(*app.settings_window());
    // The order must match the numbers in the data's "field" column, which index this array.
    QWidget* const fields[] = {d.monthly_radio(), d.amount_entry(), d.time_entries()[1],
                               d.apply_btn()};
    QTest::keyClick(fields[field], static_cast<Qt::Key>(key));
    h.settle();
    QVERIFY(h.messages.empty());
    QVERIFY(!app.settings_window());
    QCOMPARE(h.card().hourly_label()->text(), QStringLiteral("시급 10,000원"));
  }

  // Each row spoils one thing. The rows about times use the plain amount "1", so that the refusal
  // can only come from the time.
  void bad_input_is_refused_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QStringList>("times");
    const QStringList ok = DEFAULT_TIMES;
    QTest::newRow("empty amount") << "" << ok;
    QTest::newRow("grouped amount") << "3,000,000" << ok;
    QTest::newRow("amount with unit") << "3000000원" << ok;
    QTest::newRow("blank inside amount") << "3 000 000" << ok;
    QTest::newRow("inf") << "inf" << ok;
    QTest::newRow("nan") << "-NaN" << ok;
    QTest::newRow("overflow") << "1e999" << ok;
    // A month of such days would overflow even though the amount itself is finite.
    QTest::newRow("too large for the figures")
        << "1e308" << QStringList{"00:00", "23:59", "23:59", "00:00"};
    // The bound is 1e15, and the amount just above it must fail. Doubles near 1e15 are 0.125
    // apart, so the .5 survives parsing and is not rounded down to the bound.
    QTest::newRow("beyond the largest salary") << "1000000000000000.5" << ok;
    QTest::newRow("beyond the largest salary, negative") << "-2e15" << ok;
    QTest::newRow("24:00") << "1" << QStringList{"24:00", "18:00", "12:00", "13:00"};
    QTest::newRow("hour only") << "1" << QStringList{"09:00", "9", "12:00", "13:00"};
    QTest::newRow("seconds") << "1" << QStringList{"09:00", "18:00", "09:00:00", "13:00"};
    QTest::newRow("empty time") << "1" << QStringList{"09:00", "18:00", "12:00", ""};
  }
  // A refusal must leave no trace: the configuration, the file and the typed text all stay. Apply
  // therefore has to check every field before it stores the first one, since a bad last time comes
  // after a good amount.
  void bad_input_is_refused() {
    QFETCH(QString, amount);
    QFETCH(QStringList, times);
    AppHarness h;
    h.write_settings(MONTHLY_3M);
    Coinlark& app = h.start();
    // A copy, not a reference: a reference would follow any change and the comparison below would
    // always hold.
    const Config before = probe(app).cfg();
    app.open_settings();
    fill(app.settings_window(), amount, times);
    app.apply_and_close();
    QCOMPARE(h.messages.size(), std::size_t{1});
    QCOMPARE(h.messages[0].kind, ui::MessageKind::Error);
    QCOMPARE(h.messages[0].title, QStringLiteral("입력 오류"));
    QCOMPARE(h.messages[0].text, QStringLiteral("금액과 시간(HH:MM) 형식을 다시 확인해주세요."));
    QVERIFY(probe(app).cfg() == before);
    QCOMPARE(h.settings_text(), MONTHLY_3M);
    QVERIFY(app.settings_window());  // still open with the user's input
    QCOMPARE(ui::SettingsDialogProbe(*app.settings_window()).amount_entry()->text(), amount);
  }

  void accepted_amount_forms_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<double>("stored");
    QTest::newRow("exponent with blanks") << " 2.5e6 " << 2500000.0;
    QTest::newRow("negative") << "-5" << -5.0;
    QTest::newRow("zero") << "0" << 0.0;
    // The bound itself is allowed, and it limits the size whatever the sign; -2e15 is refused in
    // the test above.
    QTest::newRow("the largest salary, negative") << "-1e15" << -1e15;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("trailing point") << "5." << 5.0;
    QTest::newRow("plus sign") << "+3000000" << 3000000.0;
    // Blanks an input method types, trimmed as the time fields are.
    QTest::newRow("ideographic and no-break spaces")
        << QStringLiteral("\u30003000000\u00a0") << 3000000.0;
  }
  void accepted_amount_forms() {
    QFETCH(QString, amount);
    QFETCH(double, stored);
    AppHarness h;
    Coinlark& app = h.start();
    app.open_settings();
    fill(app.settings_window(), amount, DEFAULT_TIMES);
    app.apply_and_close();
    QVERIFY(h.messages.empty());
    QVERIFY(probe(app).cfg()["salary_amount"].is_number_float());
    // QCOMPARE allows doubles a small relative difference. For the zero row that leaves no room,
    // so only an exact zero passes.
    QCOMPARE(probe(app).cfg()["salary_amount"].get<double>(), stored);
  }

  // A failed save is a warning and not a refusal: the values take effect for this run and the
  // window closes, unlike after bad input, where it stays open.
  void failed_save_warns_and_keeps_new_values() {
    AppHarness h;
    Coinlark& app = h.start();
    // A folder standing where the file goes makes every save fail.
    std::filesystem::create_directory(locations().CONFIG_PATH);
    app.open_settings();
    fill(app.settings_window(), QStringLiteral("3000000"), DEFAULT_TIMES);
    app.apply_and_close();
    QCOMPARE(h.messages.size(), std::size_t{1});
    QCOMPARE(h.messages[0].kind, ui::MessageKind::Warning);
    QCOMPARE(h.messages[0].title, QStringLiteral("저장 실패"));
    QCOMPARE(h.messages[0].text,
             QStringLiteral("설정을 저장하지 못했어요.\n다음 실행 시 초기화될 수 있어요.\n경로: ") +
                 QString::fromStdString(locations().CONFIG_PATH.string()));
    QCOMPARE(h.card().hourly_label()->text(), QStringLiteral("시급 14,354원"));
    // The new salary is in force: 3,000,000 over 209 hours.
    QCOMPARE(probe(app).derived().HOURLY, 14354.066985645934);
    QVERIFY(!app.settings_window());
  }

  // A file that could not be read at all is replaced by the first save, but
  // its bytes are kept beside it and the user is told where.
  void a_damaged_file_is_kept_and_the_user_told_where() {
    AppHarness h;
    const std::string damaged = "{\"salary_amount\": 3000000, oops";
    h.write_settings(damaged);
    Coinlark& app = h.start();
    // Lets any message from the start arrive before the check that there is none.
    h.settle();
    QVERIFY(h.messages.empty());  // started on the defaults, as before
    app.open_settings();
    fill(app.settings_window(), QStringLiteral("3000000"), DEFAULT_TIMES);
    app.apply_and_close();
    // Asks for the copy's path with the same function and the same settings path, so the test does
    // not repeat the naming rule.
    const std::filesystem::path copy = damaged_copy_path(locations().CONFIG_PATH);
    QCOMPARE(h.messages.size(), std::size_t{1});
    QCOMPARE(h.messages[0].title, QStringLiteral("설정 파일 보관"));
    QVERIFY2(h.messages[0].text.contains(QString::fromStdString(copy.string())),
             qPrintable(h.messages[0].text));
    // Binary, so that no line break is translated on Windows and the comparison is of the bytes
    // themselves.
    std::ifstream in(copy, std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(in)), {});
    QCOMPARE(kept, damaged);
    // The copy alone is not enough: the new salary must also have reached the usual path.
    QVERIFY(h.settings_text().find("3000000") != std::string::npos);
  }

  void second_gear_press_raises_same_dialog() {
    AppHarness h;
    Coinlark& app = h.start();
    QTest::mousePress(h.card().gear_btn(), Qt::LeftButton);
    // A QPointer turns null if the dialog is deleted, so a replaced window cannot go unnoticed
    // behind a stale address.
    QPointer<ui::SettingsDialog> first = app.settings_window();
    // Text that was typed but not applied. It is lost if the second press builds a new dialog or
    // fills the fields again from the configuration.
    ui::SettingsDialogProbe(*first).amount_entry()->setText(QStringLiteral("12345"));
    QTest::mousePress(h.card().gear_btn(), Qt::LeftButton);
    h.settle();
    QCOMPARE(app.settings_window(), first.data());
    QCOMPARE(ui::SettingsDialogProbe(*first).amount_entry()->text(), QStringLiteral("12345"));
    // Counts the card's children as well, because a second dialog could exist without
    // settings_window() returning it.
    QCOMPARE(app.card()->findChildren<ui::SettingsDialog*>().size(), 1);
  }

  // Without a taskbar a minimized window has no other way back.
  void gear_brings_back_a_minimized_dialog() {
    AppHarness h;
    Coinlark& app = h.start();
    QTest::mousePress(h.card().gear_btn(), Qt::LeftButton);
    QPointer<ui::SettingsDialog> first = app.settings_window();
    ui::SettingsDialogProbe(*first).amount_entry()->setText(QStringLiteral("12345"));
    first->showMinimized();
    h.settle();
    // Makes sure that the window really was minimized; otherwise the checks after the second press
    // would prove nothing.
    QVERIFY(first->isMinimized());
    QTest::mousePress(h.card().gear_btn(), Qt::LeftButton);
    h.settle();
    QCOMPARE(app.settings_window(), first.data());
    QVERIFY(!first->isMinimized());
    QVERIFY(first->isVisible());
    QCOMPARE(ui::SettingsDialogProbe(*first).amount_entry()->text(), QStringLiteral("12345"));
  }

  void close_box_discards_input() {
    AppHarness h;
    h.write_settings(MONTHLY_3M);
    Coinlark& app = h.start();
    app.open_settings();
    QPointer<ui::SettingsDialog> first = app.settings_window();
    ui::SettingsDialogProbe(*first).amount_entry()->setText(QStringLiteral("999"));
    first->close();  // the title bar's close box
    h.settle();
    // Null means that the dialog was destroyed and not merely hidden. A hidden one would keep the
    // discarded 999 and could show it again.
    QVERIFY(first.isNull());
    QVERIFY(!app.settings_window());
    QCOMPARE(probe(app).cfg()["salary_amount"].get<double>(), 3000000.0);
    app.open_settings();
    // The new dialog is filled from the configuration, which the closed one never touched.
    QCOMPARE(ui::SettingsDialogProbe(*app.settings_window()).amount_entry()->text(),
             QStringLiteral("3000000"));
  }

  // "weekly" matches neither button, so neither is checked. Applying then has no choice to store
  // and must keep the word as it is, not fall back to monthly or annual.
  void unknown_mode_is_kept_when_no_button_is_chosen() {
    AppHarness h;
    h.write_settings("{\"salary_mode\": \"weekly\", \"salary_amount\": 100.0}");
    Coinlark& app = h.start();
    app.open_settings();
    QVERIFY(!ui::SettingsDialogProbe(*app.settings_window()).monthly_radio()->isChecked());
    QVERIFY(!ui::SettingsDialogProbe(*app.settings_window()).annual_radio()->isChecked());
    app.apply_and_close();
    QVERIFY(h.messages.empty());
    QCOMPARE(probe(app).cfg()["salary_mode"].get<std::string>(), std::string("weekly"));
  }
};

// Makes one QApplication for the whole class, which must exist before any widget is built.
QTEST_MAIN(SettingsDialogTest)
#include "settings_dialog_test.moc"
