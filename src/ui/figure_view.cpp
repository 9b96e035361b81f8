#include "ui/figure_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "ui/widgets.h"

namespace coinlark::ui {
namespace {

// Where a plain label puts its text, so the card looks as it always has.
constexpr Qt::Alignment ALIGN = Qt::AlignLeft | Qt::AlignVCenter;

bool is_digit(QChar c) { return c >= u'0' && c <= u'9'; }

// How far a glyph may reach past its advance (a bold face drawn heavier,
// the anti-aliased edge): a quarter of the line's height.
qreal glyph_spill(const QFontMetricsF& fm) { return std::max<qreal>(2.0, fm.height() / 4.0); }

Qt::LayoutDirection direction_of(const QString& text) {
  return text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

// A figure. Screen readers speak a label by its name, so the name is the
// figure itself; what the figure is ("오늘 번 금액") is its description, read
// with it where a reader describes the object it is on. The figure is also
// the label's text and value.
class FigureAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit FigureAccessible(FigureView* label)
      : QAccessibleWidget(label, QAccessible::StaticText) {}

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QString text(QAccessible::Text t) const override {
    // Qt would name a widget with a caption beside it after the caption.
    if (t == QAccessible::Value || t == QAccessible::Name) return figure();
    return QAccessibleWidget::text(t);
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
  QString figure() const { return static_cast<const FigureView*>(widget())->spoken(); }
};

QAccessibleInterface* figure_accessible(const QString&, QObject* o) {
  if (auto* figure = qobject_cast<FigureView*>(o)) return new FigureAccessible(figure);
  return nullptr;
}

// Whether the face gives every character one advance, as the digit-by-digit
// repaint needs. The font database's word is taken where it says so, but not
// where it says no: Qt on Windows' offscreen platform reads it from the
// font file's own fixed-pitch flag, which some monospaced faces leave unset
// (Debian's Inconsolata among them), where fontconfig measures the glyphs.
// So a no is measured here too, on the characters a figure is made of.
bool monospaced(const QFont& font) {
  if (QFontInfo(font).fixedPitch()) return true;
  const QFontMetricsF metrics(font);
  const qreal advance = metrics.horizontalAdvance(QLatin1Char('0'));
  for (const char c : std::string_view("0123456789,.:% imW")) {
    if (metrics.horizontalAdvance(QLatin1Char(c)) != advance) return false;
  }
  return true;
}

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

FigureView::FigureView(QWidget* parent, const QString& text, const char* ink, const FontSpec& font,
                       const QString& caption)
    : QWidget(parent), text_(text) {
  ensure_accessible_factory(figure_accessible);
  setFont(make_font(font));
  set_ink(this, ink);
  setAccessibleDescription(caption);
  // Painting its own card-coloured ground makes the figure opaque to Qt,
  // which then repaints nothing beneath it (card, frame) for a new figure;
  // the ground is laid with the painter the figure is drawn with.
  setAutoFillBackground(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  fixed_pitch_ = monospaced(this->font());
}

QSize FigureView::measure() const {
  // As a plain label measures one line of plain text.
  const QMargins m = contentsMargins();
  const int flags =
      QStyle::visualAlignment(direction_of(text_), ALIGN) & ~(Qt::AlignVCenter | Qt::AlignHCenter);
  const QRect br =
      fontMetrics().boundingRect(QRect(0, 0, 2000 - m.left() - m.right(), 2000), flags, text_);
  return br.size() + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FigureView::sizeHint() const {
  // Texts of one digit pattern in a fixed-pitch face are as large.
  const QString shape = fixed_pitch_ ? digit_pattern(text_) : text_;
  if (hint_shape_.isNull() || shape != hint_shape_) {
    hint_ = measure();
    hint_shape_ = shape;
  }
  return hint_;
}

void FigureView::show_figure(const QString& text, const QString& spoken) {
  if (text == text_ && spoken == spoken_) return;
  const QString was_spoken = this->spoken();
  spoken_ = spoken;
  if (text == text_) {
    announce(was_spoken);
    return;
  }
  const QSize before = sizeHint();
  const QString old = std::exchange(text_, text);
  if (fixed_pitch_ && same_digit_pattern(old, text_)) {
    // The usual refresh: a digit or two exchanged, nothing moves.
    const QRect changed = isVisible() ? changed_area(old) : QRect();
    if (changed.isEmpty())
      update();
    else
      update(changed);
  } else {
    update();
    if (sizeHint() != before) updateGeometry();
  }
  announce(was_spoken);
}

void FigureView::announce(const QString& old) {
  // Built only while a screen reader listens: ten times a second otherwise
  // for nobody.
  // A hidden figure (the body behind the strip) is told anew, whole, when
  // it is shown again.
  if (!QAccessible::isActive() || !isVisible() || old == spoken()) return;
  // The name is the figure: a reader that keeps names learns it is stale.
  QAccessibleEvent renamed(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&renamed);
  QAccessibleTextUpdateEvent changed(this, 0, old, spoken());
  QAccessible::updateAccessibility(&changed);
}

void FigureView::changeEvent(QEvent* e) {
  if (e->type() == QEvent::FontChange) fixed_pitch_ = monospaced(font());
  if (e->type() == QEvent::FontChange || e->type() == QEvent::ContentsRectChange)
    hint_shape_ = QString();
  QWidget::changeEvent(e);
}

const FigureView::Line& FigureView::line() {
  const QString shape = digit_pattern(text_);
  if (shape != line_.shape || contentsRect() != line_.contents || font() != line_.font ||
      devicePixelRatioF() != line_.ratio)
    lay_out_line(shape);
  return line_;
}

void FigureView::lay_out_line(const QString& shape) {
  line_ = Line{};
  line_.shape = shape;
  line_.contents = contentsRect();
  line_.font = font();
  line_.ratio = devicePixelRatioF();
  const QString& t = text_;
  if (t.isEmpty() || t.isRightToLeft() || t.front().isSpace()) return;

  // One line laid out and placed in the contents exactly as
  // QPainter::drawText places it for the whole paint: the line's height is
  // its ascent and descent (leading only comes between lines), and the line
  // is aligned inside the contents, overhanging them if it is taller.
  QTextLayout layout(t, font(), this);
  QTextOption option;
  option.setTextDirection(Qt::LeftToRight);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine text_line = layout.createLine();
  if (!text_line.isValid()) {
    layout.endLayout();
    return;
  }
  text_line.setLineWidth(0x01000000);
  text_line.setPosition(QPointF(0, 0));
  const qreal height = text_line.ascent() + text_line.descent();
  const bool one_line = !layout.createLine().isValid();
  layout.endLayout();
  if (!one_line) return;

  const QRect cr = contentsRect();
  const Qt::Alignment align = QStyle::visualAlignment(Qt::LeftToRight, ALIGN);
  qreal xoff = 0, yoff = 0;
  if (align & Qt::AlignBottom)
    yoff = cr.height() - height;
  else if (align & Qt::AlignVCenter)
    yoff = (cr.height() - height) / 2;
  if (align & Qt::AlignRight)
    xoff = cr.width() - text_line.horizontalAdvance();
  else if (align & Qt::AlignHCenter)
    xoff = (cr.width() - text_line.horizontalAdvance()) / 2;
  line_.origin = QPointF(cr.x() + xoff, cr.y() + yoff);
  // A line that does not fit is cut at the contents.
  const QRectF bounds(line_.origin,
                      QSizeF(std::round(text_line.naturalTextWidth()), std::round(height)));
  if (!QRectF(cr).contains(bounds)) line_.clip = cr;
  line_.end = text_line.horizontalAdvance();
  line_.spill = glyph_spill(QFontMetricsF(font(), this));

  // One glyph per character, or no shortcut is taken. Asked character by
  // character: the whole line's runs come one per face, not in the text's
  // order (a countdown's Korean words after its digits).
  for (qsizetype i = 0; i < t.size(); ++i) {
    const QList<QGlyphRun> runs = layout.glyphRuns(static_cast<int>(i), 1);
    if (runs.size() != 1 || runs.front().glyphIndexes().size() != 1) return;
    line_.fonts.append(runs.front().rawFont());
    line_.glyph.append(runs.front().glyphIndexes().front());
    line_.position.append(runs.front().positions().front());
  }
  for (const QRawFont& f : line_.fonts)
    line_.large = line_.large || GlyphImages::needed(f, line_.ratio);
  // Digits by value, other characters by place.
  images_.reset(10 + t.size(), line_.ratio);
  const qsizetype first_digit = shape.indexOf(u'0');
  if (first_digit >= 0) {
    line_.digits_font = line_.fonts[first_digit];
    const QList<quint32> ids =
        line_.digits_font.glyphIndexesForString(QStringLiteral("0123456789"));
    if (ids.size() != 10) return;
    std::copy(ids.begin(), ids.end(), line_.digit_glyph.begin());
  }
  for (qsizetype i = 0; i < t.size(); ++i) {
    if (!is_digit(t[i])) continue;
    // Every digit drawn in the one face, by the glyph the face maps it to.
    if (line_.fonts[i] != line_.digits_font ||
        line_.glyph[i] != line_.digit_glyph[t[i].unicode() - u'0'])
      return;
  }
  line_.usable = true;
}

QRect FigureView::changed_area(const QString& old) {
  const Line& l = line();
  if (!l.usable) return {};
  qsizetype first = 0;
  while (old[first] == text_[first]) ++first;
  qsizetype end = old.size();
  while (old[end - 1] == text_[end - 1]) --end;
  const qreal left = l.origin.x() + l.position[first].x() - l.spill;
  const qreal right = l.origin.x() + (end < text_.size() ? l.position[end].x() : l.end) + l.spill;
  return QRect(QPoint(static_cast<int>(std::floor(left)), l.contents.top()),
               QPoint(static_cast<int>(std::ceil(right)), l.contents.bottom()))
      .intersected(rect());
}

void FigureView::paintEvent(QPaintEvent* e) {
  // A repaint of part of the figure is a refresh that changed a few digits,
  // or an exposed piece: drawn from the line where it is known. So is the
  // whole figure when some of its glyphs are drawn from images: a partial
  // repaint must put them where the whole one did.
  if (fixed_pitch_ && isEnabled()) {
    const Line& l = line();
    if (l.usable && (l.large || e->rect() != rect())) {
      QPainter painter(this);
      draw_from_line(painter, e->region());
      return;
    }
  }
  QPainter painter(this);
  lay_ground(painter, e->region());
  const Qt::LayoutDirection dir = direction_of(text_);
  const int flags = QStyle::visualAlignment(dir, ALIGN) |
                    (dir == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
  style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), text_,
                        foregroundRole());
}

void FigureView::lay_ground(QPainter& painter, const QRegion& area) const {
  const QBrush& brush = palette().brush(backgroundRole());
  for (const QRect& r : area) painter.fillRect(r, brush);
}

void FigureView::draw_from_line(QPainter& painter, const QRegion& region) {
  const Line& l = line_;
  images_.set_ink(palette().brush(foregroundRole()).color());
  // The characters whose glyphs may reach into the area.
  const QRect area = region.boundingRect();
  const qreal left = area.left() - l.origin.x() - l.spill;
  const qreal right = area.right() + 1 - l.origin.x() + l.spill;
  lay_ground(painter, region);
  if (!l.clip.isEmpty()) painter.setClipRect(l.clip, Qt::IntersectClip);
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
    painter.drawGlyphRun(l.origin, run);
    ids.clear();
    at.clear();
  };
  for (qsizetype i = 0; i < text_.size(); ++i) {
    const qreal x = l.position[i].x();
    const qreal end = i + 1 < text_.size() ? l.position[i + 1].x() : l.end;
    if (end < left || x > right) continue;
    const bool digit = is_digit(text_[i]);
    const QRawFont& f = digit ? l.digits_font : l.fonts[i];
    const quint32 g = digit ? l.digit_glyph[text_[i].unicode() - u'0'] : l.glyph[i];
    if (!ids.isEmpty() && f != face) draw();
    face = f;
    if (l.large && GlyphImages::needed(f, l.ratio)) {
      images_.draw(painter, digit ? text_[i].unicode() - u'0' : 10 + i, f, g,
                   l.origin + l.position[i]);
      continue;
    }
    ids.append(g);
    at.append(l.position[i]);
  }
  draw();
}

}  // namespace coinlark::ui
