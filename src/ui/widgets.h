#pragma once
// Small widgets the card is made of: labels that act on press, the status
// dot, the progress bar and the outlined frame. The figures are FigureViews.
#include <QAccessible>
#include <QColor>
#include <QLabel>
#include <QSize>
#include <QString>
#include <QWidget>

#include "ui/palette.h"

namespace coinlark::ui {

// Installs a factory that describes some of the card's own classes to
// screen readers, once; their constructors call it.
void ensure_accessible_factory(QAccessible::InterfaceFactory factory);

// A plain label with a foreground colour and font of the palette.
QLabel* make_label(QWidget* parent, const QString& text, const char* ink, const FontSpec& font);
void set_ink(QWidget* w, const char* ink);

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
