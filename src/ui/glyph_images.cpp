/*
 * Keeps one image per slot, made at device resolution on its first draw and copied from then on. A
 * filled slot is not checked against the face or glyph passed in, so reset must come before a slot
 * is used for another glyph, and before the first draw, as it makes the slots.
 */
#include "ui/glyph_images.h"

#include <QGlyphRun>
#include <QPainter>
#include <cmath>

namespace coinlark::ui {

void GlyphImages::reset(qsizetype count, qreal ratio) {
  images_.clear();
  images_.resize(count);
  ratio_ = ratio;
}

void GlyphImages::set_ink(const QColor& ink) {
  if (ink == ink_) return;
  ink_ = ink;
  for (Image& i : images_) i = {};
}

void GlyphImages::draw(QPainter& painter, qsizetype slot, const QRawFont& face, quint32 glyph,
                       QPointF place) {
  const QPointF device = place * ratio_;
  const qreal baseline = std::floor(device.y());
  // The baseline's fraction goes into the image: y 10.3 at ratio 2 is 20.6, so row 20 and 0.6
  // drawn in. A filled slot keeps the fraction of its first draw.
  const Image& i = image(slot, face, glyph, device.y() - baseline);
  const QPointF at(std::round(device.x()) + i.offset.x(), baseline + i.offset.y());
  painter.drawImage(at / ratio_, i.image);
}

const GlyphImages::Image& GlyphImages::image(qsizetype slot, const QRawFont& face, quint32 glyph,
                                             qreal baseline) {
  Image& s = images_[slot];
  if (!s.image.isNull()) return s;
  // Drawn by Qt once, with a margin for the anti-aliased edge, and kept.
  const QRectF box = face.boundingRect(glyph);
  const int left = static_cast<int>(std::floor(box.left() * ratio_)) - 2;
  const int top = static_cast<int>(std::floor(box.top() * ratio_ + baseline)) - 2;
  const int right = static_cast<int>(std::ceil(box.right() * ratio_)) + 2;
  const int bottom = static_cast<int>(std::ceil(box.bottom() * ratio_ + baseline)) + 2;
  s.image = QImage(right - left, bottom - top, QImage::Format_ARGB32_Premultiplied);
  s.image.fill(Qt::transparent);
  {
    QPainter p(&s.image);
    p.setPen(ink_);
    p.scale(ratio_, ratio_);
    QGlyphRun run;
    run.setRawFont(face);
    run.setGlyphIndexes({glyph});
    run.setPositions({QPointF(0, 0)});
    // Shifts the origin so that the box's top left corner lands inside the margin.
    p.drawGlyphRun(QPointF(-left, baseline - top) / ratio_, run);
  }
  // Set only after painting; earlier, the painter would apply the ratio on top of its own scale.
  s.image.setDevicePixelRatio(ratio_);
  s.offset = QPoint(left, top);
  return s;
}

}  // namespace coinlark::ui
