#include "ui/widgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace coinlark::ui {
namespace {

// A live figure. Screen readers speak a label by its name, so the name is
// the figure itself; what the figure is ("오늘 번 금액") is its description,
// read with it where a reader describes the object it is on. The figure is
// also the label's text and value.
class LiveLabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit LiveLabelAccessible(LiveLabel* label)
      : QAccessibleWidget(label, QAccessible::StaticText) {}

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return figure();
    QString s = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && s.isEmpty()) s = figure();
    return s;
  }

  // Read-only text: no selection, no caret.
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override {
    const QString f = figure();
    if (start < 0) start = 0;
    if (end < 0 || end > f.size()) end = static_cast<int>(f.size());
    return start >= end ? QString() : f.mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(figure().size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

 private:
  QString figure() const { return static_cast<const QLabel*>(widget())->text(); }
};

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

QAccessibleInterface* accessible_for(const QString&, QObject* o) {
  // The card and the settings window, as windows (Qt would make a plain
  // top-level widget a "filler"), named by their titles.
  if (o->inherits("coinlark::ui::MainWindow"))
    return new QAccessibleWidget(static_cast<QWidget*>(o), QAccessible::Window);
  if (o->inherits("coinlark::ui::SettingsDialog"))
    return new QAccessibleWidget(static_cast<QWidget*>(o), QAccessible::Dialog);
  if (auto* link = qobject_cast<LinkLabel*>(o))
    return new PressLabelAccessible(link, QAccessible::Link);
  if (auto* glyph = qobject_cast<PressLabel*>(o))
    return new PressLabelAccessible(glyph, QAccessible::Button);
  if (auto* live = qobject_cast<LiveLabel*>(o)) return new LiveLabelAccessible(live);
  return nullptr;
}

}  // namespace

// Qt offers each class name of an object, most derived first, to every
// factory; these classes are unknown to Qt's own, so ours decides for them.
void install_accessible_factory() {
  static const bool installed = [] {
    QAccessible::installFactory(accessible_for);
    return true;
  }();
  (void)installed;
}

namespace {

// Every label of the card: its palette ink and font, and its text taken
// literally (a figure is never markup).
void dress(QLabel* l, const char* ink, const FontSpec& font) {
  l->setFont(make_font(font));
  set_ink(l, ink);
  l->setTextFormat(Qt::PlainText);
}

}  // namespace

LiveLabel::LiveLabel(QWidget* parent, const QString& text, const char* ink, const FontSpec& font,
                     const QString& caption)
    : QLabel(parent) {
  install_accessible_factory();
  dress(this, ink, font);
  setAccessibleDescription(caption);
  // Set only now: a text given to QLabel's constructor is announced to the
  // accessibility bridge while this is still a plain label, and the
  // interface made for it then is the one kept.
  setText(text);
  // Painting its own card-coloured ground makes the label opaque to Qt, which
  // then repaints nothing beneath it (card, frame) for a new figure. The
  // label lays the ground itself, with the painter it draws the figure with:
  // Qt would open a painter of its own for it at every refresh.
  setAutoFillBackground(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  fixed_pitch_ = QFontInfo(this->font()).fixedPitch();
}

namespace {

bool g_setting_figure = false;  // UI thread only

bool is_digit(QChar c) { return c >= u'0' && c <= u'9'; }

// How far a glyph may reach past its advance (a bold face drawn heavier,
// the anti-aliased edge): a quarter of the line's height.
qreal glyph_spill(const QFontMetricsF& fm) { return std::max<qreal>(2.0, fm.height() / 4.0); }

// True for a face whose glyphs Qt's raster engine fills from their outlines
// at every paint: past 64 device pixels it keeps none in its glyph cache.
bool past_glyph_cache(const QRawFont& face, qreal ratio) { return face.pixelSize() * ratio >= 64; }

}  // namespace

QString digit_pattern(QString text) {
  for (QChar& c : text)
    if (is_digit(c)) c = u'0';
  return text;
}

bool same_digit_pattern(const QString& a, const QString& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && !(is_digit(a[i]) && is_digit(b[i]))) return false;
  return true;
}

bool LiveLabel::setting_figure() noexcept { return g_setting_figure; }

void LiveLabel::show_figure(const QString& text) {
  const QString old = this->text();
  if (text == old) return;
  // Measuring a text means shaping it, the dearest part of a new figure. In
  // a fixed-pitch face a digit exchanged for another leaves the size as it
  // was, and that is the usual change from one refresh to the next.
  const bool same_size = fixed_pitch_ && same_digit_pattern(text, old);
  const QSize before = same_size ? QSize() : sizeHint();
  // Then only the exchanged digits need painting and sending to the screen,
  // not the whole figure: a won more usually changes one or two of them.
  const QRect changed = same_size ? changed_digits(old, text) : QRect();
  const bool whole = changed.isEmpty() || testAttribute(Qt::WA_UpdatesDisabled);
  g_setting_figure = true;
  if (!whole) setAttribute(Qt::WA_UpdatesDisabled, true);
  setText(text);
  if (!whole) setAttribute(Qt::WA_UpdatesDisabled, false);
  g_setting_figure = false;
  if (!whole) update(changed);
  if (!same_size && sizeHint() != before) updateGeometry();
  // What Qt's own labels tell a listening screen reader; nothing is built
  // for it when none listens.
  if (QAccessible::isActive()) {
    QAccessibleTextUpdateEvent event(this, 0, old, text);
    QAccessible::updateAccessibility(&event);
  }
}

QRect LiveLabel::changed_digits(const QString& old, const QString& text) {
  if (!isVisible() || wordWrap() || textFormat() == Qt::RichText || indent() > 0 ||
      frameWidth() > 0)
    return {};
  // Texts of one digit pattern put each character in the same place, so
  // the places are measured once for the pattern, the size and the font.
  const QString shape = digit_pattern(old);
  if (shape != places_shape_ || size() != places_size_ || font() != places_font_) {
    // Where QLabel's painting puts the text: the contents less its margin,
    // the text aligned inside as the style aligns it.
    const QRect cr =
        contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    const QRect box = style()->itemTextRect(fontMetrics(), cr, alignment(), isEnabled(), old);
    const QFontMetricsF fm(font(), this);
    places_.resize(old.size() + 1);
    for (qsizetype i = 0; i <= old.size(); ++i)
      places_[i] = box.left() + fm.horizontalAdvance(old.left(i));
    spill_ = glyph_spill(fm);
    places_top_ = cr.top();
    places_bottom_ = cr.bottom();
    places_shape_ = shape;
    places_size_ = size();
    places_font_ = font();
  }
  qsizetype first = 0;
  while (old[first] == text[first]) ++first;
  qsizetype end = old.size();
  while (old[end - 1] == text[end - 1]) --end;
  return QRect(QPoint(static_cast<int>(std::floor(places_[first] - spill_)), places_top_),
               QPoint(static_cast<int>(std::ceil(places_[end] + spill_)), places_bottom_))
      .intersected(rect());
}

void LiveLabel::paintEvent(QPaintEvent* e) {
  // A repaint of part of the label is a refresh that changed a few digits,
  // or an exposed piece: drawn from the glyphs where they are known.
  if (paint_glyphs(e->region(), e->rect() == rect())) return;
  {
    QPainter ground(this);
    lay_ground(ground, e->region());
  }
  QLabel::paintEvent(e);
}

void LiveLabel::lay_ground(QPainter& painter, const QRegion& area) const {
  const QBrush& brush = palette().brush(backgroundRole());
  for (const QRect& r : area) painter.fillRect(r, brush);
}

void LiveLabel::measure_glyphs(const QString& shape) {
  glyphs_ = Glyphs{};
  glyphs_.shape = shape;
  glyphs_.contents = contentsRect();
  glyphs_.font = font();
  glyphs_.ratio = devicePixelRatioF();
  const QString t = text();
  if (t.isEmpty() || t.isRightToLeft() || t.front().isSpace()) return;

  // One line laid out and placed in the label's contents exactly as
  // QPainter::drawText places it for QLabel: the line's height is its
  // ascent and descent (leading only comes between lines), and the line is
  // aligned inside the contents, overhanging them if it is taller.
  QTextLayout layout(t, font(), this);
  QTextOption option;
  option.setTextDirection(Qt::LeftToRight);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (!line.isValid()) {
    layout.endLayout();
    return;
  }
  line.setLineWidth(0x01000000);
  line.setPosition(QPointF(0, 0));
  const qreal height = line.ascent() + line.descent();
  const bool one_line = !layout.createLine().isValid();
  layout.endLayout();
  if (!one_line) return;

  const QRect cr = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
  const Qt::Alignment align = QStyle::visualAlignment(Qt::LeftToRight, alignment());
  qreal xoff = 0, yoff = 0;
  if (align & Qt::AlignBottom)
    yoff = cr.height() - height;
  else if (align & Qt::AlignVCenter)
    yoff = (cr.height() - height) / 2;
  if (align & Qt::AlignRight)
    xoff = cr.width() - line.horizontalAdvance();
  else if (align & Qt::AlignHCenter)
    xoff = (cr.width() - line.horizontalAdvance()) / 2;
  glyphs_.origin = QPointF(cr.x() + xoff, cr.y() + yoff);
  // A line that does not fit is cut at the contents.
  const QRectF bounds(glyphs_.origin,
                      QSizeF(std::round(line.naturalTextWidth()), std::round(height)));
  if (!QRectF(cr).contains(bounds)) glyphs_.clip = cr;
  glyphs_.end = line.horizontalAdvance();
  glyphs_.spill = glyph_spill(QFontMetricsF(font(), this));

  // One glyph per character, or no shortcut is taken. Asked character by
  // character: the whole line's runs come one per face, not in the text's
  // order (a countdown's Korean words after its digits).
  for (qsizetype i = 0; i < t.size(); ++i) {
    const QList<QGlyphRun> runs = layout.glyphRuns(static_cast<int>(i), 1);
    if (runs.size() != 1 || runs.front().glyphIndexes().size() != 1) return;
    glyphs_.fonts.append(runs.front().rawFont());
    glyphs_.glyph.append(runs.front().glyphIndexes().front());
    glyphs_.position.append(runs.front().positions().front());
  }
  for (const QRawFont& f : glyphs_.fonts)
    glyphs_.large = glyphs_.large || past_glyph_cache(f, glyphs_.ratio);
  glyphs_.stamps.resize(10 + t.size());
  const qsizetype first_digit = shape.indexOf(u'0');
  if (first_digit >= 0) {
    glyphs_.digits_font = glyphs_.fonts[first_digit];
    const QList<quint32> ids =
        glyphs_.digits_font.glyphIndexesForString(QStringLiteral("0123456789"));
    if (ids.size() != 10) return;
    std::copy(ids.begin(), ids.end(), glyphs_.digit_glyph.begin());
  }
  for (qsizetype i = 0; i < t.size(); ++i) {
    if (!is_digit(t[i])) continue;
    // Every digit drawn in the one face, by the glyph the face maps it to.
    if (glyphs_.fonts[i] != glyphs_.digits_font ||
        glyphs_.glyph[i] != glyphs_.digit_glyph[t[i].unicode() - u'0'])
      return;
  }
  glyphs_.usable = true;
}

bool LiveLabel::paint_glyphs(const QRegion& region, bool whole) {
  if (!fixed_pitch_ || !isEnabled() || wordWrap() || textFormat() == Qt::RichText || indent() > 0 ||
      frameWidth() > 0)
    return false;
  const QString t = text();
  const QString shape = digit_pattern(t);
  if (shape != glyphs_.shape || contentsRect() != glyphs_.contents || font() != glyphs_.font ||
      devicePixelRatioF() != glyphs_.ratio)
    measure_glyphs(shape);
  if (!glyphs_.usable || (whole && !glyphs_.large)) return false;
  const QColor ink = palette().brush(foregroundRole()).color();
  if (ink != glyphs_.ink) {
    glyphs_.ink = ink;
    for (Glyphs::Stamp& s : glyphs_.stamps) s = {};
  }

  // The characters whose glyphs may reach into the area.
  const QRect area = region.boundingRect();
  const qreal spill = glyphs_.spill;
  const qreal left = area.left() - glyphs_.origin.x() - spill;
  const qreal right = area.right() + 1 - glyphs_.origin.x() + spill;
  const qreal ratio = glyphs_.ratio;
  QPainter painter(this);
  lay_ground(painter, region);
  if (!glyphs_.clip.isEmpty()) painter.setClipRect(glyphs_.clip, Qt::IntersectClip);
  painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
  QList<quint32> ids;
  QList<QPointF> at;
  QRawFont face;
  const auto draw = [&] {
    if (ids.isEmpty()) return;
    QGlyphRun run;
    run.setRawFont(face);
    run.setGlyphIndexes(ids);
    run.setPositions(at);
    painter.drawGlyphRun(glyphs_.origin, run);
    ids.clear();
    at.clear();
  };
  for (qsizetype i = 0; i < t.size(); ++i) {
    const qreal x = glyphs_.position[i].x();
    const qreal end = i + 1 < t.size() ? glyphs_.position[i + 1].x() : glyphs_.end;
    if (end < left || x > right) continue;
    const bool digit = is_digit(t[i]);
    const QRawFont& f = digit ? glyphs_.digits_font : glyphs_.fonts[i];
    const quint32 g = digit ? glyphs_.digit_glyph[t[i].unicode() - u'0'] : glyphs_.glyph[i];
    if (!ids.isEmpty() && f != face) draw();
    face = f;
    if (glyphs_.large && past_glyph_cache(f, ratio)) {
      // On whole device pixels across, the baseline where the line puts it.
      const QPointF place = (glyphs_.origin + glyphs_.position[i]) * ratio;
      const qreal baseline = std::floor(place.y());
      const Glyphs::Stamp& s =
          stamp(digit ? t[i].unicode() - u'0' : 10 + i, f, g, place.y() - baseline);
      const QPointF at_device(std::round(place.x()) + s.offset.x(), baseline + s.offset.y());
      painter.drawImage(at_device / ratio, s.image);
      continue;
    }
    ids.append(g);
    at.append(glyphs_.position[i]);
  }
  draw();
  return true;
}

const LiveLabel::Glyphs::Stamp& LiveLabel::stamp(qsizetype i, const QRawFont& face, quint32 glyph,
                                                 qreal baseline) {
  Glyphs::Stamp& s = glyphs_.stamps[i];
  if (!s.image.isNull()) return s;
  // Drawn by Qt once, with a margin for the anti-aliased edge, and kept.
  const qreal ratio = glyphs_.ratio;
  const QRectF box = face.boundingRect(glyph);
  const int left = static_cast<int>(std::floor(box.left() * ratio)) - 2;
  const int top = static_cast<int>(std::floor(box.top() * ratio + baseline)) - 2;
  const int right = static_cast<int>(std::ceil(box.right() * ratio)) + 2;
  const int bottom = static_cast<int>(std::ceil(box.bottom() * ratio + baseline)) + 2;
  s.image = QImage(right - left, bottom - top, QImage::Format_ARGB32_Premultiplied);
  s.image.fill(Qt::transparent);
  {
    QPainter p(&s.image);
    p.setPen(glyphs_.ink);
    p.scale(ratio, ratio);
    QGlyphRun run;
    run.setRawFont(face);
    run.setGlyphIndexes({glyph});
    run.setPositions({QPointF(0, 0)});
    p.drawGlyphRun(QPointF(-left, baseline - top) / ratio, run);
  }
  s.image.setDevicePixelRatio(ratio);
  s.offset = QPoint(left, top);
  return s;
}

void LiveLabel::changeEvent(QEvent* e) {
  QLabel::changeEvent(e);
  if (e->type() == QEvent::FontChange) fixed_pitch_ = QFontInfo(font()).fixedPitch();
}

void CardBox::invalidate() {
  if (LiveLabel::setting_figure()) return;
  QBoxLayout::invalidate();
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
  install_accessible_factory();
  dress(this, ink, font);
  setCursor(Qt::PointingHandCursor);
  // Reached with Tab only: a click presses the glyph and leaves the focus,
  // and with it the card's look, where it was.
  setFocusPolicy(Qt::TabFocus);
  setText(text);  // as for LiveLabel: only once this is a PressLabel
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
