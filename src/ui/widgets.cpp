#include "ui/widgets.h"

#include <QMouseEvent>
#include <QPainter>

namespace coinlark::ui {

void set_ink(QWidget* w, const char* ink) {
  QPalette p = w->palette();
  const QColor c = colour(ink);
  if (p.color(QPalette::WindowText) == c) return;
  p.setColor(QPalette::WindowText, c);
  p.setColor(QPalette::Text, c);
  p.setColor(QPalette::ButtonText, c);
  w->setPalette(p);
}

QLabel* make_label(QWidget* parent, const QString& text, const char* ink, const FontSpec& font) {
  auto* l = new QLabel(text, parent);
  l->setFont(make_font(font));
  set_ink(l, ink);
  l->setTextFormat(Qt::PlainText);
  return l;
}

PressLabel::PressLabel(QWidget* parent, const QString& text, const char* ink, const FontSpec& font)
    : QLabel(text, parent) {
  setFont(make_font(font));
  set_ink(this, ink);
  setTextFormat(Qt::PlainText);
  setCursor(Qt::PointingHandCursor);
}

void PressLabel::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    e->accept();
    emit pressed();
    return;
  }
  QLabel::mousePressEvent(e);
}

void LinkLabel::on_enter() { set_ink(this, GOLD); }
void LinkLabel::on_leave() { set_ink(this, INK_DIM); }

void LinkLabel::enterEvent(QEnterEvent* e) {
  on_enter();
  PressLabel::enterEvent(e);
}

void LinkLabel::leaveEvent(QEvent* e) {
  on_leave();
  PressLabel::leaveEvent(e);
}

StatusDot::StatusDot(QWidget* parent) : QWidget(parent), fill_(colour(INK_DIM)) {
  setFixedSize(8, 8);
}

void StatusDot::set_fill(const QColor& c) {
  if (c == fill_) return;
  fill_ = c;
  update();
}

void StatusDot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(fill_);
  p.drawEllipse(QRectF(0, 0, 8, 8));
}

BarCanvas::BarCanvas(QWidget* parent) : QWidget(parent) {
  setFixedHeight(8);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BarCanvas::set_items(int track_width, int fill_width) {
  if (track_width == track_ && fill_width == fill_) return;
  track_ = track_width;
  fill_ = fill_width;
  update();
}

void BarCanvas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(QRect(0, 0, track_, 8), colour(BAR_BG));
  if (fill_ > 0) p.fillRect(QRect(0, 0, fill_, 8), colour(GOLD));
}

void BarCanvas::resizeEvent(QResizeEvent*) {
  laid_out_ = true;
  emit resized();
}

OutlineFrame::OutlineFrame(QWidget* parent) : QWidget(parent) { setContentsMargins(1, 1, 1, 1); }

void OutlineFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(colour(CARD_EDGE));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

QWidget* make_rule(QWidget* parent, Qt::Orientation o) {
  auto* w = new QWidget(parent);
  w->setAutoFillBackground(true);
  QPalette p = w->palette();
  p.setColor(QPalette::Window, colour(CARD_EDGE));
  w->setPalette(p);
  if (o == Qt::Vertical) {
    w->setFixedWidth(1);
    w->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  } else {
    w->setFixedHeight(1);
    w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  return w;
}

}  // namespace coinlark::ui
