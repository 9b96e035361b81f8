// Qt's floor under the widget's running cost (bench/running_cost.sh): the
// least a Qt Widgets program does to put on screen what the card puts there.
// A window of the card's size and colour, opaque to Qt, repaints the very
// rectangles the card repainted, at the moments it repainted them (recorded
// by the benchmark from Qt's painting log of the card), each by copying
// glyph images drawn once, in the card's large figure face, into it. Nothing
// is computed, laid out or shaped, and one precise timer wakes the program
// once for each repaint. What the card costs above this floor is what the
// widget adds to Qt's own work for the same pictures.
//
//   coinlark_qt_floor still          the window shown, nothing else happens
//   coinlark_qt_floor replay FILE    the repaints of FILE over and over, the
//                                    recording's length their period
//
// FILE: one line a repaint, "T N X Y W H ..." with T its time in
// microseconds from the start of the recording and N rectangles in the
// window's own units, and a last line "end T" with the recording's length.
#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

struct Repaint {
  qint64 at_us = 0;
  QRegion areas;
};

struct Recording {
  QList<Repaint> repaints;
  qint64 length_us = 0;
};

// The file coinlark_repaint_rate --record writes; empty when unreadable.
Recording read_recording(const char* path) {
  Recording r;
  QFile file(QString::fromLocal8Bit(path));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  while (!file.atEnd()) {
    const QList<QByteArray> f = file.readLine().simplified().split(' ');
    if (f.size() == 2 && f[0] == "end") {
      r.length_us = f[1].toLongLong();
      continue;
    }
    if (f.size() < 2) return {};
    Repaint p;
    p.at_us = f[0].toLongLong();
    const int n = f[1].toInt();
    if (f.size() != 2 + 4 * n) return {};
    for (int i = 0; i < n; ++i)
      p.areas += QRect(f[2 + 4 * i].toInt(), f[3 + 4 * i].toInt(), f[4 + 4 * i].toInt(),
                       f[5 + 4 * i].toInt());
    r.repaints.append(std::move(p));
  }
  if (r.length_us <= 0 || (!r.repaints.isEmpty() && r.repaints.back().at_us >= r.length_us))
    return {};
  return r;
}

class Floor : public QWidget {
 public:
  explicit Floor(Recording recording) : recording_(std::move(recording)) {
    setWindowTitle(QStringLiteral("Qt floor"));
    resize(340, 352);
    // Every pixel of every repaint is painted here: Qt lays no ground first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { repaint_due(); });
  }

  void start() {
    // The card's large figure face, its glyphs drawn once each.
    QFont big;
    big.setFamilies({QStringLiteral("Inconsolata"), QStringLiteral("DejaVu Sans Mono")});
    big.setPointSize(26);
    big.setBold(true);
    const QFontMetrics fm(big, this);
    const qreal ratio = devicePixelRatioF();
    for (char d = '0'; d <= '9'; ++d) {
      const QString digit(QChar::fromLatin1(d));
      QPixmap glyph(QSize(fm.horizontalAdvance(digit), fm.height()) * ratio);
      glyph.setDevicePixelRatio(ratio);
      glyph.fill(GROUND);
      QPainter p(&glyph);
      p.setFont(big);
      p.setPen(INK);
      p.drawText(QPointF(0, fm.ascent()), digit);
      glyphs_.append(glyph);
    }
    clock_.start();
    if (!recording_.repaints.isEmpty()) arm();
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    const QPixmap& glyph = glyphs_[turn_ % glyphs_.size()];
    const int step = qRound(glyph.width() / glyph.devicePixelRatio());
    for (const QRect& area : e->region()) {
      p.setClipRect(area);
      p.fillRect(area, GROUND);
      for (int x = area.left(); x <= area.right(); x += step) p.drawPixmap(x, area.top(), glyph);
    }
  }

 private:
  static constexpr QColor GROUND{0x12, 0x1c, 0x33};
  static constexpr QColor INK{0xe3, 0xb2, 0x3c};

  // When the next repaint of the recording is due, from the start.
  qint64 due_us() const { return round_ * recording_.length_us + recording_.repaints[next_].at_us; }

  void arm() {
    const qint64 wait_us = due_us() - clock_.nsecsElapsed() / 1000;
    // Rounded up, as the card's timer is: never woken before it is due.
    timer_.start(std::chrono::milliseconds((std::max<qint64>(wait_us, 0) + 999) / 1000));
  }

  void repaint_due() {
    ++turn_;
    update(recording_.repaints[next_].areas);
    if (++next_ == recording_.repaints.size()) {
      next_ = 0;
      ++round_;
    }
    arm();
  }

  Recording recording_;
  QList<QPixmap> glyphs_;
  QElapsedTimer clock_;
  QTimer timer_;
  qsizetype next_ = 0;
  qint64 round_ = 0;
  int turn_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  // Started like the widget, without X shared memory.
  qputenv("QT_XCB_NO_MITSHM", "1");
  QApplication app(argc, argv);
  const bool still = argc == 2 && std::strcmp(argv[1], "still") == 0;
  const bool replay = argc == 3 && std::strcmp(argv[1], "replay") == 0;
  if (!still && !replay) {
    std::fprintf(stderr, "usage: %s still | replay FILE\n", argv[0]);
    return 2;
  }
  Recording recording;
  if (replay) {
    recording = read_recording(argv[2]);
    if (recording.length_us <= 0) {
      std::fprintf(stderr, "%s: not a recording of coinlark_repaint_rate --record\n", argv[2]);
      return 2;
    }
  }
  Floor floor(std::move(recording));
  floor.show();
  floor.start();
  return QApplication::exec();
}
