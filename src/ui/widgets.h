#pragma once
// Small widgets the card is made of: labels that act on press, the status
// dot, the progress bar and the outlined frame.
#include <QBoxLayout>
#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QPainter>
#include <QRawFont>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QWidget>
#include <array>

#include "ui/palette.h"

namespace coinlark::ui {

// Makes screen readers see the classes below as what they are; called by
// their constructors, and by the window before anything is built.
void install_accessible_factory();

// The text with every digit made a 0. Texts of one pattern put each
// character in the same place in a fixed-pitch face, so they are as wide.
QString digit_pattern(QString text);
// True when the texts differ in digits only: they have one pattern.
bool same_digit_pattern(const QString& a, const QString& b);

// A plain label with a foreground colour and font of the palette.
QLabel* make_label(QWidget* parent, const QString& text, const char* ink, const FontSpec& font);
void set_ink(QWidget* w, const char* ink);

// A label showing a changing figure. Screen readers read the figure itself
// as its name, text and value, current with every refresh, and its caption
// ("오늘 번 금액": what the figure is) as its description.
//
// show_figure() is the cheap way to change the text ten times a second: a
// plain QLabel asks its window to be laid out again at every new text, even
// one of the same size, and that layout pass was most of the widget's
// running cost. Inside a CardBox the request is dropped when the label's
// size stays the same, so a new figure costs only the repaint of the label.
class LiveLabel : public QLabel {
  Q_OBJECT
 public:
  LiveLabel(QWidget* parent, const QString& text, const char* ink, const FontSpec& font,
            const QString& caption);

  void show_figure(const QString& text);

  // True while show_figure() is setting a text.
  static bool setting_figure() noexcept;

 protected:
  void changeEvent(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  // The glyphs of a text of one digit pattern, found once by laying the
  // text out as QLabel's painting does, so that the few digits a refresh
  // changes are drawn without laying out the whole text again.
  struct Glyphs {
    QString shape;
    QRect contents;
    QFont font;
    bool usable = false;
    QPointF origin;        // where QLabel's painting puts the line
    QRect clip;            // where it cuts a line too big for the contents, or empty
    QRawFont digits_font;  // the face the digits are drawn in
    std::array<quint32, 10> digit_glyph{};
    QList<QRawFont> fonts;    // per character
    QList<quint32> glyph;     // per character; digits from digit_glyph
    QList<QPointF> position;  // per character, from `origin`
    qreal end = 0;            // where the last character's advance ends
    qreal spill = 0;          // how far a glyph may reach past its advance
    qreal ratio = 0;          // the device pixel ratio they were found for
    // Glyphs too large for Qt's glyph cache (64 device pixels), which Qt
    // would fill from their outlines at every paint, are drawn once into an
    // image each: digits by value, other characters by place. Such glyphs
    // sit on whole device pixels.
    bool large = false;
    QColor ink;  // the colour the images are drawn in
    struct Stamp {
      QImage image;
      QPoint offset;  // from the glyph's place to the image, device pixels
    };
    QList<Stamp> stamps;  // 10 digits, then one per character
  };
  // True when the ground and the text were drawn, the text from the cached
  // glyphs. A whole label is drawn so only when it has large glyphs: a
  // partial repaint must put them where the whole one did.
  bool paint_glyphs(const QRegion& region, bool whole);
  const Glyphs::Stamp& stamp(qsizetype i, const QRawFont& face, quint32 glyph, qreal baseline);
  // The label's own ground under `area` (it is opaque to Qt).
  void lay_ground(QPainter& painter, const QRegion& area) const;
  void measure_glyphs(const QString& shape);
  Glyphs glyphs_;

  // Where the digits that differ between two texts of the same digit
  // pattern are drawn; empty where that cannot be told (hidden, wrapped or
  // rich text), and then the whole label is repainted.
  QRect changed_digits(const QString& old, const QString& text);

  bool fixed_pitch_ = false;
  // Where each character of a text of places_shape_ begins, and where the
  // text ends, as last measured.
  QString places_shape_;
  QSize places_size_;
  QFont places_font_;
  QList<qreal> places_;
  qreal spill_ = 0;
  int places_top_ = 0;
  int places_bottom_ = 0;
};

// A box layout for the card. It ignores the request for a new layout that a
// LiveLabel makes while show_figure() sets its text; the label asks again
// itself when its size has changed.
class CardBox : public QBoxLayout {
  Q_OBJECT
 public:
  explicit CardBox(Direction d) : QBoxLayout(d) {}
  void invalidate() override;
};

// A label that acts as a button: it reacts on the press of the primary
// button (not its release) and keeps the press to itself, so a glyph on
// the draggable strip never starts a drag. Tab reaches it, Return and Space
// press it, and a focus mark shows while the keyboard is on it. Screen
// readers see a button (the link: a link) whose press action does what a
// click does.
class PressLabel : public QLabel {
  Q_OBJECT
 public:
  PressLabel(QWidget* parent, const QString& text, const char* ink, const FontSpec& font);

 signals:
  void pressed();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
};

// The footer link: turns gold under the pointer. Only the pointer reaches
// it; the keyboard goes through the glyphs.
class LinkLabel : public PressLabel {
  Q_OBJECT
 public:
  LinkLabel(QWidget* parent, const QString& text, const char* ink, const FontSpec& font);
  void on_enter();
  void on_leave();

 protected:
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
};

// An 8 × 8 filled circle.
class StatusDot : public QWidget {
  Q_OBJECT
 public:
  explicit StatusDot(QWidget* parent);
  void set_fill(const QColor& c);
  QColor fill() const { return fill_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QColor fill_;
};

// The progress bar: a track and a gold fill, 8 px high.
class BarCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit BarCanvas(QWidget* parent);

  // Replaces what the bar shows; repaints only when it changes.
  void set_items(int track_width, int fill_width);
  int track_width() const { return track_; }
  int fill_width() const { return fill_; }
  // False until the layout has given the bar a real size.
  bool track_laid_out() const { return laid_out_; }
  QSize sizeHint() const override { return {300, 8}; }
  QSize minimumSizeHint() const override { return {0, 8}; }

 signals:
  void resized();

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  int track_ = 0;
  int fill_ = 0;
  bool laid_out_ = false;
};

// The card's frame with its one-pixel outline.
class OutlineFrame : public QWidget {
  Q_OBJECT
 public:
  explicit OutlineFrame(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent*) override;
};

// A one-pixel rule (vertical or horizontal) in the edge colour.
QWidget* make_rule(QWidget* parent, Qt::Orientation o);

}  // namespace coinlark::ui
