// The drawn icon: where its parts lie, and what the pixels show at the sizes
// the program uses.
#include "tray/icon_art.h"

#include <QTest>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "ui/palette.h"

using namespace coinlark;
using namespace coinlark::tray;

namespace {

constexpr qreal EPS = 0.01;

bool near(QPointF a, QPointF b) {
  return std::abs(a.x() - b.x()) <= EPS && std::abs(a.y() - b.y()) <= EPS;
}

QByteArray describe(QPointF p) {
  return QByteArray::number(p.x(), 'f', 3) + ", " + QByteArray::number(p.y(), 'f', 3);
}

// The disc's outer radius: the rim's outer edge lies on the box (2, 2)-(size-2, size-2).
qreal disc_radius(int size) { return size / 2.0 - 2.0; }

// Distance from the image centre to the nearest point of pixel (x, y)'s square.
qreal nearest_distance(int size, int x, int y) {
  const qreal c = size / 2.0;
  const qreal dx = std::max({x - c, 0.0, c - (x + 1)});
  const qreal dy = std::max({y - c, 0.0, c - (y + 1)});
  return std::hypot(dx, dy);
}

bool within(const QColor& got, const QColor& want, int tolerance) {
  return got.alpha() == 255 && std::abs(got.red() - want.red()) <= tolerance &&
         std::abs(got.green() - want.green()) <= tolerance &&
         std::abs(got.blue() - want.blue()) <= tolerance;
}

QByteArray describe(const QColor& c) { return c.name(QColor::HexArgb).toLatin1(); }

// Of the pixels around p, the one whose centre lies closest to the segment
// `line`: the pixel a stroke along it covers most.
QPoint best_pixel_on(const QLineF& line, QPointF p) {
  const QPointF d = line.p2() - line.p1();
  const qreal len2 = QPointF::dotProduct(d, d);
  QPoint best;
  qreal best_dist = 1e9;
  for (int y = int(std::floor(p.y())) - 1; y <= int(std::floor(p.y())) + 1; ++y) {
    for (int x = int(std::floor(p.x())) - 1; x <= int(std::floor(p.x())) + 1; ++x) {
      const QPointF c(x + 0.5, y + 0.5);
      const qreal t = std::clamp(QPointF::dotProduct(c - line.p1(), d) / len2, 0.0, 1.0);
      const QPointF v = c - line.pointAt(t);
      const qreal dist = std::hypot(v.x(), v.y());
      if (dist < best_dist) {
        best_dist = dist;
        best = QPoint(x, y);
      }
    }
  }
  return best;
}

}  // namespace

class IconArtTest : public QObject {
  Q_OBJECT
 private slots:
  void shaft_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QPointF>("top");
    QTest::addColumn<QPointF>("bottom");
    QTest::newRow("64") << 64 << QPointF(44.8, 14.08) << QPointF(17.92, 51.2);
    QTest::newRow("32") << 32 << QPointF(22.4, 7.04) << QPointF(8.96, 25.6);
    QTest::newRow("96") << 96 << QPointF(67.2, 21.12) << QPointF(26.88, 76.8);
    QTest::newRow("odd 45") << 45 << QPointF(31.5, 9.9) << QPointF(12.6, 36.0);
  }
  void shaft() {
    QFETCH(int, size);
    QFETCH(QPointF, top);
    QFETCH(QPointF, bottom);
    const IconGeometry g = icon_geometry(size);
    QVERIFY2(near(g.shaft.p1(), top), describe(g.shaft.p1()));
    QVERIFY2(near(g.shaft.p2(), bottom), describe(g.shaft.p2()));
    QCOMPARE(g.disc_box, QRectF(QPointF(2, 2), QPointF(size - 2, size - 2)));
  }

  void widths_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("shaft_width");
    QTest::addColumn<int>("barb_width");
    QTest::newRow("16") << 16 << 2 << 1;
    QTest::newRow("32") << 32 << 2 << 1;
    QTest::newRow("48") << 48 << 2 << 1;
    QTest::newRow("64") << 64 << 2 << 1;
    QTest::newRow("96") << 96 << 4 << 2;
    // 119 / 24 = 4.96 and 119 / 40 = 2.98: the fraction is dropped, not rounded.
    QTest::newRow("119") << 119 << 4 << 2;
    QTest::newRow("240") << 240 << 10 << 6;
  }
  void widths() {
    QFETCH(int, size);
    QFETCH(int, shaft_width);
    QFETCH(int, barb_width);
    const IconGeometry g = icon_geometry(size);
    QCOMPARE(g.shaft_width, shaft_width);
    QCOMPARE(g.barb_width, barb_width);
  }

  void barbs_at_64_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QPointF>("root");
    QTest::addColumn<QPointF>("tip");
    QTest::newRow("1") << 0 << QPointF(40.32, 20.27) << QPointF(49.88, 15.49);
    QTest::newRow("2") << 1 << QPointF(35.84, 26.45) << QPointF(44.71, 22.02);
    QTest::newRow("3") << 2 << QPointF(31.36, 32.64) << QPointF(39.55, 28.54);
    QTest::newRow("4") << 3 << QPointF(26.88, 38.83) << QPointF(34.39, 35.07);
    QTest::newRow("5") << 4 << QPointF(22.40, 45.01) << QPointF(29.23, 41.60);
  }
  void barbs_at_64() {
    QFETCH(int, index);
    QFETCH(QPointF, root);
    QFETCH(QPointF, tip);
    const QLineF barb = icon_geometry(64).barbs.at(static_cast<std::size_t>(index));
    QVERIFY2(near(barb.p1(), root), describe(barb.p1()));
    QVERIFY2(near(barb.p2(), tip), describe(barb.p2()));
  }

  void image_size_data() {
    QTest::addColumn<int>("size");
    for (int size : {1, 2, 5, 7, 16, 24, 32, 48, 64, 128, 256})
      QTest::newRow(QByteArray::number(size).constData()) << size;
  }
  void image_size() {
    QFETCH(int, size);
    const QImage img = make_icon_image(size);
    QCOMPARE(img.size(), QSize(size, size));
    QVERIFY(img.hasAlphaChannel());
  }

  void no_image_without_pixels() {
    QVERIFY(make_icon_image(0).isNull());
    QVERIFY(make_icon_image(-4).isNull());
  }

  void default_size_is_64() { QCOMPARE(make_icon_image().size(), QSize(64, 64)); }

  void outside_disc_is_transparent_data() {
    QTest::addColumn<int>("size");
    for (int size : {16, 24, 32, 48, 64, 128, 256})
      QTest::newRow(QByteArray::number(size).constData()) << size;
  }
  void outside_disc_is_transparent() {
    QFETCH(int, size);
    const QImage img = make_icon_image(size);
    const qreal r = disc_radius(size);
    int checked = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        // Only pixels whose whole square lies beyond the disc's edge.
        if (nearest_distance(size, x, y) < r) continue;
        ++checked;
        QVERIFY2(qAlpha(img.pixel(x, y)) == 0, QByteArray("pixel ") + QByteArray::number(x) + "," +
                                                   QByteArray::number(y) + " alpha " +
                                                   QByteArray::number(qAlpha(img.pixel(x, y))));
      }
    }
    QVERIFY(checked > 4 * size);
  }

  void rim_is_gold_data() {
    QTest::addColumn<int>("size");
    QTest::newRow("32") << 32;
    QTest::newRow("64") << 64;
  }
  void rim_is_gold() {
    QFETCH(int, size);
    const QImage img = make_icon_image(size);
    const QColor gold = ui::colour(ui::GOLD);
    const int c = size / 2;
    // The pixel rows (columns) one in from the box at each compass point lie
    // wholly within the 2-pixel rim.
    for (const QPoint& p : {QPoint(c, 3), QPoint(c, size - 4), QPoint(3, c), QPoint(size - 4, c)})
      QVERIFY2(within(img.pixelColor(p), gold, 6), QByteArray::number(p.x()) + "," +
                                                       QByteArray::number(p.y()) + " is " +
                                                       describe(img.pixelColor(p)));
    // The outermost ones reach the box: gold, all but a sliver covered.
    for (const QPoint& p : {QPoint(c, 2), QPoint(c, size - 3), QPoint(2, c), QPoint(size - 3, c)}) {
      QColor got = img.pixelColor(p);
      QVERIFY2(got.alpha() > 200, describe(got));
      got.setAlpha(255);
      QVERIFY2(within(got, gold, 6), describe(got));
    }
    // Just inside the rim the disc is navy.
    QVERIFY2(within(img.pixelColor(c, 5), ui::colour(ui::CARD), 6), describe(img.pixelColor(c, 5)));
  }

  void disc_is_card_away_from_feather_data() {
    QTest::addColumn<int>("size");
    QTest::newRow("32") << 32;
    QTest::newRow("64") << 64;
  }
  void disc_is_card_away_from_feather() {
    QFETCH(int, size);
    const QImage img = make_icon_image(size);
    // The feather runs from upper right to lower left with its barbs pointing
    // up-right, so the upper-left and lower-right quarters are bare disc.
    const int q = size / 4;
    for (const QPoint& p : {QPoint(q, q), QPoint(size - 1 - q, size - 1 - q)})
      QCOMPARE(img.pixelColor(p), ui::colour(ui::CARD));
  }

  void shaft_is_gold_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<qreal>("t");
    for (int size : {32, 64})
      for (qreal t : {0.1, 0.5, 0.9})
        QTest::newRow(QByteArray::number(size) + " at " + QByteArray::number(t)) << size << t;
  }
  void shaft_is_gold() {
    QFETCH(int, size);
    QFETCH(qreal, t);
    const IconGeometry g = icon_geometry(size);
    const QPoint px = best_pixel_on(g.shaft, g.shaft.pointAt(t));
    const QColor got = make_icon_image(size).pixelColor(px);
    QVERIFY2(within(got, ui::colour(ui::GOLD), 24), describe(got));
  }

  void barbs_are_drawn_up_and_right_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("index");
    for (int size : {32, 64})
      for (int i = 0; i < 5; ++i)
        QTest::newRow(QByteArray::number(size) + " barb " + QByteArray::number(i + 1)) << size << i;
  }
  void barbs_are_drawn_up_and_right() {
    QFETCH(int, size);
    QFETCH(int, index);
    const QImage img = make_icon_image(size);
    const QLineF barb = icon_geometry(size).barbs.at(static_cast<std::size_t>(index));
    // A 1-pixel stroke covers the pixel nearest it mostly: more gold than navy
    // there. Near the tip, clear of the shaft.
    const QColor got = img.pixelColor(best_pixel_on(barb, barb.pointAt(0.8)));
    QVERIFY2(got.red() > 128, describe(got));
    if (size >= 64) {
      // The same barb mirrored through its root (down-left) lands on bare disc.
      const QPointF mirrored = barb.p1() - 0.6 * (barb.p2() - barb.p1());
      const QColor bare =
          img.pixelColor(int(std::floor(mirrored.x())), int(std::floor(mirrored.y())));
      QVERIFY2(within(bare, ui::colour(ui::CARD), 6), describe(bare));
    }
  }

  void feather_ink_matches_widths_and_lengths_data() {
    QTest::addColumn<int>("size");
    for (int size : {32, 64, 96, 256}) QTest::newRow(QByteArray::number(size).constData()) << size;
  }
  void feather_ink_matches_widths_and_lengths() {
    QFETCH(int, size);
    const QImage img = make_icon_image(size);
    const IconGeometry g = icon_geometry(size);
    const QColor card = ui::colour(ui::CARD);
    const QColor gold = ui::colour(ui::GOLD);
    // Gold ink inside the rim, in pixels' worth of full cover, read from how
    // far each pixel has moved from navy towards gold.
    const qreal inner = disc_radius(size) - RIM_WIDTH;
    const qreal c = size / 2.0;
    qreal ink = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const qreal fx = std::max(std::abs(x - c), std::abs(x + 1 - c));
        const qreal fy = std::max(std::abs(y - c), std::abs(y + 1 - c));
        if (std::hypot(fx, fy) > inner) continue;
        const QColor px = img.pixelColor(x, y);
        ink += 0.5 * (qreal(px.red() - card.red()) / (gold.red() - card.red()) +
                      qreal(px.green() - card.green()) / (gold.green() - card.green()));
      }
    }
    // Each stroke covers length x width; a barb's first stretch lies within
    // the shaft, which it leaves at a shallow angle.
    qreal want = g.shaft.length() * g.shaft_width;
    for (const QLineF& barb : g.barbs) {
      const qreal sine = std::sin(qDegreesToRadians(barb.angleTo(g.shaft)));
      want += (barb.length() - g.shaft_width / 2.0 / std::abs(sine)) * g.barb_width;
    }
    // Thin antialiased strokes lose a little cover where they meet and end;
    // a stroke of the wrong width or a missing shaft moves the sum by a third.
    QVERIFY2(std::abs(ink - want) <= 0.08 * want,
             QByteArray("ink ") + QByteArray::number(ink) + ", want " + QByteArray::number(want));
  }

  void app_icon_is_drawn_per_scale_data() {
    QTest::addColumn<int>("logical");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("pixels");
    QTest::newRow("16 at 1") << 16 << 1.0 << 16;
    QTest::newRow("24 at 1") << 24 << 1.0 << 24;
    QTest::newRow("16 at 2") << 16 << 2.0 << 32;
    QTest::newRow("32 at 1.5") << 32 << 1.5 << 48;
    QTest::newRow("32 at 2") << 32 << 2.0 << 64;
    QTest::newRow("64 at 2") << 64 << 2.0 << 128;
    QTest::newRow("128 at 2") << 128 << 2.0 << 256;
  }
  void app_icon_is_drawn_per_scale() {
    QFETCH(int, logical);
    QFETCH(qreal, ratio);
    QFETCH(int, pixels);
    const QIcon icon = make_app_icon();
    const QPixmap pm = icon.pixmap(QSize(logical, logical), ratio);
    QCOMPARE(pm.size(), QSize(pixels, pixels));
    // The very drawing made at that pixel size, not a smaller one enlarged.
    QImage want = make_icon_image(pixels);
    want.setDevicePixelRatio(ratio);
    QCOMPARE(pm.toImage().convertToFormat(want.format()), want);
  }

  void app_icon_sizes() {
    QList<QSize> want;
    for (int s : {16, 24, 32, 48, 64, 128, 256}) want.append(QSize(s, s));
    QCOMPARE(make_app_icon().availableSizes(), want);
  }
};

QTEST_MAIN(IconArtTest)
#include "icon_art_test.moc"
