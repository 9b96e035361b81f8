// What a screen reader and the keyboard get, read through QAccessible
// offscreen: the windows are windows named by their titles, the glyphs are
// named buttons it can press and Tab reaches, every live figure is read as
// its current text with its caption as the description, and the settings
// fields are named by their
// captions and reached in reading order with Tab.
#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <iterator>
#include <map>
#include <vector>

#include "app_fixture.h"
#include "settings_dialog_probe.h"

using namespace coinlark;
using namespace coinlark::testing;

namespace {

QAccessibleInterface* accessible(QWidget* w) { return QAccessible::queryAccessibleInterface(w); }

QString name_of(QWidget* w) { return accessible(w)->text(QAccessible::Name); }

using GlyphField = ui::PressLabel* (ui::MainWindowProbe::*)() const;

// Every label the refresh writes into, with what a screen reader learns it
// is, and whether its text differs between the two moments of the test
// below.
struct LiveRow {
  const char* row;
  ui::FigureView* (*label)(const ui::MainWindowProbe&);
  QString name;
  bool changes;
};
const LiveRow LIVE_LABELS[]{
    {"clock", [](const ui::MainWindowProbe& card) -> ui::FigureView* { return card.clock_label(); },
     QStringLiteral("현재 시각"), true},
    {"status",
     [](const ui::MainWindowProbe& card) -> ui::FigureView* { return card.status_label(); },
     QStringLiteral("근무 상태"), false},
    {"today",
     [](const ui::MainWindowProbe& card) -> ui::FigureView* { return card.today_amount_label(); },
     QStringLiteral("오늘 번 금액"), true},
    {"mini",
     [](const ui::MainWindowProbe& card) -> ui::FigureView* { return card.mini_amount_label(); },
     QStringLiteral("오늘 번 금액"), true},
    {"month",
     [](const ui::MainWindowProbe& card) -> ui::FigureView* { return card.month_amount_label(); },
     QStringLiteral("이번달 누적 금액"), true},
    {"pct", [](const ui::MainWindowProbe& card) -> ui::FigureView* { return card.pct_label(); },
     QStringLiteral("오늘 진행률"), true},
    {"remain", [](const ui::MainWindowProbe& card) -> ui::FigureView* { return card.time_label(); },
     QStringLiteral("남은 시간"), true},
    {"month hours",
     [](const ui::MainWindowProbe& card) -> ui::FigureView* { return card.month_hours_label(); },
     QStringLiteral("이번달 누적 근무시간"), true},
    {"hourly",
     [](const ui::MainWindowProbe& card) -> ui::FigureView* { return card.hourly_label(); },
     QStringLiteral("시급"), false},
    {"date", [](const ui::MainWindowProbe& card) -> ui::FigureView* { return card.date_label(); },
     QStringLiteral("오늘 날짜"), true},
};

}  // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT
 private slots:
  void glyphs_are_named_buttons_data() {
    QTest::addColumn<GlyphField>("glyph");
    QTest::addColumn<QString>("name");
    QTest::newRow("min") << &ui::MainWindowProbe::min_btn << QStringLiteral("최소화");
    QTest::newRow("gear") << &ui::MainWindowProbe::gear_btn << QStringLiteral("설정");
    QTest::newRow("close") << &ui::MainWindowProbe::close_btn << QStringLiteral("닫기");
  }
  void glyphs_are_named_buttons() {
    QFETCH(GlyphField, glyph);
    QFETCH(QString, name);
    AppHarness h;
    h.start();
    QAccessibleInterface* iface = accessible((h.card().*glyph)());
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->role(), QAccessible::Button);
    QVERIFY(iface->actionInterface());
    QVERIFY(iface->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
  }

  // A screen reader's press does what a click does.
  void pressing_the_glyphs_through_the_screen_reader() {
    AppHarness h;
    Coinlark& app = h.start();
    auto press = [](QWidget* w) {
      accessible(w)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };

    press(h.card().gear_btn());
    QVERIFY(app.settings_win);

    press(h.card().min_btn());
    QVERIFY(app.is_mini);
    // In the mini strip the same glyph brings the card back, and says so.
    QCOMPARE(name_of(h.card().min_btn()), QStringLiteral("이전 크기로 복원"));
    press(h.card().min_btn());
    QVERIFY(!app.is_mini);
    QCOMPARE(name_of(h.card().min_btn()), QStringLiteral("최소화"));

    QSignalSpy closing(app.root.data(), &ui::MainWindow::close_pressed);
    press(h.card().close_btn());
    QCOMPARE(closing.count(), 1);
  }

  void the_footer_link_is_a_link() {
    AppHarness h;
    h.start();
    QAccessibleInterface* iface = accessible(h.card().banner_label());
    QCOMPARE(iface->role(), QAccessible::Link);
    QCOMPARE(iface->text(QAccessible::Name), h.card().banner_label()->text());
  }

  // Screen readers speak a label by its name: the name is the figure shown
  // now, after each refresh, and the description says what it is.
  void live_labels_are_read_as_their_figure_with_their_caption() {
    AppHarness h;
    h.write_settings(MONTHLY_3M);
    Coinlark& app = h.start();

    std::vector<QString> first;
    for (const LiveRow& r : LIVE_LABELS) {
      ui::FigureView* label = r.label(h.card());
      QAccessibleInterface* iface = accessible(label);
      QVERIFY2(iface, r.row);
      QCOMPARE(iface->text(QAccessible::Name), label->text());
      QCOMPARE(iface->text(QAccessible::Description), r.name);
      QCOMPARE(iface->text(QAccessible::Value), label->text());
      QVERIFY2(!label->text().isEmpty(), r.row);
      first.push_back(label->text());
    }

    h.now = make_moment(2025, 3, 13, 16, 30, 15);
    app.update_loop();
    for (std::size_t i = 0; i < std::size(LIVE_LABELS); ++i) {
      const LiveRow& r = LIVE_LABELS[i];
      ui::FigureView* label = r.label(h.card());
      QAccessibleInterface* iface = accessible(label);
      if (r.changes) QVERIFY2(label->text() != first[i], r.row);
      QCOMPARE(iface->text(QAccessible::Value), label->text());
      QCOMPARE(iface->text(QAccessible::Name), label->text());
      QCOMPARE(iface->text(QAccessible::Description), r.name);
      // Screen readers on Linux read a label's text through this interface.
      QAccessibleTextInterface* text = iface->textInterface();
      QVERIFY2(text, r.row);
      QCOMPARE(text->text(0, text->characterCount()), label->text());
    }
  }

  // Any label whose text changes between two refreshes is a live one and
  // must say what it is; a label added later without a caption fails here.
  void no_live_label_goes_unnamed() {
    AppHarness h;
    h.write_settings(MONTHLY_3M);
    Coinlark& app = h.start();
    const QList<QWidget*> labels = ui::text_widgets(app.root);
    std::map<QWidget*, QString> before;
    for (QWidget* l : labels) before[l] = ui::shown_text(l);
    h.now = make_moment(2025, 3, 15, 10, 0);  // a Saturday: another status
    app.update_loop();
    int changed = 0;
    for (QWidget* l : labels) {
      if (ui::shown_text(l) == before[l]) continue;
      ++changed;
      QVERIFY2(!accessible(l)->text(QAccessible::Description).isEmpty(),
               qPrintable(ui::shown_text(l)));
      QCOMPARE(accessible(l)->text(QAccessible::Name), ui::shown_text(l));
    }
    QVERIFY(changed >= 5);
  }

  void windows_are_windows_named_by_their_titles() {
    AppHarness h;
    Coinlark& app = h.start();
    app.open_settings();
    QAccessibleInterface* card = accessible(app.root);
    QCOMPARE(card->role(), QAccessible::Window);
    QCOMPARE(card->text(QAccessible::Name), QStringLiteral("Coinlark"));
    QAccessibleInterface* settings = accessible(app.settings_win);
    QCOMPARE(settings->role(), QAccessible::Dialog);
    QCOMPARE(settings->text(QAccessible::Name), QStringLiteral("설정"));
  }

  // Tab and Shift+Tab go round the three glyphs of the active card, in both
  // forms; Return and Space press the one the keyboard is on.
  void the_keyboard_reaches_and_presses_the_glyphs() {
    AppHarness h;
    Coinlark& app = h.start();
    app.root->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(app.root));
    QWidget* const glyphs[] = {h.card().min_btn(), h.card().gear_btn(), h.card().close_btn()};
    for (QWidget* g : glyphs) QVERIFY(!g->hasFocus());  // activating marks none

    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
      QTest::keyClick(QApplication::focusWidget(), k, m);
      return QApplication::focusWidget();
    };
    for (int round = 0; round < 2; ++round)
      for (QWidget* g : glyphs) QCOMPARE(key(Qt::Key_Tab), g);
    QCOMPARE(key(Qt::Key_Tab, Qt::ShiftModifier), glyphs[1]);
    QCOMPARE(key(Qt::Key_Tab, Qt::ShiftModifier), glyphs[0]);

    key(Qt::Key_Return);
    QVERIFY(app.is_mini);
    QCOMPARE(QApplication::focusWidget(), glyphs[0]);  // now "+"
    QCOMPARE(key(Qt::Key_Tab), glyphs[1]);
    QCOMPARE(key(Qt::Key_Tab, Qt::ShiftModifier), glyphs[0]);
    key(Qt::Key_Space);
    QVERIFY(!app.is_mini);

    QCOMPARE(key(Qt::Key_Tab), glyphs[1]);
    key(Qt::Key_Enter);
    QVERIFY(app.settings_win);
    app.on_settings_close();
    h.settle();

    app.root->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(app.root));
    QSignalSpy closing(app.root.data(), &ui::MainWindow::close_pressed);
    glyphs[2]->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Return);
    QCOMPARE(closing.count(), 1);
  }

  // The mark shows on the glyph the keyboard is on and nowhere else: the
  // card activated, or left by the keyboard, looks as it always does.
  void the_focus_mark_shows_only_under_the_keyboard() {
    AppHarness h;
    Coinlark& app = h.start();
    ui::PressLabel* min = h.card().min_btn();
    const QImage card_at_rest = app.root->grab().toImage();
    const QImage glyph_at_rest = min->grab().toImage();
    app.root->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(app.root));
    QCOMPARE(app.root->grab().toImage(), card_at_rest);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(min->hasFocus());
    QVERIFY(min->grab().toImage() != glyph_at_rest);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(!min->hasFocus());
    QCOMPARE(min->grab().toImage(), glyph_at_rest);
  }

  void settings_fields_are_named_by_their_captions() {
    AppHarness h;
    Coinlark& app = h.start();
    app.open_settings();
    const ui::SettingsDialogProbe d(*app.settings_win);
    QCOMPARE(name_of(d.amount_entry()), QStringLiteral("금액(원)"));
    const QStringList captions{
        QStringLiteral("출근 시간 (HH:MM)"), QStringLiteral("퇴근 시간 (HH:MM)"),
        QStringLiteral("점심 시작 (HH:MM)"), QStringLiteral("점심 종료 (HH:MM)")};
    for (std::size_t i = 0; i < d.time_entries().size(); ++i)
      QCOMPARE(name_of(d.time_entries()[i]), captions[static_cast<int>(i)]);
    QCOMPARE(name_of(d.monthly_radio()), QStringLiteral("월급"));
    QCOMPARE(name_of(d.annual_radio()), QStringLiteral("연봉"));
    for (QWidget* radio : {d.monthly_radio(), d.annual_radio()})
      QCOMPARE(accessible(radio)->text(QAccessible::Description), QStringLiteral("급여 입력 방식"));
    QCOMPARE(name_of(d.apply_btn()), QStringLiteral("적용하기"));
    // The entry's value is what it holds.
    QCOMPARE(accessible(d.amount_entry())->text(QAccessible::Value), d.amount_entry()->text());
  }

  // Tab walks the dialog top to bottom and comes round again; Shift+Tab
  // walks back.
  void settings_tab_order_follows_the_form() {
    AppHarness h;
    h.write_settings(MONTHLY_3M);
    Coinlark& app = h.start();
    app.open_settings();
    const ui::SettingsDialogProbe d(*app.settings_win);
    app.settings_win->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(app.settings_win));

    const QList<QWidget*> order{d.monthly_radio(),   d.amount_entry(),    d.time_entries()[0],
                                d.time_entries()[1], d.time_entries()[2], d.time_entries()[3],
                                d.apply_btn(),       d.monthly_radio()};
    order.front()->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), order.front());
    for (int i = 1; i < order.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), order[i]);
    }
    for (int i = order.size() - 2; i >= 0; --i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
      QCOMPARE(QApplication::focusWidget(), order[i]);
    }
  }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
