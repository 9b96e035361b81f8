#pragma once
// A changing figure of the card ("57,416", "14:00:00", "퇴근까지 04:00:00"):
// one line of plain text, drawn as a plain label would draw it, that a
// refresh can change ten times a second at the cost of the digits that
// changed.
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QWidget>
#include <array>

#include "ui/glyph_images.h"
#include "ui/palette.h"

class QPainter;

namespace coinlark::ui {

// The text with every digit made a 0. Texts of one pattern put each
// character in the same place in a fixed-pitch face, so they are as wide.
QString digit_pattern(QString text);
// True when the texts differ in digits only: they have one pattern.
bool same_digit_pattern(const QString& a, const QString& b);

// Screen readers read the figure itself as the widget's name, text and
// value, current with every refresh, and its caption ("오늘 번 금액": what
// the figure is) as its description.
//
// Its size is that of its text, so it asks for a new layout only when a
// new text has another size; in a fixed-pitch face a text whose digits
// alone changed keeps its size and repaints only those digits.
class FigureView : public QWidget {
  Q_OBJECT
 public:
  FigureView(QWidget* parent, const QString& text, const char* ink, const FontSpec& font,
             const QString& caption);

  const QString& text() const { return text_; }
  // What a screen reader hears: the figure, or what was given in its place.
  QString spoken() const { return spoken_.isEmpty() ? text_ : spoken_; }
  // Shows `text`; a screen reader hears `spoken` instead where it is given
  // (a mask is read as what it means, not as its dots).
  void show_figure(const QString& text, const QString& spoken = {});

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void changeEvent(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  // The line of one digit pattern laid out once, as the whole paint lays
  // it out: every character's glyph and place. The few digits a refresh
  // changes are found and drawn from it without laying out the text again.
  struct Line {
    QString shape;  // the text with every digit a 0
    QRect contents;
    QFont font;
    qreal ratio = 0;  // the device pixel ratio it was laid out for
    bool usable = false;
    QPointF origin;  // where the whole paint puts the line
    QRect clip;      // where it cuts a line too big for the contents, or empty
    QRawFont digits_font;
    std::array<quint32, 10> digit_glyph{};
    QList<QRawFont> fonts;    // per character
    QList<quint32> glyph;     // per character; digits from digit_glyph
    QList<QPointF> position;  // per character, from `origin`
    qreal end = 0;            // where the last character's advance ends
    qreal spill = 0;          // how far a glyph may reach past its advance
    bool large = false;       // some glyph is drawn from images
  };
  const Line& line();
  void lay_out_line(const QString& shape);
  // Where the characters that differ between `old` and the text lie; empty
  // where that cannot be told (then the whole figure is repainted).
  QRect changed_area(const QString& old);
  void draw_from_line(QPainter& painter, const QRegion& region);
  // The widget's own ground under `area` (it is opaque to Qt).
  void lay_ground(QPainter& painter, const QRegion& area) const;
  QSize measure() const;
  // Tells a listening screen reader what changed, as Qt's own labels do.
  void announce(const QString& old);

  QString text_;
  QString spoken_;
  bool fixed_pitch_ = false;
  Line line_;
  GlyphImages images_;
  mutable QSize hint_;  // for hint_shape_
  mutable QString hint_shape_;
};

}  // namespace coinlark::ui
