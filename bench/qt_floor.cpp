// What any Qt Widgets program costs on this system, to set the widget's own
// figures against (bench/running_cost.sh): one label in the card's size, in
// one of three kinds of running.
//
//   coinlark_qt_floor still   the label shown, nothing else happens
//   coinlark_qt_floor timer   plus a one-shot 100 ms timer re-armed at each
//                             timeout, which does nothing
//   coinlark_qt_floor figure  the timer sets a new amount in the label at
//                             each timeout
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QString>
#include <QTimer>
#include <cstring>

int main(int argc, char** argv) {
  // Started like the widget, without X shared memory.
  qputenv("QT_XCB_NO_MITSHM", "1");
  QApplication app(argc, argv);
  const char* mode = argc > 1 ? argv[1] : "still";
  QLabel label(QStringLiteral("오늘 ₩123,456"));
  label.setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 20));
  label.resize(340, 352);
  label.show();

  long long n = 0;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (std::strcmp(mode, "figure") == 0) label.setText(QStringLiteral("오늘 ₩%1").arg(++n));
    timer.start(100);
  });
  if (std::strcmp(mode, "still") != 0) timer.start(100);
  return QApplication::exec();
}
