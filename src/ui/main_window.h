#pragma once
// The card: a borderless, always-on-top window showing the day's figures.
#include <QWidget>

#include "engine/tick_view.h"
#include "ui/card_widgets.h"
#include "ui/figure_view.h"
#include "ui/widgets.h"

namespace coinlark::ui {

class WindowDrag;

// The card's widgets are members of the window itself: build_card makes
// them, and the window, inheriting them as a class may inherit the form it
// shows, holds what they do.
class MainWindow : public QWidget, private CardWidgets {
  Q_OBJECT
 public:
  // The card whole: its widgets made and laid out, what they do bound, and
  // its first geometry; not yet shown.
  MainWindow();

  // The width the bar is drawn at: its own once laid out, else 300.
  int bar_draw_width() const;
  // Draws the bar at `pct` (0..100); remembered for the next resize.
  void draw_bar(double pct);
  // Writes one refresh into the labels; unchanged texts are left alone.
  void show_tick(const TickView& v);
  // The hourly-wage caption, sized to the room beside the date; a screen
  // reader hears `spoken` instead where it is given.
  void set_hourly_caption(const QString& text, const QString& spoken = {});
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
  // Ctrl+H, wherever the keyboard is in the card or the strip.
  void hide_amounts_pressed();

 private:
  // Tests check the widgets themselves (fonts, places, accessible names);
  // they come in through this one class, the program through the functions
  // above.
  friend class MainWindowProbe;

  // Builds the widget tree, says what its glyphs and bar do, and gives the
  // window its first geometry; once, from the constructor.
  void _build_ui();
  // Makes the strip, the title and the mini amount drag the window.
  void _bind_drag();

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
  // The fonts the figures are meant to have, before any fitting.
  QFont today_font_, month_font_, mini_font_, hourly_font_;
  QString amounts_shape_, mini_shape_, hourly_shape_;
};

}  // namespace coinlark::ui
