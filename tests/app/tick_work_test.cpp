// What a refresh costs the window besides the figures themselves: a new
// figure of the same size lays nothing out again and repaints only its own
// label (the exchanged digits of it), while a figure of another size is laid
// out as it always was.
#include <QBackingStore>
#include <QImage>
#include <QMap>
#include <QPaintEvent>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <chrono>

#include "app_fixture.h"

using namespace coinlark;
using namespace coinlark::testing;
using namespace std::chrono_literals;

namespace {

// Counts, for the widgets of one window, the requests for a new layout and
// the paint events each widget receives.
class EventCounter : public QObject {
 public:
  explicit EventCounter(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
  ~EventCounter() override { qApp->removeEventFilter(this); }

  int layouts = 0;
  QMap<QObject*, int> paints;
  // Per widget, the narrowest stretch one of its paint events asked for.
  QMap<QObject*, int> narrowest;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* w = qobject_cast<QWidget*>(o);
    // The window may be gone while the counter still listens (a fresh one is
    // built for the comparison at the end).
    if (w != nullptr && window_ && (w == window_ || window_->isAncestorOf(w))) {
      if (e->type() == QEvent::LayoutRequest) ++layouts;
      if (e->type() == QEvent::Paint) {
        ++paints[o];
        const int width = static_cast<QPaintEvent*>(e)->region().boundingRect().width();
        narrowest[o] = std::min(narrowest.value(o, width), width);
      }
    }
    return false;
  }

 private:
  QPointer<QWidget> window_;
};

QMap<QWidget*, QString> texts_of(QWidget* window) {
  QMap<QWidget*, QString> out;
  for (QWidget* l : ui::text_widgets(window)) out[l] = ui::shown_text(l);
  return out;
}

// The raster backing store's image: what the window system was sent.
QImage screen_image(QWidget* window) {
  const auto* store = dynamic_cast<QImage*>(window->backingStore()->paintDevice());
  return store ? store->copy() : QImage();
}

}  // namespace

class TickWorkTest : public QObject {
  Q_OBJECT
 private slots:
  void same_size_figures_lay_out_nothing_and_repaint_only_themselves_data() {
    QTest::addColumn<bool>("mini");
    QTest::newRow("full card") << false;
    QTest::newRow("mini strip") << true;
  }
  void same_size_figures_lay_out_nothing_and_repaint_only_themselves() {
    QFETCH(bool, mini);
    AppHarness h;
    h.write_settings(MONTHLY_3M);
    Coinlark& app = h.start();
    if (mini) app.toggle_mini();
    // The glyphs, which the keyboard can reach, repaint once when the card
    // is first activated; that is no refresh's work.
    QVERIFY(QTest::qWaitForWindowActive(app.root));
    h.settle();
    h.settle();
    const auto before = texts_of(app.root);

    // Four seconds of ticks at 14:00: the clock, both amounts and the
    // countdown change, always with as many (fixed-width) digits.
    EventCounter counter(app.root);
    QSet<QWidget*> changed;
    for (int i = 0; i < 40; ++i) {
      h.now += 100ms;
      app.update_loop();
      h.settle();
      for (auto [label, text] : texts_of(app.root).asKeyValueRange())
        if (text != before[label]) changed.insert(label);
    }
    const ui::MainWindowProbe r(*app.root);
    for (QWidget* l :
         {static_cast<QWidget*>(r.clock_label()), static_cast<QWidget*>(r.time_label()),
          static_cast<QWidget*>(r.today_amount_label()),
          static_cast<QWidget*>(r.month_amount_label()),
          static_cast<QWidget*>(r.mini_amount_label())})
      QVERIFY2(changed.contains(l), qPrintable(l->accessibleDescription()));

    QCOMPARE(counter.layouts, 0);
    // A won more exchanges a digit or two: the amounts repaint those, not
    // their whole figure.
    for (QWidget* l : {static_cast<QWidget*>(mini ? r.mini_amount_label() : r.today_amount_label()),
                       static_cast<QWidget*>(r.clock_label())}) {
      if (!l->isVisible()) continue;
      QVERIFY2(counter.narrowest.value(l) < l->width() / 2, qPrintable(l->accessibleDescription()));
    }
    for (QWidget* l : ui::text_widgets(app.root)) {
      const QString name =
          l->accessibleDescription().isEmpty() ? ui::shown_text(l) : l->accessibleDescription();
      if (!l->isVisible()) continue;
      if (changed.contains(l))
        QVERIFY2(counter.paints.value(l) > 0, qPrintable(name));
      else
        QVERIFY2(counter.paints.value(l) == 0, qPrintable(name));
    }

    // Nothing was left out: what reached the window system, repaint by
    // repaint, and the card drawn anew both look exactly like one started
    // afresh at this moment.
    const QImage on_screen = screen_image(app.root);
    const QImage updated = app.root->grab().toImage();
    h.app.reset();
    h.start();
    if (mini) h.app->toggle_mini();
    h.settle();
    QCOMPARE(h.app->root->grab().toImage(), updated);
    QCOMPARE(screen_image(h.app->root), on_screen);
  }

  void figure_of_another_size_is_laid_out_again() {
    AppHarness h;
    h.write_settings(MONTHLY_3M);
    h.now = make_moment(2025, 3, 12, 8, 59, 59);
    Coinlark& app = h.start();
    h.settle();
    const ui::MainWindowProbe r(*app.root);
    // The countdown sits at the right edge of its row whatever its length.
    const int right = r.time_label()->geometry().right();
    const Moment moments[] = {make_moment(2025, 3, 12, 9, 0),    // 퇴근까지 09:00:00
                              make_moment(2025, 3, 12, 12, 30),  // 복귀까지 30:00
                              make_moment(2025, 3, 12, 18, 0),   // 오늘 근무 종료
                              make_moment(2025, 3, 15, 10, 0)};  // 주말 휴무
    QString last = r.time_label()->text();
    for (const Moment& m : moments) {
      h.now = m;
      app.update_loop();
      h.settle();
      QVERIFY(r.time_label()->text() != last);
      last = r.time_label()->text();
      QCOMPARE(r.time_label()->size(), r.time_label()->sizeHint());
      QCOMPARE(r.time_label()->geometry().right(), right);
      // Status and amounts change size here too; each keeps its whole text.
      for (QWidget* l :
           {static_cast<QWidget*>(r.status_label()), static_cast<QWidget*>(r.today_amount_label()),
            static_cast<QWidget*>(r.month_amount_label())})
        QCOMPARE(l->size(), l->sizeHint());
    }
  }
};

QTEST_MAIN(TickWorkTest)
#include "tick_work_test.moc"
