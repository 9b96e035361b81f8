#include "ui/fit.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <algorithm>
#include <cmath>

namespace coinlark::ui {

namespace {

QFontMetricsF metrics_f(const QFont& f, const QPaintDevice* d) {
  return d ? QFontMetricsF(f, d) : QFontMetricsF(f);
}

QFontMetrics metrics(const QFont& f, const QPaintDevice* d) {
  return d ? QFontMetrics(f, d) : QFontMetrics(f);
}

}  // namespace

int text_width(const QFont& font, const QString& text, const QPaintDevice* device) {
  // A label sizes itself by the text's bounding box, a painter advances by
  // the glyphs' advances; whole means the larger of the two.
  const int advance =
      static_cast<int>(std::ceil(metrics_f(font, device).horizontalAdvance(text) - 1e-6));
  const int box = metrics(font, device)
                      .boundingRect(QRect(0, 0, 1 << 20, 1 << 12), Qt::TextSingleLine, text)
                      .width();
  return std::max(advance, box);
}

QFont at_pixel_size(const QFont& font, int pixel_size) {
  QFont f = font;
  f.setPixelSize(pixel_size);
  return f;
}

int pixel_size_of(const QFont& font, const QPaintDevice* device) {
  if (font.pixelSize() > 0) return font.pixelSize();
  const qreal dpi = device ? device->logicalDpiY() : 96.0;
  return std::max(1, static_cast<int>(std::lround(font.pointSizeF() * dpi / 72.0)));
}

QFont fitted_font(const QFont& font, const QString& text, int room, const QPaintDevice* device) {
  if (text_width(font, text, device) <= room) return font;
  // Widths grow with the size, so the largest size that fits is found by
  // halving the range of sizes.
  int lo = 1;
  int hi = pixel_size_of(font, device) - 1;
  while (lo < hi) {
    const int mid = (lo + hi + 1) / 2;
    if (text_width(at_pixel_size(font, mid), text, device) <= room)
      lo = mid;
    else
      hi = mid - 1;
  }
  return at_pixel_size(font, std::max(lo, 1));
}

}  // namespace coinlark::ui
