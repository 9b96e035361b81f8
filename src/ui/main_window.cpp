#include "ui/main_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QShortcut>
#include <algorithm>

#include "engine/texts.h"
#include "ui/fit.h"
#include "ui/window_drag.h"

namespace coinlark::ui {
namespace {

const char* status_ink(DayStatus status) {
  switch (status) {
    case DayStatus::working:
      return GREEN;
    case DayStatus::paused:
      return GOLD;
    case DayStatus::off:
      break;
  }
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

// Shows `next` if it is new; true when its digit pattern is new too (only
// then can the figure's width change in a fixed-pitch face).
bool set_text(FigureView* label, std::string& shown, const std::string& next,
              const QString& spoken = {}) {
  if (shown == next) return false;
  const QString text = QString::fromStdString(next);
  const bool reshaped = !same_digit_pattern(QString::fromStdString(shown), text);
  shown = next;
  label->show_figure(text, spoken);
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
  _build_ui();
  _bind_drag();
}

void MainWindow::_build_ui() {
  static_cast<CardWidgets&>(*this) = build_card(this);
  connect(close_btn, &PressLabel::pressed, this, &MainWindow::close_pressed);
  connect(gear_btn, &PressLabel::pressed, this, &MainWindow::gear_pressed);
  connect(min_btn, &PressLabel::pressed, this, &MainWindow::min_pressed);
  connect(banner_label, &PressLabel::pressed, this, &MainWindow::link_pressed);
  connect(bar_canvas, &BarCanvas::resized, this, [this] { draw_bar(_last_pct); });
  // The window's own shortcut: it works wherever the keyboard is in the
  // card, in both forms, tray or none.
  auto* hide_amounts = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_H), this);
  connect(hide_amounts, &QShortcut::activated, this, &MainWindow::hide_amounts_pressed);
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
      column(today_caption, today_won, today_amount_label, today_font_),
      column(month_caption, month_won, month_amount_label, month_font_), DIVIDER_BLOCK, BODY_WIDTH,
      pixel_size_of(make_font(FONT_MONO_SMALL), this), this);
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

void MainWindow::set_hourly_caption(const QString& text, const QString& spoken) {
  hourly_label->show_figure(text, spoken);
  fit_figures();
}

void MainWindow::show_tick(const TickView& v) {
  set_text(clock_label, shown_.clock, v.clock);
  // The figures are fitted again only when one of theirs takes a new
  // pattern; a won more only exchanges digits.
  // A mask is heard as what it means.
  const QString amount_spoken =
      v.amounts_hidden ? QString::fromUtf8(AMOUNT_MASK_SPOKEN) : QString();
  bool reshaped = set_text(today_amount_label, shown_.today_amount, v.today_amount, amount_spoken);
  reshaped |= set_text(mini_amount_label, shown_.mini_amount, v.mini_amount, amount_spoken);
  reshaped |= set_text(month_amount_label, shown_.month_amount, v.month_amount, amount_spoken);
  set_text(month_hours_label, shown_.month_hours, v.month_hours);
  set_text(pct_label, shown_.pct_label, v.pct_label);
  set_text(time_label, shown_.remain, v.remain);
  // The placeholder keeps its own ink until the first refresh inks it.
  const bool inked = !shown_.status_label.empty();
  set_text(status_label, shown_.status_label, v.status_label);
  if (!inked || shown_.status != v.status) {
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
