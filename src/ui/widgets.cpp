#include "ui/widgets.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QList>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace coinlark::ui {
namespace {

class PressLabelAccessible : public QAccessibleWidget {
 public:
  PressLabelAccessible(PressLabel* label, QAccessible::Role role)
      : QAccessibleWidget(label, role) {}
  QString text(QAccessible::Text t) const override {
    QString s = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && s.isEmpty()) s = static_cast<const QLabel*>(widget())->text();
    return s;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& action) override {
    if (action == pressAction()) emit static_cast<PressLabel*>(widget())->pressed();
  }
};

QAccessibleInterface* press_label_accessible(const QString&, QObject* o) {
  if (auto* link = qobject_cast<LinkLabel*>(o))
    return new PressLabelAccessible(link, QAccessible::Link);
  if (auto* glyph = qobject_cast<PressLabel*>(o))
    return new PressLabelAccessible(glyph, QAccessible::Button);
  return nullptr;
}

// Every label of the card: its palette ink and font, and its text taken
// literally (a figure is never markup).
void dress(QLabel* l, const char* ink, const FontSpec& font) {
  l->setFont(make_font(font));
  set_ink(l, ink);
  l->setTextFormat(Qt::PlainText);
}

}  // namespace

// Qt offers each class name of an object, most derived first, to every
// factory; our classes are unknown to Qt's own, so ours decide for them.
void ensure_accessible_factory(QAccessible::InterfaceFactory factory) {
  static QList<QAccessible::InterfaceFactory> installed;
  if (installed.contains(factory)) return;
  installed.append(factory);
  QAccessible::installFactory(factory);
}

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
  dress(l, ink, font);
  return l;
}

PressLabel::PressLabel(QWidget* parent, const QString& text, const char* ink, const FontSpec& font)
    : QLabel(parent) {
  ensure_accessible_factory(press_label_accessible);
  dress(this, ink, font);
  setCursor(Qt::PointingHandCursor);
  // Reached with Tab only: a click presses the glyph and leaves the focus,
  // and with it the card's look, where it was.
  setFocusPolicy(Qt::TabFocus);
  // Set only now: a text given to QLabel's constructor is announced to the
  // accessibility bridge while this is still a plain label, and the
  // interface made for it then is the one kept.
  setText(text);
}

void PressLabel::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    e->accept();
    emit pressed();
    return;
  }
  QLabel::mousePressEvent(e);
}

void PressLabel::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      e->accept();
      // A held key presses once.
      if (!e->isAutoRepeat()) emit pressed();
      return;
    default:
      QLabel::keyPressEvent(e);
  }
}

void PressLabel::focusInEvent(QFocusEvent* e) {
  QLabel::focusInEvent(e);
  update();
}

void PressLabel::focusOutEvent(QFocusEvent* e) {
  QLabel::focusOutEvent(e);
  update();
}

void PressLabel::paintEvent(QPaintEvent* e) {
  QLabel::paintEvent(e);
  if (!hasFocus()) return;
  // The focus mark: a gold outline around the glyph, only while the
  // keyboard is on it.
  QPainter p(this);
  p.setPen(colour(GOLD));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

LinkLabel::LinkLabel(QWidget* parent, const QString& text, const char* ink, const FontSpec& font)
    : PressLabel(parent, text, ink, font) {
  // The card's keyboard stops are its three glyphs.
  setFocusPolicy(Qt::NoFocus);
}

void LinkLabel::enterEvent(QEnterEvent* e) {
  set_ink(this, GOLD);
  PressLabel::enterEvent(e);
}

void LinkLabel::leaveEvent(QEvent* e) {
  set_ink(this, INK_DIM);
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
