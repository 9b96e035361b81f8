#pragma once
// The card's widget tree, made in one place: which widgets it has, their
// texts, faces and inks, and where each one sits. What they do lives in
// MainWindow.
#include <QLabel>
#include <QWidget>

#include "ui/figure_view.h"
#include "ui/widgets.h"

namespace coinlark::ui {

// The mini glyph's accessible name in each form: it shrinks the card, or
// brings the full card back.
inline constexpr char MIN_NAME[] = "최소화";
inline constexpr char RESTORE_NAME[] = "이전 크기로 복원";

// The widgets of the card that the window reads or changes once made.
struct CardWidgets {
  // The top strip: the title, or in the mini form the amount, and the glyphs.
  QWidget* handle = nullptr;
  QLabel* title_label = nullptr;
  PressLabel* min_btn = nullptr;
  PressLabel* gear_btn = nullptr;
  PressLabel* close_btn = nullptr;
  FigureView* mini_amount_label = nullptr;
  // Everything below the strip, hidden in the mini form.
  QWidget* body = nullptr;
  FigureView* clock_label = nullptr;
  StatusDot* status_dot = nullptr;
  FigureView* status_label = nullptr;
  FigureView* today_amount_label = nullptr;
  FigureView* month_amount_label = nullptr;
  // What stands beside each amount, for fitting it.
  QLabel* today_caption = nullptr;
  QLabel* month_caption = nullptr;
  QLabel* today_won = nullptr;
  QLabel* month_won = nullptr;
  BarCanvas* bar_canvas = nullptr;
  FigureView* pct_label = nullptr;
  FigureView* time_label = nullptr;
  FigureView* month_hours_label = nullptr;
  FigureView* hourly_label = nullptr;
  FigureView* date_label = nullptr;
  LinkLabel* banner_label = nullptr;
};

// Makes the card's widgets inside `window` and lays them out in it, in the
// full form, with their first texts; the window's own size is left to it.
// Tab and a screen reader's walk follow the order they are made in.
CardWidgets build_card(QWidget* window);

}  // namespace coinlark::ui
