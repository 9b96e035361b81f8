#pragma once
// The one main object: owns the settings, the derived rates, the window and
// (where there is one) the tray icon for the whole run.
#include <QIcon>
#include <QPointer>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/moment.h"
#include "engine/schedule.h"
#include "settings/config.h"
#include "tray/tray_icon.h"
#include "ui/main_window.h"
#include "ui/settings_dialog.h"

class QTimer;

namespace coinlark {

class TextDump;

namespace testing {
class CoinlarkProbe;
}

using Clock = std::function<Moment()>;

class Coinlark {
 public:
  // Builds everything and runs the first tick; run() then enters the event
  // loop. `tray_available`: the notification area and the drawn icon can
  // both be had (main() asks once at start); without them there is no
  // window icon and no tray icon, and the close glyph ends the run.
  // `clock`, when given, replaces the local wall clock and `tray_probe` the
  // question whether a notification area is still there (tests).
  explicit Coinlark(bool tray_available, Clock clock = {}, tray::TrayIcon::Probe tray_probe = {});
  ~Coinlark();
  Coinlark(const Coinlark&) = delete;
  Coinlark& operator=(const Coinlark&) = delete;

  // Runs the event loop until the main window is destroyed; returns 0.
  int run();

  // The card, and the settings window while it is open; null once gone.
  ui::MainWindow* card() const { return root.data(); }
  ui::SettingsDialog* settings_window() const { return settings_win.data(); }

  // What the card's glyphs and the tray menu do.
  void toggle_visibility();
  // Turns the start at login on or off; a failure is shown in a warning box
  // and changes nothing.
  void change_autostart(bool on);
  void on_close();
  void toggle_mini();
  // "금액 가리기" (the tray's entry, Ctrl+H): every won figure, the tray's
  // tip included, shows one mask while on. For this run only: it is never
  // stored, so a start always shows the amounts.
  void set_amounts_hidden(bool on);
  void toggle_amounts_hidden();

  void draw_bar(double pct);
  // One refresh: the moment's figures on the card, and, while it is shown,
  // the next tick set. A hidden card has no tick: showing it refreshes it.
  void update_loop();
  // How long until the next tick, as the last tick set it.
  std::chrono::milliseconds next_tick_in() const;
  // The tray's tip for this moment, and its next refresh set at the next
  // whole minute (where the day's status may change too).
  void refresh_tip();

  void open_settings();
  // The settings window's "적용하기": checks, stores and puts the typed
  // values in force, then closes the window.
  void apply_and_close();
  void on_settings_close();

  // Puts `next` in force as "적용하기" does, without storing it. Nothing
  // changes, and false is returned, when a value of it cannot be used.
  bool use_settings(const Config& next);

 private:
  // Tests read the state below through this one class.
  friend class testing::CoinlarkProbe;

  // What the card's glyphs and link do. The card itself is whole once
  // made: its widgets built, its drag bound.
  void _build_ui();
  void _enable_taskbar_button();
  void _setup_tray();

  // The rates and the hourly caption from the typed settings.
  void recompute_derived(const PayInputs& pay);
  // The hourly caption, or its mask while the amounts are hidden.
  void show_hourly_caption();
  // `next` and its typed values in force: the rates, and the card refreshed
  // at once rather than at its next wake.
  void put_in_force(Config next, const PayInputs& pay);

  void report_replaced_keys();
  // Where the damaged file the last save replaced was kept.
  void report_damaged_copy(const std::filesystem::path& copy, QWidget* owner);
  void on_tray_lost();
  // Shows the hidden card with the figures of this moment.
  void show_card();

  const bool tray_available_;
  Clock clock_;
  tray::TrayIcon::Probe tray_probe_;

  // The settings record as the file holds it (unknown keys and texts kept),
  // with defaults in place of the values that could not be used.
  Config cfg;
  Schedule derived;  // WORK_START … DAILY_WAGE_FULL
  // Keys of the loaded file that could not be used and run on defaults.
  std::vector<std::string> replaced_keys;
  bool is_mini = false;
  bool amounts_hidden = false;

  QPointer<ui::MainWindow> root;
  QPointer<ui::SettingsDialog> settings_win;
  QPointer<tray::TrayIcon> tray_icon;  // none without a notification area
  QIcon _icon_photo;
  QPointer<QTimer> tick_timer_;
  QPointer<QTimer> tip_timer_;           // only with a tray icon
  std::unique_ptr<TextDump> text_dump_;  // only when COINLARK_DUMP_TEXTS is set
};

}  // namespace coinlark
