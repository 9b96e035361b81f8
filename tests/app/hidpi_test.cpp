// The card on a screen at 200 %: every logical size and place stays as at
// 100 %, the card is drawn at the device's own pixels (not a 100 % picture
// enlarged), and the window icon at each size comes from the drawing made
// for that many device pixels.
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLoggingCategory>
#include <QPalette>
#include <QTest>
#include <cmath>

#include "app_fixture.h"
#include "tray/icon_art.h"

using namespace coinlark;
using namespace coinlark::testing;

namespace {

constexpr qreal SCALE = 2.0;

// Of the 2 x 2 pixel blocks of `image`, how many are not one colour. A
// picture enlarged by pixel doubling has none.
int mixed_blocks(const QImage& image) {
  int mixed = 0;
  for (int y = 0; y + 1 < image.height(); y += 2)
    for (int x = 0; x + 1 < image.width(); x += 2) {
      const QRgb p = image.pixel(x, y);
      if (image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p ||
          image.pixel(x + 1, y + 1) != p)
        ++mixed;
    }
  return mixed;
}

// Where the ink of a label's picture lies, weighed by how far each pixel is
// from the ground: its centre and its total.
struct Ink {
  QPointF centre;
  double mass = 0;
};
Ink ink_of(const QImage& image, const QColor& ground) {
  Ink ink;
  QPointF sum;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const double w = std::abs(qGray(image.pixel(x, y)) - qGray(ground.rgb()));
      ink.mass += w;
      sum += QPointF(x, y) * w;
    }
  if (ink.mass > 0) ink.centre = sum / ink.mass;
  return ink;
}

}  // namespace

class HiDpiTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    // Offscreen there is no tray; the icon test stands one in.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.core.qobject.connect=false"));
  }

  void card_keeps_its_logical_size_and_layout() {
    AppHarness h;
    h.write_settings(MONTHLY_3M);
    Coinlark& app = h.start();
    QVERIFY(QTest::qWaitForWindowExposed(app.root));
    h.settle();
    QCOMPARE(app.root->devicePixelRatio(), SCALE);
    QCOMPARE(app.root->geometry(), QRect(80, 80, 340, 352));
    QCOMPARE(h.card().bar_canvas()->width(), 302);
    QCOMPARE(h.card().bar_canvas()->fill_width(), 151);  // 14:00 is half the day

    const QPixmap shot = app.root->grab();
    QCOMPARE(shot.devicePixelRatio(), SCALE);
    QCOMPARE(shot.size(), QSize(680, 704));

    app.toggle_mini();
    QCOMPARE(app.root->geometry(), QRect(80, 80, 220, 40));
    QCOMPARE(app.root->grab().size(), QSize(440, 80));
  }

  // Text drawn at the device's pixels has edges that fall inside 2 x 2
  // blocks; an enlarged 100 % rendering has none.
  void texts_are_drawn_at_device_pixels_data() {
    QTest::addColumn<QString>("which");
    QTest::newRow("today's amount") << QStringLiteral("today");
    QTest::newRow("status") << QStringLiteral("status");
    QTest::newRow("hourly wage") << QStringLiteral("hourly");
  }
  void texts_are_drawn_at_device_pixels() {
    QFETCH(QString, which);
    AppHarness h;
    h.write_settings(MONTHLY_3M);
    Coinlark& app = h.start();
    QVERIFY(QTest::qWaitForWindowExposed(app.root));
    const ui::MainWindowProbe card = h.card();
    QWidget* label = which == QLatin1String("today")    ? card.today_amount_label()
                     : which == QLatin1String("status") ? card.status_label()
                                                        : card.hourly_label();
    const QImage image = label->grab().toImage();
    QCOMPARE(image.size(), label->size() * SCALE);
    QVERIFY2(mixed_blocks(image) > 0, qPrintable(ui::shown_text(label)));
  }

  // Today's amount is past the 64 device pixels up to which Qt caches
  // glyphs; the figure then draws its glyphs from images of its own. They
  // must land where, in the size and the colour, Qt draws them: a plain
  // QLabel dressed alike puts as much ink in the same place, to within the
  // half device pixel the images may be moved by to sit on whole pixels.
  void large_figure_is_drawn_where_qt_draws_it() {
    AppHarness h;
    h.write_settings(MONTHLY_3M);
    Coinlark& app = h.start();
    QVERIFY(QTest::qWaitForWindowExposed(app.root));
    h.settle();
    ui::FigureView* live = h.card().today_amount_label();
    QVERIFY(QFontInfo(live->font()).pixelSize() * SCALE >= 64);

    QLabel plain;
    plain.setFont(live->font());
    // The card's colours, set as its own (the live label inherits some).
    QPalette colours = plain.palette();
    colours.setColor(plain.foregroundRole(), live->palette().color(live->foregroundRole()));
    colours.setColor(plain.backgroundRole(), live->palette().color(live->backgroundRole()));
    plain.setPalette(colours);
    plain.setAutoFillBackground(true);
    plain.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);  // as a figure aligns its text
    plain.setContentsMargins(live->contentsMargins());
    plain.setText(live->text());
    plain.resize(live->size());

    const QColor ground = live->palette().color(live->backgroundRole());
    const Ink drawn = ink_of(live->grab().toImage(), ground);
    const Ink qt = ink_of(plain.grab().toImage(), ground);
    QVERIFY(qt.mass > 0);
    QVERIFY2(std::abs(drawn.mass - qt.mass) <= 0.03 * qt.mass,
             qPrintable(QStringLiteral("ink %1 against %2").arg(drawn.mass).arg(qt.mass)));
    QVERIFY2(std::abs(drawn.centre.x() - qt.centre.x()) <= 0.6 &&
                 std::abs(drawn.centre.y() - qt.centre.y()) <= 0.6,
             qPrintable(QStringLiteral("ink at %1,%2 against %3,%4")
                            .arg(drawn.centre.x())
                            .arg(drawn.centre.y())
                            .arg(qt.centre.x())
                            .arg(qt.centre.y())));
  }

  void window_icon_is_drawn_for_the_device_pixels_data() {
    QTest::addColumn<int>("logical");
    for (int logical : {16, 24, 32, 128}) QTest::addRow("%d px", logical) << logical;
  }
  void window_icon_is_drawn_for_the_device_pixels() {
    QFETCH(int, logical);
    AppHarness h;
    TRAY_AVAILABLE = true;
    h.app = std::make_unique<Coinlark>([&h] { return h.now; }, [] { return true; });
    const QIcon icon = h.app->root->windowIcon();
    TRAY_AVAILABLE = false;
    QVERIFY(!icon.isNull());

    const int device = static_cast<int>(logical * SCALE);
    const QPixmap pm = icon.pixmap(QSize(logical, logical), h.app->root->devicePixelRatio());
    QCOMPARE(pm.size(), QSize(device, device));
    QCOMPARE(pm.devicePixelRatio(), SCALE);
    QImage drawn = tray::make_icon_image(device).convertToFormat(QImage::Format_ARGB32);
    drawn.setDevicePixelRatio(SCALE);
    QCOMPARE(pm.toImage().convertToFormat(QImage::Format_ARGB32), drawn);
  }
};

int main(int argc, char** argv) {
  // Read once, when the application object sets up the screens.
  qputenv("QT_SCALE_FACTOR", QByteArray::number(SCALE));
  QApplication app(argc, argv);
  app.setAttribute(Qt::AA_Use96Dpi, true);  // as QTEST_MAIN does for the other tests
  HiDpiTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "hidpi_test.moc"
