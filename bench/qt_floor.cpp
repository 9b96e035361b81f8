// What any Qt Widgets program costs on this system, to set the widget's own
// figures against (bench/running_cost.sh): a window of the card's size and
// colour with one plain QLabel in the card's large figure face, in one of
// three kinds of running.
//
//   coinlark_qt_floor still            the window shown, nothing else happens
//   coinlark_qt_floor timer [PERIOD]   plus a timer every PERIOD ms
//                                      (default 100), which does nothing
//   coinlark_qt_floor figure [PERIOD]  the timer writes an amount one won
//                                      larger into the label each time
//
// Nothing of the widget's own care is here (no partial repaints, no cached
// digit places, fonts as Qt chooses them): it is what Qt alone costs for a
// window that shows a changing figure.
#include <QApplication>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QLocale>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  // Started like the widget, without X shared memory.
  qputenv("QT_XCB_NO_MITSHM", "1");
  QApplication app(argc, argv);
  const char* mode = argc > 1 ? argv[1] : "still";
  const bool ticking = std::strcmp(mode, "still") != 0;
  const bool figure = std::strcmp(mode, "figure") == 0;
  if (ticking && !figure && std::strcmp(mode, "timer") != 0) {
    std::fprintf(stderr, "usage: %s still|timer|figure [PERIOD_MS]\n", argv[0]);
    return 2;
  }
  const int period = argc > 2 ? std::atoi(argv[2]) : 100;
  if (period < 1) {
    std::fprintf(stderr, "PERIOD_MS: a whole number of milliseconds, 1 or more\n");
    return 2;
  }

  QWidget window;
  window.setWindowTitle(QStringLiteral("Qt floor"));
  window.resize(340, 352);
  QPalette ground = window.palette();
  ground.setColor(QPalette::Window, QColor(0x12, 0x1c, 0x33));
  ground.setColor(QPalette::WindowText, QColor(0xe3, 0xb2, 0x3c));
  window.setPalette(ground);
  window.setAutoFillBackground(true);

  QLabel label(&window);
  QFont big;
  big.setFamilies({QStringLiteral("Inconsolata"), QStringLiteral("DejaVu Sans Mono")});
  big.setPointSize(26);
  big.setBold(true);
  label.setFont(big);
  const QLocale c = QLocale::c();
  long long amount = 1'234'567;
  label.setText(c.toString(amount));
  label.setGeometry(10, 60, 320, 48);
  window.show();

  // A repeating timer, so the label changes exactly 1000 / PERIOD times a
  // second, however long each change takes.
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (figure) label.setText(c.toString(++amount));
  });
  if (ticking) timer.start(period);
  return QApplication::exec();
}
