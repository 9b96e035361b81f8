#pragma once
// Sizing a figure to the room it has: a number that is cut reads as another
// number, so a figure that is too wide is drawn smaller, never shortened.
#include <QFont>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

class QPaintDevice;

namespace coinlark::ui {

// The width a one-line label needs to show `text` in `font` whole, in
// logical pixels, measured as drawn on `device` (its pixel ratio and DPI).
int text_width(const QFont& font, const QString& text, const QPaintDevice* device);

// `font` at `pixel_size`, everything else kept.
QFont at_pixel_size(const QFont& font, int pixel_size);

// The font's size in logical pixels.
int pixel_size_of(const QFont& font, const QPaintDevice* device);

// The largest size from `largest` down to `smallest` (pixels) for which
// `fits` holds, found by halving the range: widths grow with the size.
std::optional<int> largest_fitting(int largest, int smallest, const std::function<bool(int)>& fits);

// The largest size, at most `font`'s own and at least one pixel, at which
// `text` fits `room`; `font` itself when it fits as it is.
QFont fitted_font(const QFont& font, const QString& text, int room, const QPaintDevice* device);

// One of the card's two amount columns: a caption over "₩" and a figure.
struct AmountColumn {
  int caption_width;
  int won_width;
  QString figure;
  QFont font;  // the figure's own font, before any fitting
};

// The fonts for today's and the month's figures at which both columns, and
// `gap` between them, fit `room`. Today's figure is the card's headline:
// the month's steps down first, to `floor_px`, the size of the card's small
// figures; then today's, to the same size; then both together.
std::pair<QFont, QFont> fitted_amounts(const AmountColumn& today, const AmountColumn& month,
                                       int gap, int room, int floor_px, const QPaintDevice* device);

}  // namespace coinlark::ui
