#include "tray/icon_art.h"

#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <algorithm>

#include "ui/palette.h"

namespace coinlark::tray {

IconGeometry icon_geometry(int size) {
  IconGeometry g;
  const qreal s = size;
  g.disc_box = QRectF(QPointF(2, 2), QPointF(s - 2, s - 2));

  const qreal cx = s / 2.0;
  const qreal cy = s / 2.0;
  const QPointF top(cx + 0.2 * s, cy - 0.28 * s);
  const QPointF bottom(cx - 0.22 * s, cy + 0.3 * s);
  g.shaft = QLineF(top, bottom);
  g.shaft_width = std::max(2, size / 24);

  for (int i = 1; i <= 5; ++i) {
    const qreal t = i / 6.0;
    const QPointF root = top + t * (bottom - top);
    // Barbs shorten towards the quill end.
    const qreal length = 0.16 * s * (1.0 - 0.4 * t);
    g.barbs[static_cast<std::size_t>(i - 1)] =
        QLineF(root, QPointF(root.x() + length, root.y() - 0.5 * length));
  }
  g.barb_width = std::max(1, size / 40);
  return g;
}

QImage make_icon_image(int size) {
  if (size <= 0) return QImage();
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);

  const IconGeometry g = icon_geometry(size);
  const QColor gold = ui::colour(ui::GOLD);

  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);

  // A pen straddles its path, so the rim is stroked half its width inside the
  // box: its outer edge then lies on the box and nothing spills past it.
  const qreal inset = RIM_WIDTH / 2.0;
  const QRectF rim_path = g.disc_box.adjusted(inset, inset, -inset, -inset);
  if (rim_path.width() > 0) {
    p.setPen(QPen(gold, RIM_WIDTH));
    p.setBrush(ui::colour(ui::CARD));
    p.drawEllipse(rim_path);
  }

  // Flat ends keep the strokes to their stated length, so the tips stay
  // inside the rim at the small sizes too.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(gold, g.shaft_width, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(g.shaft);
  p.setPen(QPen(gold, g.barb_width, Qt::SolidLine, Qt::FlatCap));
  for (const QLineF& barb : g.barbs) p.drawLine(barb);
  return image;
}

QIcon make_app_icon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addPixmap(QPixmap::fromImage(make_icon_image(size)));
  return icon;
}

}  // namespace coinlark::tray
