// The leak check's proof that it sees leaks made where the program makes
// most of its own: in an event handler that Qt calls, under a test function
// that Qt Test calls, both through Qt's own libraries (a suppression that
// names a library would hide every such leak). Built only into the
// sanitizer build. With COINLARK_LSAN_CANARY=1 the handler leaks, and the
// test lsan_canary_seen passes only when LeakSanitizer names the handler;
// without it, the program leaks nothing of its own and passes.
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <array>
#include <memory>

namespace {

class LeakyWidget : public QWidget {
 public:
  int presses = 0;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    ++presses;
    if (qEnvironmentVariableIntValue("COINLARK_LSAN_CANARY") == 1) leak_a_block();
    QWidget::mousePressEvent(event);
  }

 private:
  // Kept out of line, so that the block's address is gone with this frame.
  Q_NEVER_INLINE static void leak_a_block() {
    auto* block = new std::array<char, 4096>{};
    block->fill('c');
  }
};

}  // namespace

class LsanCanaryTest : public QObject {
  Q_OBJECT
 private slots:
  void a_press_reaches_the_handler() {
    auto widget = std::make_unique<LeakyWidget>();
    widget->resize(40, 40);
    widget->show();
    QTest::mouseClick(widget.get(), Qt::LeftButton);
    QCOMPARE(widget->presses, 1);
  }
};

QTEST_MAIN(LsanCanaryTest)
#include "lsan_canary_test.moc"
