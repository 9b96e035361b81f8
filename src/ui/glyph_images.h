#pragma once
// Qt 6.4 workaround. Qt's raster engine caches glyphs only up to 64 device
// pixels; a larger one (today's amount on a 200 % screen) it fills from its
// outline at every paint, a third of a refresh's time. Raising the limit
// (QT_MAX_CACHED_GLYPH_SIZE) makes Qt 6.4 draw no such glyph at all. So the
// figure has Qt draw each large glyph once into an image and draws the
// images. Drop this class once the platform's Qt caches large glyphs.
#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRawFont>

class QPainter;

namespace coinlark::ui {

class GlyphImages {
 public:
  // True for a face whose glyphs Qt would fill from their outlines.
  static bool needed(const QRawFont& face, qreal ratio) { return face.pixelSize() * ratio >= 64; }

  // Forgets every image: room for `count` of them, drawn at `ratio`.
  void reset(qsizetype count, qreal ratio);
  // The colour the images are drawn in; a new one forgets them.
  void set_ink(const QColor& ink);

  // Draws `glyph` of `face` with its origin at `place` (logical pixels),
  // on whole device pixels across and on the line's own baseline, from the
  // image kept in `slot` (made at the first call).
  void draw(QPainter& painter, qsizetype slot, const QRawFont& face, quint32 glyph, QPointF place);

 private:
  struct Image {
    QImage image;
    QPoint offset;  // from the glyph's place to the image, device pixels
  };
  const Image& image(qsizetype slot, const QRawFont& face, quint32 glyph, qreal baseline);

  QList<Image> images_;
  qreal ratio_ = 1;
  QColor ink_;
};

}  // namespace coinlark::ui
