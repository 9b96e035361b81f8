#pragma once
// The card: a borderless, always-on-top window showing the day's figures.
#include <QWidget>

#include "engine/tick_view.h"
#include "ui/figure_view.h"
#include "ui/widgets.h"

namespace coinlark::ui {

class WindowDrag;

class MainWindow : public QWidget {
  Q_OBJECT
 public:
  MainWindow();

  // Builds the widget tree once and gives the window its first geometry.
  void _build_ui();
  // Makes the strip, the title and the mini amount drag the window.
  void _bind_drag();

  // The width the bar is drawn at: its own once laid out, else 300.
  int bar_draw_width() const;
  // Draws the bar at `pct` (0..100); remembered for the next resize.
  void draw_bar(double pct);
  // Writes one refresh into the labels; unchanged texts are left alone.
  void show_tick(const TickView& v);
  // The hourly-wage caption, sized to the room beside the date.
  void set_hourly_caption(const QString& text);
  // Switches between the full card and the mini strip, keeping the
  // top-left corner where it is.
  void set_mini_form(bool mini);

  // Whether a drag asks the window system to move the window, as it must
  // where the program cannot place it (Wayland); tests turn it off.
  void set_system_move_enabled(bool on);

  // The texts the labels show now, for following the card from outside
  // without reaching into its widgets.
  struct Texts {
    QString clock, status, today, mini, month, month_hours, pct, remain, date, hourly;
  };
  Texts texts() const;

 signals:
  void min_pressed();
  void gear_pressed();
  void close_pressed();
  void link_pressed();

 private:
  // Tests check the widgets themselves (fonts, places, accessible names);
  // they come in through this one class, the program through the functions
  // above.
  friend class MainWindowProbe;

  // Widgets the program changes later.
  QWidget* outer = nullptr;
  QWidget* handle = nullptr;
  QLabel* title_label = nullptr;
  PressLabel* min_btn = nullptr;
  PressLabel* gear_btn = nullptr;
  PressLabel* close_btn = nullptr;
  FigureView* mini_amount_label = nullptr;
  QWidget* body = nullptr;
  FigureView* clock_label = nullptr;
  StatusDot* status_dot = nullptr;
  FigureView* status_label = nullptr;
  FigureView* today_amount_label = nullptr;
  FigureView* month_amount_label = nullptr;
  BarCanvas* bar_canvas = nullptr;
  FigureView* pct_label = nullptr;
  FigureView* time_label = nullptr;
  FigureView* month_hours_label = nullptr;
  FigureView* hourly_label = nullptr;
  FigureView* date_label = nullptr;
  LinkLabel* banner_label = nullptr;

  double _last_pct = 0.0;
  WindowDrag* drag_ = nullptr;

  static constexpr QSize FULL_SIZE{340, 352};
  static constexpr QSize MINI_SIZE{220, 40};
  // The body's inner width in the full card: the window less its outline
  // and the body's padding on each side.
  static constexpr int BODY_WIDTH = 340 - 2 * 1 - 2 * 18;

  // Gives each figure the largest font up to its own at which everything
  // shown beside it fits the card; runs only when a figure's shape (its
  // length, its separators) changes, since digits alone keep the width.
  void fit_figures();
  void fit_amounts();
  void fit_mini_amount();
  void fit_hourly();

  TickView shown_;
  QLabel* today_caption_ = nullptr;
  QLabel* month_caption_ = nullptr;
  QLabel* today_won_ = nullptr;
  QLabel* month_won_ = nullptr;
  // The fonts the figures are meant to have, before any fitting.
  QFont today_font_, month_font_, mini_font_, hourly_font_;
  QString amounts_shape_, mini_shape_, hourly_shape_;
};

}  // namespace coinlark::ui
