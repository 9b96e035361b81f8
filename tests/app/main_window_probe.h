#pragma once
// The tests' way to the card's widgets, which the program itself keeps
// private: what a test checks is often the widget (its font, its place, its
// accessible name), not only the text the card would report.
#include <QLabel>
#include <QList>

#include "ui/main_window.h"

namespace coinlark::ui {

// The text a label or a figure of the card shows; empty for other widgets.
inline QString shown_text(const QWidget* w) {
  if (auto* f = qobject_cast<const FigureView*>(w)) return f->text();
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  return {};
}

// Every label and figure inside `window`.
inline QList<QWidget*> text_widgets(const QWidget* window) {
  QList<QWidget*> out;
  for (QWidget* w : window->findChildren<QWidget*>())
    if (qobject_cast<FigureView*>(w) || qobject_cast<QLabel*>(w)) out.append(w);
  return out;
}

class MainWindowProbe {
 public:
  explicit MainWindowProbe(const MainWindow& w) : w_(w) {}

  QWidget* handle() const { return w_.handle; }
  QLabel* title_label() const { return w_.title_label; }
  PressLabel* min_btn() const { return w_.min_btn; }
  PressLabel* gear_btn() const { return w_.gear_btn; }
  PressLabel* close_btn() const { return w_.close_btn; }
  FigureView* mini_amount_label() const { return w_.mini_amount_label; }
  QWidget* body() const { return w_.body; }
  FigureView* clock_label() const { return w_.clock_label; }
  StatusDot* status_dot() const { return w_.status_dot; }
  FigureView* status_label() const { return w_.status_label; }
  FigureView* today_amount_label() const { return w_.today_amount_label; }
  FigureView* month_amount_label() const { return w_.month_amount_label; }
  BarCanvas* bar_canvas() const { return w_.bar_canvas; }
  FigureView* pct_label() const { return w_.pct_label; }
  FigureView* time_label() const { return w_.time_label; }
  FigureView* month_hours_label() const { return w_.month_hours_label; }
  FigureView* hourly_label() const { return w_.hourly_label; }
  FigureView* date_label() const { return w_.date_label; }
  LinkLabel* banner_label() const { return w_.banner_label; }
  // The percentage the bar is redrawn at when it is resized.
  double last_pct() const { return w_._last_pct; }

 private:
  const MainWindow& w_;
};

}  // namespace coinlark::ui
