#pragma once
// The card: a borderless, always-on-top window showing the day's figures.
#include <QPoint>
#include <QWidget>

#include "engine/tick_view.h"
#include "ui/widgets.h"

namespace coinlark::ui {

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

  // Platform-driven moves (e.g. a compositor that places windows itself)
  // are tried first; tests turn them off to exercise the manual path.
  void set_system_move_enabled(bool on) { system_move_ = on; }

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

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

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
  LiveLabel* mini_amount_label = nullptr;
  QWidget* body = nullptr;
  LiveLabel* clock_label = nullptr;
  StatusDot* status_dot = nullptr;
  LiveLabel* status_label = nullptr;
  LiveLabel* today_amount_label = nullptr;
  LiveLabel* month_amount_label = nullptr;
  BarCanvas* bar_canvas = nullptr;
  LiveLabel* pct_label = nullptr;
  LiveLabel* time_label = nullptr;
  LiveLabel* month_hours_label = nullptr;
  LiveLabel* hourly_label = nullptr;
  LiveLabel* date_label = nullptr;
  LinkLabel* banner_label = nullptr;

  double _last_pct = 0.0;
  QPoint _drag{0, 0};

  static constexpr QSize FULL_SIZE{340, 352};
  static constexpr QSize MINI_SIZE{220, 40};
  // The body's inner width in the full card: the window less its outline
  // and the body's padding on each side.
  static constexpr int BODY_WIDTH = 340 - 2 * 1 - 2 * 18;

  void start_move(const QPoint& global);
  // True when the motion is taken care of: too short to be a drag yet, or
  // the window system now moves the window.
  bool hand_over_to_system(const QPoint& global);
  void do_move(const QPoint& global);
  bool is_drag_source(QObject* o) const;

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
  bool dragging_ = false;
  bool system_pending_ = false;  // pressed; the system's move not asked for yet
  QPoint press_at_;
  bool system_move_ = true;
};

}  // namespace coinlark::ui
