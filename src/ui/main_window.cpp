#include "ui/main_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QBoxLayout>
#include <algorithm>

#include "ui/fit.h"
#include "ui/window_drag.h"

namespace coinlark::ui {
namespace {

// Tk-style packing padding: the space belongs to the parent, not the widget,
// so a press in it reaches whatever lies below (the draggable strip).
QBoxLayout* padded(QWidget* w, int left, int right, int above, int below,
                   Qt::Alignment align = {}) {
  auto* box = new QVBoxLayout;
  box->setContentsMargins(left, above, right, below);
  box->setSpacing(0);
  box->addWidget(w, 0, align);
  return box;
}

QBoxLayout* padded(QLayout* inner, int left, int right, int above, int below) {
  auto* box = new QVBoxLayout;
  box->setContentsMargins(left, above, right, below);
  box->setSpacing(0);
  box->addLayout(inner);
  return box;
}

QBoxLayout* row() {
  auto* r = new QHBoxLayout;
  r->setContentsMargins(0, 0, 0, 0);
  r->setSpacing(0);
  return r;
}

QBoxLayout* column() {
  auto* c = new QVBoxLayout;
  c->setContentsMargins(0, 0, 0, 0);
  c->setSpacing(0);
  return c;
}

// The mini glyph's accessible name in each form: it shrinks the card, or
// brings the full card back.
constexpr char MIN_NAME[] = "최소화";
constexpr char RESTORE_NAME[] = "이전 크기로 복원";

const char* status_ink(const std::string& status) {
  if (status == "working") return GREEN;
  if (status == "paused") return GOLD;
  return RED;
}

// The card as a window (Qt would make a plain top-level widget a
// "filler"), named by its title.
QAccessibleInterface* window_accessible(const QString&, QObject* o) {
  if (auto* w = qobject_cast<MainWindow*>(o)) return new QAccessibleWidget(w, QAccessible::Window);
  return nullptr;
}

// Tells a listening screen reader that `w` and what it holds, just shown,
// are there to be read. A reader keeps what it once learned of an object,
// and of a widget shown again Qt tells it only that it is showing, not
// that it is visible: one first met while hidden would stay unread. So the
// widgets are announced as new objects.
void announce_shown(QWidget* w) {
  if (!QAccessible::isActive()) return;
  QList<QWidget*> widgets{w};
  widgets += w->findChildren<QWidget*>();
  for (QWidget* x : widgets) {
    QAccessibleInterface* old = QAccessible::queryAccessibleInterface(x);
    if (!old) continue;
    QAccessibleEvent gone(old, QAccessible::ObjectDestroyed);
    QAccessible::updateAccessibility(&gone);
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
  }
  for (QWidget* x : widgets) {
    QAccessibleEvent born(x, QAccessible::ObjectCreated);
    QAccessible::updateAccessibility(&born);
  }
}

// A caption over "₩" and a figure, the smaller sign centred beside it and
// kept against the figure whatever their widths.
struct AmountBlock {
  QBoxLayout* layout;
  QLabel* caption;
  QLabel* won;
  FigureView* amount;
};

AmountBlock amount_block(QWidget* parent, const QString& caption, const FontSpec& won_font,
                         const FontSpec& amount_font, const QString& amount_name) {
  AmountBlock c{};
  c.layout = column();
  c.caption = make_label(parent, caption, INK_DIM, FONT_KR_SMALL);
  c.layout->addWidget(c.caption, 0, Qt::AlignLeft);
  auto* amt_row = row();
  c.won = make_label(parent, QStringLiteral("₩"), GOLD, won_font);
  amt_row->addWidget(c.won, 0, Qt::AlignVCenter);
  c.amount = new FigureView(parent, QStringLiteral("0"), INK, amount_font, amount_name);
  // The caption labels the figure for screen readers too.
  c.caption->setBuddy(c.amount);
  amt_row->addWidget(c.amount, 0, Qt::AlignVCenter);
  // A column wider than its figure (the caption is) leaves the room after
  // the figure, not between the sign and the figure.
  amt_row->addStretch(1);
  c.layout->addLayout(amt_row);
  return c;
}

// Shows `next` if it is new; true when its digit pattern is new too (only
// then can the figure's width change in a fixed-pitch face).
bool set_text(FigureView* label, std::string& shown, const std::string& next) {
  if (shown == next) return false;
  const QString text = QString::fromStdString(next);
  const bool reshaped = !same_digit_pattern(QString::fromStdString(shown), text);
  shown = next;
  label->show_figure(text);
  return reshaped;
}

// The divider between the amounts with its padding.
constexpr int DIVIDER_BLOCK = 16 + 1 + 16;

}  // namespace

MainWindow::MainWindow()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  ensure_accessible_factory(window_accessible);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Coinlark"));
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, colour(CARD));
  p.setColor(QPalette::WindowText, colour(INK_DIM));
  setPalette(p);
}

void MainWindow::_build_ui() {
  auto* root_box = column();
  root_box->setSizeConstraint(QLayout::SetNoConstraint);
  setLayout(root_box);

  outer = new OutlineFrame(this);
  root_box->addWidget(outer);
  auto* outer_box = column();
  outer->setLayout(outer_box);

  // Top strip: title at the left, glyphs at the right.
  handle = new QWidget(outer);
  auto* strip = row();
  handle->setLayout(strip);
  outer_box->addWidget(handle);

  title_label = make_label(handle, QStringLiteral("Coinlark"), INK_DIM, FONT_KR_SMALL);
  // Made left to right: Tab and a screen reader's walk through the strip
  // follow the order the glyphs were made in.
  min_btn = new PressLabel(handle, QStringLiteral("\u2013"), INK_DIM, FONT_MINI_GLYPH);
  gear_btn = new PressLabel(handle, QStringLiteral("\u2699"), INK_DIM, FONT_GEAR_GLYPH);
  close_btn = new PressLabel(handle, QStringLiteral("\u00d7"), INK_DIM, FONT_CLOSE_GLYPH);
  mini_amount_label =
      new FigureView(handle, QString(), GOLD, FONT_MINI_AMOUNT, QStringLiteral("오늘 번 금액"));
  mini_amount_label->hide();

  // Both are drag sources, so their padding may as well be their own; this
  // way a hidden one leaves no gap behind.
  title_label->setContentsMargins(14, 8, 0, 8);
  mini_amount_label->setContentsMargins(14, 8, 0, 8);
  strip->addWidget(title_label);
  strip->addWidget(mini_amount_label, 1);
  strip->addStretch(0);
  strip->addLayout(padded(min_btn, 0, 6, 0, 0, Qt::AlignVCenter));
  strip->addLayout(padded(gear_btn, 0, 6, 0, 0, Qt::AlignVCenter));
  strip->addLayout(padded(close_btn, 0, 12, 0, 0, Qt::AlignVCenter));
  connect(close_btn, &PressLabel::pressed, this, &MainWindow::close_pressed);
  connect(gear_btn, &PressLabel::pressed, this, &MainWindow::gear_pressed);
  connect(min_btn, &PressLabel::pressed, this, &MainWindow::min_pressed);

  // Body.
  body = new QWidget(outer);
  auto* b = column();
  body->setLayout(b);
  // The body's padding is its own so that hiding it in the mini strip
  // takes the padding away as well.
  body->setContentsMargins(18, 2, 18, 16);
  outer_box->addWidget(body, 1);
  // In the mini strip, spare height stays below the strip, not inside it.
  outer_box->addStretch(0);

  clock_label = new FigureView(body, QStringLiteral("--:--:--"), INK_DIM, FONT_MONO_SMALL,
                               QStringLiteral("현재 시각"));
  b->addLayout(padded(clock_label, 0, 0, 4, 6));

  auto* status_row = row();
  status_dot = new StatusDot(body);
  status_label = new FigureView(body, QStringLiteral("불러오는 중"), INK_DIM, FONT_KR,
                                QStringLiteral("근무 상태"));
  status_row->addWidget(status_dot, 0, Qt::AlignVCenter);
  status_row->addSpacing(6);
  status_row->addWidget(status_label, 0, Qt::AlignVCenter);
  status_row->addStretch(1);
  b->addLayout(padded(status_row, 0, 0, 0, 12));

  auto* stats_row = row();
  const AmountBlock today = amount_block(body, QStringLiteral("오늘"), FONT_WON_BIG, FONT_MONO_BIG,
                                         QStringLiteral("오늘 번 금액"));
  stats_row->addLayout(today.layout);
  auto* divider = make_rule(body, Qt::Vertical);
  stats_row->addLayout(padded(divider, 16, 16, 0, 0));
  // Shorter than today's column, which sets the row's height: centred beside it.
  const AmountBlock month = amount_block(body, QStringLiteral("이번달 누적"), FONT_WON_MED,
                                         FONT_MONO_MED, QStringLiteral("이번달 누적 금액"));
  month.layout->insertStretch(0, 1);
  month.layout->addStretch(1);
  stats_row->addLayout(month.layout);
  stats_row->addStretch(1);
  today_amount_label = today.amount;
  month_amount_label = month.amount;
  today_caption_ = today.caption;
  month_caption_ = month.caption;
  today_won_ = today.won;
  month_won_ = month.won;
  b->addLayout(padded(stats_row, 0, 0, 0, 14));

  bar_canvas = new BarCanvas(body);
  b->addLayout(padded(bar_canvas, 0, 0, 0, 8));
  connect(bar_canvas, &BarCanvas::resized, this, [this] { draw_bar(_last_pct); });
  _last_pct = 0.0;

  auto* meta_row = row();
  pct_label = new FigureView(body, QStringLiteral("0%"), INK_DIM, FONT_MONO_SMALL,
                             QStringLiteral("오늘 진행률"));
  time_label = new FigureView(body, QStringLiteral("--:--"), INK_DIM, FONT_MONO_SMALL,
                              QStringLiteral("남은 시간"));
  meta_row->addWidget(pct_label);
  meta_row->addStretch(1);
  meta_row->addWidget(time_label);
  b->addLayout(meta_row);

  auto* month_hours_row = row();
  QLabel* month_hours_caption =
      make_label(body, QStringLiteral("이번달 누적 근무시간"), INK_DIM, FONT_KR_SMALL);
  month_hours_row->addWidget(month_hours_caption);
  month_hours_row->addStretch(1);
  month_hours_label = new FigureView(body, QStringLiteral("0시간 0분"), INK, FONT_KR_BOLD_SMALL,
                                     QStringLiteral("이번달 누적 근무시간"));
  month_hours_caption->setBuddy(month_hours_label);
  month_hours_row->addWidget(month_hours_label);
  b->addLayout(padded(month_hours_row, 0, 0, 12, 0));

  auto* footer = row();
  hourly_label = new FigureView(body, QStringLiteral("시급 -원"), INK_DIM, FONT_KR_SMALL,
                                QStringLiteral("시급"));
  date_label = new FigureView(body, QStringLiteral("-"), INK_DIM, FONT_KR_SMALL,
                              QStringLiteral("오늘 날짜"));
  footer->addWidget(hourly_label);
  footer->addStretch(1);
  footer->addWidget(date_label);
  b->addLayout(padded(footer, 0, 0, 16, 0));

  auto* banner = column();
  banner->addLayout(padded(make_rule(body, Qt::Horizontal), 0, 0, 0, 8));
  banner_label = new LinkLabel(
      body, QStringLiteral("제작자 블로그  ›  ") + QString::fromUtf8(COINLARK_BLOG_HOST), INK_DIM,
      FONT_LINK);
  banner->addWidget(banner_label, 0, Qt::AlignHCenter);
  b->addLayout(padded(banner, 0, 0, 10, 0));
  b->addStretch(1);
  connect(banner_label, &PressLabel::pressed, this, &MainWindow::link_pressed);

  // What a screen reader says for each glyph.
  min_btn->setAccessibleName(QString::fromUtf8(MIN_NAME));
  gear_btn->setAccessibleName(QStringLiteral("설정"));
  close_btn->setAccessibleName(QStringLiteral("닫기"));
  // The window itself holds the focus until Tab moves it to a glyph, so
  // none is marked when the card is merely activated.
  setFocus();

  today_font_ = today_amount_label->font();
  month_font_ = month_amount_label->font();
  mini_font_ = mini_amount_label->font();
  hourly_font_ = hourly_label->font();

  setGeometry(QRect(QPoint(80, 80), FULL_SIZE));
}

int MainWindow::bar_draw_width() const {
  const int w = bar_canvas->track_laid_out() ? bar_canvas->width() : 0;
  return w <= 1 ? 300 : w;  // 300 until laid out
}

void MainWindow::draw_bar(double pct) {
  _last_pct = pct;
  const int w = bar_draw_width();
  const int fill = bar_fill_width(w, pct);
  bar_canvas->set_items(w, fill);
}

void MainWindow::fit_amounts() {
  const auto column = [this](QLabel* caption, QLabel* won, FigureView* amount, const QFont& font) {
    return AmountColumn{text_width(caption->font(), caption->text(), this),
                        text_width(won->font(), won->text(), this), amount->text(), font};
  };
  const auto [t, m] = fitted_amounts(
      column(today_caption_, today_won_, today_amount_label, today_font_),
      column(month_caption_, month_won_, month_amount_label, month_font_), DIVIDER_BLOCK,
      BODY_WIDTH, pixel_size_of(make_font(FONT_MONO_SMALL), this), this);
  if (today_amount_label->font() != t) today_amount_label->setFont(t);
  if (month_amount_label->font() != m) month_amount_label->setFont(m);
}

void MainWindow::fit_mini_amount() {
  // The strip's glyphs keep their places; the amount has what is left.
  const int glyphs = min_btn->sizeHint().width() + 6 + gear_btn->sizeHint().width() + 6 +
                     close_btn->sizeHint().width() + 12;
  const QMargins pad = mini_amount_label->contentsMargins();
  const int room = MINI_SIZE.width() - 2 - glyphs - pad.left() - pad.right();
  const QFont f = fitted_font(mini_font_, mini_amount_label->text(), room, this);
  if (mini_amount_label->font() != f) mini_amount_label->setFont(f);
}

void MainWindow::fit_hourly() {
  // The date keeps its width; the caption has the rest of the line, less a
  // word's space between the two.
  const int date = text_width(date_label->font(), date_label->text(), this);
  const int gap = text_width(hourly_font_, QStringLiteral(" "), this);
  const QFont f = fitted_font(hourly_font_, hourly_label->text(), BODY_WIDTH - date - gap, this);
  if (hourly_label->font() != f) hourly_label->setFont(f);
}

void MainWindow::fit_figures() {
  const QString amounts =
      digit_pattern(today_amount_label->text()) + u'|' + digit_pattern(month_amount_label->text());
  if (amounts != amounts_shape_) {
    amounts_shape_ = amounts;
    fit_amounts();
  }
  const QString mini = digit_pattern(mini_amount_label->text());
  if (mini != mini_shape_) {
    mini_shape_ = mini;
    fit_mini_amount();
  }
  // The date's width changes the caption's room.
  const QString hourly = hourly_label->text() + u'|' + QString::number(date_label->text().size());
  if (hourly != hourly_shape_) {
    hourly_shape_ = hourly;
    fit_hourly();
  }
}

void MainWindow::set_hourly_caption(const QString& text) {
  hourly_label->show_figure(text);
  fit_figures();
}

void MainWindow::show_tick(const TickView& v) {
  set_text(clock_label, shown_.clock, v.clock);
  // The figures are fitted again only when one of theirs takes a new
  // pattern; a won more only exchanges digits.
  bool reshaped = set_text(today_amount_label, shown_.today_amount, v.today_amount);
  reshaped |= set_text(mini_amount_label, shown_.mini_amount, v.mini_amount);
  reshaped |= set_text(month_amount_label, shown_.month_amount, v.month_amount);
  set_text(month_hours_label, shown_.month_hours, v.month_hours);
  set_text(pct_label, shown_.pct_label, v.pct_label);
  set_text(time_label, shown_.remain, v.remain);
  set_text(status_label, shown_.status_label, v.status_label);
  if (shown_.status != v.status) {
    shown_.status = v.status;
    const char* ink = status_ink(v.status);
    status_dot->set_fill(colour(ink));
    set_ink(status_label, ink);
  }
  draw_bar(v.pct);
  reshaped |= set_text(date_label, shown_.date, v.date);
  if (reshaped) fit_figures();
}

MainWindow::Texts MainWindow::texts() const {
  return {clock_label->text(),       status_label->text(),       today_amount_label->text(),
          mini_amount_label->text(), month_amount_label->text(), month_hours_label->text(),
          pct_label->text(),         time_label->text(),         date_label->text(),
          hourly_label->text()};
}

void MainWindow::set_mini_form(bool mini) {
  const QPoint at = pos();
  title_label->setVisible(!mini);
  mini_amount_label->setVisible(mini);
  body->setVisible(!mini);
  min_btn->setText(mini ? QStringLiteral("+") : QStringLiteral("\u2013"));
  min_btn->setAccessibleName(QString::fromUtf8(mini ? RESTORE_NAME : MIN_NAME));
  // "+" is wider than "–": the amount's room is what the strip's glyphs leave.
  if (mini) fit_mini_amount();
  setGeometry(QRect(at, mini ? MINI_SIZE : FULL_SIZE));
  for (QWidget* shown :
       mini ? QList<QWidget*>{mini_amount_label} : QList<QWidget*>{title_label, body})
    announce_shown(shown);
}

void MainWindow::_bind_drag() {
  drag_ = new WindowDrag(this, {handle, title_label, mini_amount_label});
}

void MainWindow::set_system_move_enabled(bool on) {
  if (drag_) drag_->set_system_move_enabled(on);
}

}  // namespace coinlark::ui
