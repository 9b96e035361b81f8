#pragma once
// Sizing a figure to the room it has: a number that is cut reads as another
// number, so a figure that is too wide is drawn smaller, never shortened.
#include <QFont>
#include <QString>

class QPaintDevice;

namespace coinlark::ui {

// The width a one-line label needs to show `text` in `font` whole, in
// logical pixels, measured as drawn on `device` (its pixel ratio and DPI).
int text_width(const QFont& font, const QString& text, const QPaintDevice* device);

// `font` at `pixel_size`, everything else kept.
QFont at_pixel_size(const QFont& font, int pixel_size);

// The font's size in logical pixels.
int pixel_size_of(const QFont& font, const QPaintDevice* device);

// The largest size, at most `font`'s own and at least one pixel, at which
// `text` fits `room`; `font` itself when it fits as it is.
QFont fitted_font(const QFont& font, const QString& text, int room, const QPaintDevice* device);

}  // namespace coinlark::ui
