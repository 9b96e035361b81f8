/*
 * Measures one-line text and, where it is wider than its room, finds the largest whole pixel size
 * at which it fits. Both fitting functions try the given fonts as they are first and return them
 * unchanged if they fit; otherwise they hand largest_fitting a test built on text_width. When no
 * size fits they settle for one pixel, so a caller always gets a font back. Nothing is kept
 * between calls.
 */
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

// The 1e-6 absorbs rounding noise: an advance of 57.0000001 counts as 57 pixels, not 58, while
// 57.2 still gives 58.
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
  // pixelSize() is -1 for a font set in points; its size is then converted, so 12 pt at 96 dpi
  // gives 16.
  if (font.pixelSize() > 0) return font.pixelSize();
  const qreal dpi = device ? device->logicalDpiY() : 96.0;
  return std::max(1, static_cast<int>(std::lround(font.pointSizeF() * dpi / 72.0)));
}

std::optional<int> largest_fitting(int largest, int smallest,
                                   const std::function<bool(int)>& fits) {
  // Testing `smallest` first sets up the loop's invariant: `lo` always fits and everything above
  // `hi` does not.
  if (largest < smallest || !fits(smallest)) return std::nullopt;
  int lo = smallest;
  int hi = largest;
  while (lo < hi) {
    // Rounded up so that the range always shrinks: with lo 4 and hi 5, rounding down would try 4
    // again and never end.
    const int mid = (lo + hi + 1) / 2;
    if (fits(mid))
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

QFont fitted_font(const QFont& font, const QString& text, int room, const QPaintDevice* device) {
  if (text_width(font, text, device) <= room) return font;
  const std::optional<int> px = largest_fitting(pixel_size_of(font, device) - 1, 1, [&](int size) {
    return text_width(at_pixel_size(font, size), text, device) <= room;
  });
  // At one pixel nothing smaller is left to try.
  return at_pixel_size(font, px.value_or(1));
}

std::pair<QFont, QFont> fitted_amounts(const AmountColumn& today, const AmountColumn& month,
                                       int gap, int room, int floor_px,
                                       const QPaintDevice* device) {
  // A column is as wide as the wider of its two lines, so once the caption is the wider one, a
  // smaller figure gains no room.
  const auto width = [&](const AmountColumn& c, const QFont& f) {
    return std::max(c.caption_width, c.won_width + text_width(f, c.figure, device));
  };
  const auto fits = [&](const QFont& t, const QFont& m) {
    return width(today, t) + gap + width(month, m) <= room;
  };
  QFont t = today.font;
  QFont m = month.font;
  if (fits(t, m)) return {t, m};
  const int month_px = pixel_size_of(month.font, device);
  if (const auto px = largest_fitting(month_px - 1, floor_px, [&](int size) {
        return fits(t, at_pixel_size(month.font, size));
      }))
    return {t, at_pixel_size(month.font, *px)};
  m = at_pixel_size(month.font, floor_px);
  const int today_px = pixel_size_of(today.font, device);
  if (const auto px = largest_fitting(today_px - 1, floor_px, [&](int size) {
        return fits(at_pixel_size(today.font, size), m);
      }))
    return {at_pixel_size(today.font, *px), m};
  // Below the floor the two figures share one size.
  const int both = largest_fitting(floor_px - 1, 1, [&](int size) {
                     return fits(at_pixel_size(today.font, size), at_pixel_size(month.font, size));
                   }).value_or(1);
  return {at_pixel_size(today.font, both), at_pixel_size(month.font, both)};
}

}  // namespace coinlark::ui
